/*
 * Supplies an empty span, so iterating over these rows does nothing.
 */
#include "variables/variable_tables.h"

namespace dd {

std::span<const VariableRow> DeviceParameterRows() { return {}; }

}  // namespace dd
