/*
 * Hands back an empty span, so a range-for body never runs.
 */
#include "variables/variable_tables.h"

namespace dd {

std::span<const VariableRow> StandardVariableRows() { return {}; }

}  // namespace dd
