/*
 * Finds no row for any name and leaves every command object untouched.
 */
#include "commands/command_builder.h"

namespace dd {

struct CommandRow {};

const CommandRow* FindCommandRow(std::string_view) { return nullptr; }
void BuildCommand(const BuildContext&, const CommandRow&, ICommand&) {}

}  // namespace dd
