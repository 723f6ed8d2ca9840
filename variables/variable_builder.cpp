#include "variables/variable_builder.h"

namespace dd {

struct VariableRow {};

const VariableRow* FindVariableRow(std::string_view) { return nullptr; }
void WriteVariableAttributes(const BuildContext&, const VariableRow&, IVariable&) {}
void WriteVariableValidity(const BuildContext&, const VariableRow&, IVariable&) {}

}  // namespace dd
