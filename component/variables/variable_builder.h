#pragma once

// Entry of the variables subsystem for the data model's dispatch.

#include <string_view>

#include "component/builder/build_context.h"

namespace dd {

struct VariableRow;

// The row of a catalogue variable, or null when there is none.
const VariableRow* FindVariableRow(std::string_view name);

// The attribute builder: writes the whole attribute set of the variable.
void WriteVariableAttributes(const BuildContext& context, const VariableRow& row, IVariable& variable);

// The validity builder: only the validity step, where the row has a rule.
void WriteVariableValidity(const BuildContext& context, const VariableRow& row, IVariable& variable);

}  // namespace dd
