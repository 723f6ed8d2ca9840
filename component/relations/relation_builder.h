#pragma once

// Entry of the relations, arrays and collections subsystem for the data
// model's dispatch. Refresh and unit relations are two separate tables.

#include <string_view>

#include "component/builder/build_context.h"

namespace dd {

struct RefreshRow;
struct UnitRow;
struct ArrayRow;
struct CollectionRow;

const RefreshRow* FindRefreshRow(std::string_view name);
const UnitRow* FindUnitRow(std::string_view name);
const ArrayRow* FindArrayRow(std::string_view name);
const CollectionRow* FindCollectionRow(std::string_view name);

void BuildRefreshRelation(const BuildContext& context, const RefreshRow& row, IRefreshRelation& relation);
void BuildUnitRelation(const BuildContext& context, const UnitRow& row, IUnitRelation& relation);
void BuildArray(const BuildContext& context, const ArrayRow& row, IArray& array);
void BuildCollection(const BuildContext& context, const CollectionRow& row, ICollection& collection);

}  // namespace dd
