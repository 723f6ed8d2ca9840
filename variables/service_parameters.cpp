/*
 * Yields no rows; the returned span has size zero.
 */
#include "variables/variable_tables.h"

namespace dd {

std::span<const VariableRow> ServiceParameterRows() { return {}; }

}  // namespace dd
