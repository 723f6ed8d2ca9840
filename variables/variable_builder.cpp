/*
 * Defines both writers with empty bodies, so calling them leaves the variable unchanged.
 */
#include "variables/variable_builder.h"

#include "variables/variable_row.h"

namespace dd {

void WriteVariableAttributes(const BuildContext&, const VariableRow&, IVariable&) {}
void WriteVariableValidity(const BuildContext&, const VariableRow&, IVariable&) {}

}  // namespace dd
