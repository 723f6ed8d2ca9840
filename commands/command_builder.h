#pragma once

// Entry of the commands subsystem for the data model's dispatch.

#include <string_view>

#include "frame/build_context.h"

namespace dd {

struct CommandRow;

const CommandRow* FindCommandRow(std::string_view name);
void BuildCommand(const BuildContext& context, const CommandRow& row, ICommand& command);

}  // namespace dd
