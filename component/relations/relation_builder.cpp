/*
 * Turns the static relation, array and collection rows into the objects of the host interface. A
 * caller first finds a row by name, then passes it with an already created target object to the
 * matching build function, which creates the lists and elements through the context's class
 * factory. Each new list is attached to its target before it is filled, and entries keep the order
 * of the row.
 */
#include "component/relations/relation_builder.h"

#include <algorithm>
#include <string>

#include "component/builder/references.h"
#include "component/relations/relation_rows.h"

namespace dd {
namespace {

template <class Row>
const Row* FindRow(std::span<const Row> rows, std::string_view name) {
    // A linear search that stops at the first exact match, so a repeated row name would hide the
    // later row.
    const auto it = std::find_if(rows.begin(), rows.end(), [name](const Row& row) { return row.name == name; });
    // The result points into the table itself and is null for an unknown name, which the caller
    // must check before building.
    return it == rows.end() ? nullptr : &*it;
}

// A new list of variable ids, handed to the relation before it is filled.
template <class Relation>
void WriteVariableList(const BuildContext& context, Relation& relation, void (Relation::*assign)(Ref<IVariableIdList>),
                       std::span<const std::string_view> names) {
    // The handle is passed on without a move, so this function still holds the list while it fills
    // it.
    auto list = context.classes().NewVariableIdList();
    auto& filled = Need(list, "new IVariableIdList");
    (relation.*assign)(list);
    // Repeated names give repeated ids, such as parTubeDiameter in parDistanceUnit_refresh.
    for (const auto name : names) filled.Add(MakeItemId(context, name, ItemKind::Variable));
}

}  // namespace

const RefreshRow* FindRefreshRow(std::string_view name) { return FindRow(RefreshRows(), name); }
const UnitRow* FindUnitRow(std::string_view name) { return FindRow(UnitRows(), name); }
const ArrayRow* FindArrayRow(std::string_view name) { return FindRow(ArrayRows(), name); }
const CollectionRow* FindCollectionRow(std::string_view name) { return FindRow(CollectionRows(), name); }

// The refreshed variables first, then the triggers.
void BuildRefreshRelation(const BuildContext& context, const RefreshRow& row, IRefreshRelation& relation) {
    WriteVariableList(context, relation, &IRefreshRelation::SetRefreshList, row.refreshed);
    WriteVariableList(context, relation, &IRefreshRelation::SetTriggerList, row.triggers);
}

void BuildUnitRelation(const BuildContext& context, const UnitRow& row, IUnitRelation& relation) {
    relation.SetUnitVariable(MakeItemId(context, row.unitVariable, ItemKind::Variable));
    WriteVariableList(context, relation, &IUnitRelation::SetVariables, row.variables);
}

void BuildArray(const BuildContext& context, const ArrayRow& row, IArray& array) {
    // An empty label means the setter is not called at all.
    if (!row.label.empty()) array.SetLabel(context.Argument(row.label));
    auto list = context.classes().NewArrayElementList();
    auto& elements = Need(list, "new IArrayElementList");
    array.SetElements(list);
    for (const auto& entry : row.elements) {
        auto created = context.classes().NewArrayElement();
        auto& element = Need(created, "new IArrayElement");
        element.SetIndex(entry.index);
        // The kind comes from the entry, whereas the relation lists above fix it to Variable.
        element.SetReference(MakeItemId(context, entry.reference, entry.kind));
        element.SetDescription(context.Argument(entry.description));
        element.SetHelp(context.Argument(entry.help));
        // The move comes last because element refers to the object that created holds.
        elements.Add(std::move(created), 0, 0);
    }
}

void BuildCollection(const BuildContext& context, const CollectionRow& row, ICollection& collection) {
    if (!row.label.empty()) collection.SetLabel(context.Argument(row.label));
    auto list = context.classes().NewCollectionMemberList();
    auto& members = Need(list, "new ICollectionMemberList");
    collection.SetMembers(list);
    for (const auto& entry : row.members) {
        auto created = context.classes().NewCollectionMember();
        auto& member = Need(created, "new ICollectionMember");
        member.SetMemberName(context.Argument(entry.name));
        member.SetReference(MakeItemId(context, entry.reference, entry.kind));
        member.SetDescription(context.Argument(entry.description));
        member.SetHelp("");
        members.Add(std::move(created));
    }
}

}  // namespace dd
