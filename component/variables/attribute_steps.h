#pragma once

// The steps of the attribute writer, one per attribute, each writing in the
// fixed order of its attribute. variable_builder.cpp runs them in turn.

#include <cstdint>
#include <string>
#include <string_view>

#include "component/builder/build_context.h"
#include "component/variables/variable_row.h"

namespace dd {

// Valid true, then the rule's result; nothing for a row without a rule.
void WriteValidity(const BuildContext& context, const VariableRow& row, IVariable& variable);
// All 13 class flags false in ascending order, then the row's flags true.
void WriteClassFlags(const VariableRow& row, IVariable& variable);
// Read and write false, then the rule's outcome; nothing for host handling.
void WriteHandling(const BuildContext& context, const VariableRow& row, IVariable& variable);
// Label, help and unit where the row has them; a conditional unit is "" first.
void WriteTexts(const BuildContext& context, const VariableRow& row, IVariable& variable);
// Type code, size, numeric defaults, formats, range, entries, index type.
void WriteType(const BuildContext& context, const VariableRow& row, IVariable& variable);
void WriteEnumeration(const BuildContext& context, const Enumeration& enumeration, IVarType& type);
void WriteBitEnumeration(const BuildContext& context, const BitEnumeration& enumeration, IVarType& type);
void WriteIndexType(const BuildContext& context, IndexRule rule, IVarType& type);
// One new list per action attribute the row has, then assigned.
void WriteActionLists(const BuildContext& context, const ActionLists& actions, IVariable& variable);

// The description of a code table's entry, read through the kernel from the
// table variable at this moment. A table without that entry is an error.
std::string CopiedDescription(const BuildContext& context, std::string_view table, std::int32_t value);

}  // namespace dd
