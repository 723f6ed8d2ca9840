// Registration of the relations, arrays and collections, and the check that
// everything they name is a registered item of the kind they state.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "host/core/reference_host.h"

namespace dd {
namespace {

using ::testing::ElementsAreArray;

// Checks that the registered catalogue is complete, in order and consistent in its references. The
// first tests compare the relation list and the model's item list with fixed name tables. The last
// one walks the catalogue by kind: RegisteredNames supplies the names, the host computes the
// object for a name, and ExpectRegistered looks up the targets the object refers to. A target that
// is not empty adds one to checked, and the final total catches loops that visit too little. gtest
// builds a new fixture for each test, so the counter starts at 0.
class Registration : public ::testing::Test {
protected:
    void SetUp() override { host.RegisterCatalogue(); }

    // Keeps the order of the model's item list, which the order check on arrays and collections
    // relies on.
    std::vector<std::string> RegisteredNames(ItemKind kind) const {
        std::vector<std::string> names;
        for (const auto& item : host.model()->items->items) {
            if (item->Id()->Kind() == kind) names.push_back(item->Id()->Name());
        }
        return names;
    }

    // Every name a built object refers to must be a registered item of the
    // kind the reference states.
    void ExpectRegistered(const Ref<IItemId>& id, const std::string& where) {
        // A fatal assertion leaves just this helper, not the calling test, so an empty reference
        // is reported and not counted while the caller goes on.
        ASSERT_TRUE(id) << where << ": empty reference";
        EXPECT_TRUE(host.model()->items->Find(id->Name(), id->Kind()))
            << where << " names " << id->Name() << " of kind " << static_cast<int>(id->Kind())
            << ", which is not registered as such";
        // Counted even when the lookup above fails, so the total tells how many references were
        // visited, not how many were right.
        ++checked;
    }

    // A missing list and an empty list both count as failures, since a relation must name at least
    // one variable on either side. Besides being registered, the entries must be of the variable
    // kind.
    void ExpectRegistered(const Ref<IVariableIdList>& list, const std::string& where) {
        ASSERT_TRUE(list) << where << ": no list written";
        const auto& ids = static_cast<const host::HostVariableIdList&>(*list).ids;
        EXPECT_FALSE(ids.empty()) << where;
        for (const auto& id : ids) {
            ExpectRegistered(id, where);
            // Needed because the fatal check for an empty reference in the other overload does not
            // stop this loop.
            if (id) {
                EXPECT_EQ(id->Kind(), ItemKind::Variable) << where;
            }
        }
    }

