#pragma once

// Entry of the commands subsystem for the data model's dispatch.

#include <string_view>

#include "component/builder/build_context.h"

namespace dd {

struct CommandRow;

// The row of a catalogue command, or null when there is none.
const CommandRow* FindCommandRow(std::string_view name);

// Fills a fresh command object: number, operation, the transactions appended
// to its own transaction list, and a new response-code list. References that
// do not resolve are reported to the diagnostics and leave empty items.
void BuildCommand(const BuildContext& context, const CommandRow& row, ICommand& command);

}  // namespace dd
