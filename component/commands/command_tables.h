#pragma once

// The command rows, one table per command set, each in registration order.

#include <span>

#include "component/commands/command_row.h"

namespace dd {

// HART universal commands 0, 1, 2, 3, 6 and 11 to 19.
std::span<const CommandRow> UniversalCommandRows();
// HART common-practice commands 34, 38, 40, 42, 44, 48, 59, 108 and 109.
std::span<const CommandRow> CommonPracticeCommandRows();
// The device's own commands 142, 174 and 175.
std::span<const CommandRow> DeviceCommandRows();

}  // namespace dd