    host::ReferenceHost host;
    int checked = 0;
};

TEST_F(Registration, RelationListHoldsTheTwentyTwoRelationsInOrder) {
    const std::vector<std::pair<std::string, ItemKind>> expected = {
        {"parDistanceUnit_online_refresh", ItemKind::RefreshRelation},
        {"parLevelUllageMode_online_refresh", ItemKind::RefreshRelation},
        {"parCustomerUnit_relation", ItemKind::UnitRelation},
        {"parDistanceUnit_relation", ItemKind::UnitRelation},
        {"tag_refresh", ItemKind::RefreshRelation},
        {"parTagNumber_refresh", ItemKind::RefreshRelation},
        {"parOperationMode_refresh", ItemKind::RefreshRelation},
        {"parLevelUllageMode_refresh", ItemKind::RefreshRelation},
        {"parLinearisation_refresh", ItemKind::RefreshRelation},
        {"parTableNumber_refresh", ItemKind::RefreshRelation},
        {"parClearLastError_refresh", ItemKind::RefreshRelation},
        {"parReset_refresh", ItemKind::RefreshRelation},
        {"parStartMappingRecord_refresh", ItemKind::RefreshRelation},
        {"parCustTankMap_refresh", ItemKind::RefreshRelation},
        {"parCheckDistance_refresh", ItemKind::RefreshRelation},
        {"parSimulation_refresh", ItemKind::RefreshRelation},
        {"parCommAddress_refresh", ItemKind::RefreshRelation},
        {"parCurrentOutputMode_refresh", ItemKind::RefreshRelation},
        {"parDaaRdWrValue_refresh", ItemKind::RefreshRelation},
        {"parCustomerUnit_refresh", ItemKind::RefreshRelation},
        {"parDistanceUnit_refresh", ItemKind::RefreshRelation},
        {"parTankShape_refresh", ItemKind::RefreshRelation},
    };
    // Collected in the loop and compared as a whole afterwards, so a misplaced entry is shown
    // within the full order.
    std::vector<std::pair<std::string, ItemKind>> listed;
    for (const auto& entry : host.relationList().entries) {
        listed.emplace_back(entry.id->Name(), entry.id->Kind());
        EXPECT_EQ(entry.a, 0);
        EXPECT_EQ(entry.b, 0);
        // The identifier in the list is the registered item's own.
        auto item = host.model()->items->Find(entry.id->Name(), entry.id->Kind());
        ASSERT_TRUE(item) << entry.id->Name();
        EXPECT_EQ(item->Id(), entry.id);
        // The kind in the identifier and the interface of the object must agree: two entries
        // convert to a unit relation, the other twenty to a refresh relation.
        if (entry.id->Kind() == ItemKind::UnitRelation) {
            EXPECT_TRUE(item->AsUnitRelation());
        } else {
            EXPECT_TRUE(item->AsRefreshRelation());
        }
    }
    EXPECT_THAT(listed, ElementsAreArray(expected));
    EXPECT_EQ(host.commandList().Count(), 26);
}

// The comparison is exact, so an array or collection that is added, removed or moved needs the
// same change here.
TEST_F(Registration, ArraysAndCollectionsInOrder) {
    EXPECT_THAT(
        RegisteredNames(ItemKind::Array),
        ElementsAreArray({"hart_var", "variable_array_val", "variable_array_unit", "format_table", "dynamic_variables",
                          "XValue_00_00", "XValue_00_00_com", "YValue_00_00", "YValue_00_00_com"}));
    EXPECT_THAT(
        RegisteredNames(ItemKind::Collection),
        ElementsAreArray({"meas_val_unit", "var_collection_level_1", "col_Linearisation", "DTMData",
                          "LinearisationMenus", "LinearisationMethods", "LinearisationTables", "LinearisationVariables",
                          "LinearisationArray_00", "LinearisationMethods_00", "LinearisationVariables_00", "LinMenu_00",
                          "LinearisationMethods_00_00", "LinearisationVariables_00_00"}));
}

TEST_F(Registration, EveryReferencedNameIsARegisteredItemOfItsKind) {
    for (const auto& name : RegisteredNames(ItemKind::Array)) {
        auto array = host.ComputeArray(name);
        // Fatal, because the next line dereferences the list.
        ASSERT_TRUE(array->elements) << name << " has no elements";
        const auto& elements = static_cast<const host::HostArrayElementList&>(*array->elements).elements;
        EXPECT_FALSE(elements.empty()) << name;
        for (const auto& element : elements) {
            ExpectRegistered(static_cast<const host::HostArrayElement&>(*element).reference,
                             name + "[" + std::to_string(element->Index()) + "]");
        }
    }
    for (const auto& name : RegisteredNames(ItemKind::Collection)) {
        auto collection = host.ComputeCollection(name);
        ASSERT_TRUE(collection->members) << name << " has no members";
        const auto& members = static_cast<const host::HostCollectionMemberList&>(*collection->members).members;
        EXPECT_FALSE(members.empty()) << name;
        for (const auto& member : members) {
            const auto& m = static_cast<const host::HostCollectionMember&>(*member);
            ExpectRegistered(m.reference, name + "." + m.memberName);
        }
    }
    for (const auto& name : RegisteredNames(ItemKind::RefreshRelation)) {
        auto relation = host.ComputeRefreshRelation(name);
        ExpectRegistered(relation->triggerList, name + " triggers");
        ExpectRegistered(relation->refreshList, name + " refreshed");
    }
    for (const auto& name : RegisteredNames(ItemKind::UnitRelation)) {
        auto relation = host.ComputeUnitRelation(name);
        ExpectRegistered(relation->unitVariable, name + " unit variable");
        // ExpectRegistered does not end this test on an empty reference, so the kind check needs
        // its own guard.
        if (relation->unitVariable) {
            EXPECT_EQ(relation->unitVariable->Kind(), ItemKind::Variable);
        }
        ExpectRegistered(relation->variables, name + " variables");
    }
    // 398 array elements, 51 collection members, 283 refresh entries (triggers
    // and refreshed), 25 unit entries (unit variables and variables).
    EXPECT_EQ(checked, 398 + 51 + 283 + 25);
}

}  // namespace
}  // namespace dd
