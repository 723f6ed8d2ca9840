/*
 * Returns a span of zero rows, which callers can iterate without checks.
 */
#include "variables/variable_tables.h"

namespace dd {

std::span<const VariableRow> HostLocalVariableRows() { return {}; }

}  // namespace dd
