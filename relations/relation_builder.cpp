/*
 * The lookups return null for every name and the builders have empty bodies, so no name yields a
 * row, and a relation, array or collection passed in keeps the state it came with.
 */
#include "relations/relation_builder.h"

namespace dd {

struct RefreshRow {};
struct UnitRow {};
struct ArrayRow {};
struct CollectionRow {};

const RefreshRow* FindRefreshRow(std::string_view) { return nullptr; }
const UnitRow* FindUnitRow(std::string_view) { return nullptr; }
const ArrayRow* FindArrayRow(std::string_view) { return nullptr; }
const CollectionRow* FindCollectionRow(std::string_view) { return nullptr; }

void BuildRefreshRelation(const BuildContext&, const RefreshRow&, IRefreshRelation&) {}
void BuildUnitRelation(const BuildContext&, const UnitRow&, IUnitRelation&) {}
void BuildArray(const BuildContext&, const ArrayRow&, IArray&) {}
void BuildCollection(const BuildContext&, const CollectionRow&, ICollection&) {}

}  // namespace dd
