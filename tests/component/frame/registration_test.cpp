/*
 * Checks what registration leaves in the host: the items, the command and relation lists, and the
 * calls that put them there. The first group of tests looks at a host with the whole catalogue and
 * compares it with the catalogue's own tables. The second starts from an empty host and runs
 * single Init steps, so that the trace and the counts belong to that step alone.
 */
#include <gtest/gtest.h>

#include <set>

#include "component/frame/catalogue.h"
#include "model/host_error.h"
#include "tests/component/frame/frame_fixture.h"

namespace dd {
namespace {

using testing::AsStrings;
using testing::RegisteredHost;

class Registration : public RegisteredHost {};

// Names are compared as ordered lists for six kinds; the counts after them also cover the
// relations and the two kinds that must stay empty.
TEST_F(Registration, RegistersEveryKindInCatalogueOrder) {
    EXPECT_EQ(RegisteredNames(ItemKind::Variable), AsStrings(VariableNames()));
    EXPECT_EQ(RegisteredNames(ItemKind::Command), AsStrings(CommandNames()));
    EXPECT_EQ(RegisteredNames(ItemKind::Menu), AsStrings(MenuNames()));
    EXPECT_EQ(RegisteredNames(ItemKind::Method), AsStrings(MethodNames()));
    EXPECT_EQ(RegisteredNames(ItemKind::Array), AsStrings(ArrayNames()));
    EXPECT_EQ(RegisteredNames(ItemKind::Collection), AsStrings(CollectionNames()));

    const struct {
        ItemKind kind;
        std::size_t count;
    } expected[] = {{ItemKind::Variable, 290},        {ItemKind::Command, 26},      {ItemKind::Menu, 61},
                    {ItemKind::Method, 29},           {ItemKind::RefreshRelation, 20}, {ItemKind::UnitRelation, 2},
                    {ItemKind::Array, 9},             {ItemKind::Collection, 14},  {ItemKind::EditDisplay, 0},
                    {ItemKind::WriteAsOne, 0}};
    for (const auto& e : expected) {
        EXPECT_EQ(RegisteredNames(e.kind).size(), e.count) << static_cast<int>(e.kind);
    }
    // The total of 451 would reveal an item of a kind missing from the table above. The 22 stands
    // for 20 refresh and 2 unit relations.
    EXPECT_EQ(host.model()->items->items.size(), 290u + 26 + 61 + 29 + 22 + 9 + 14);
}

// Puts all kinds into one set, so a command and a variable may not share a name either, not even
// in different case.
TEST_F(Registration, NamesAreUniqueEvenIgnoringCase) {
    std::set<std::string> folded;
    for (const auto& item : host.model()->items->items) {
        std::string name = item->Id()->Name();
        // The cast to unsigned char is needed because tolower is undefined for negative values
        // other than EOF.
        for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_TRUE(folded.insert(name).second) << name;
    }
}

// List and catalogue are matched index by index, so the order of the commands is part of the
// check.
TEST_F(Registration, CommandListHoldsTheVeryIdsOfTheCommands) {
    const auto& entries = host.commandList().entries;
    ASSERT_EQ(entries.size(), 26u);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].id->Name(), CommandNames()[i]);
        EXPECT_EQ(entries[i].id->Kind(), ItemKind::Command);
        EXPECT_EQ(entries[i].a, 0);
        EXPECT_EQ(entries[i].b, 0);
        const auto item = host.model()->items->Find(entries[i].id->Name(), ItemKind::Command);
        ASSERT_TRUE(item);
        // Compares addresses, as an equal copy of the id would pass the checks on name and kind.
        EXPECT_EQ(item->Id().get(), entries[i].id.get()) << "the same ItemId object goes to the list and the item";
    }
}

// The two unit relations sit among the refresh relations at indexes 2 and 3, counted from 0. The
// position decides which kind is expected and where the item is looked up.
TEST_F(Registration, RelationListHasUnitRelationsThirdAndFourth) {
    const auto& entries = host.relationList().entries;
    ASSERT_EQ(entries.size(), 22u);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ItemKind expected = (i == 2 || i == 3) ? ItemKind::UnitRelation : ItemKind::RefreshRelation;
        EXPECT_EQ(entries[i].id->Kind(), expected) << entries[i].id->Name();
        EXPECT_EQ(entries[i].id->Name(), RelationEntries()[i].name);
        EXPECT_EQ(entries[i].a, 0);
        EXPECT_EQ(entries[i].b, 0);
        const auto item = host.model()->items->Find(entries[i].id->Name(), expected);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->Id().get(), entries[i].id.get());
    }
    EXPECT_EQ(entries[2].id->Name(), "parCustomerUnit_relation");
    EXPECT_EQ(entries[3].id->Name(), "parDistanceUnit_relation");
}

TEST(RegistrationSteps, EachItemGetsIdListEntryObjectAndCollectionInThatOrder) {
    host::ReferenceHost host;
    // Switched on before the step on a host without the catalogue, so the first recorded call
    // belongs to the first command.
    host.trace().Enable(true);
    host.dataModel()->InitCommands(host.model(), host.commandListRef(), host.relationListRef());
    const auto& calls = host.trace().calls();
    // Guards the copy of six calls below, which would otherwise run past the end of a shorter
    // trace.
    ASSERT_GE(calls.size(), 6u);
    const std::vector<std::string> first(calls.begin(), calls.begin() + 6);
    EXPECT_EQ(first, (std::vector<std::string>{"new ItemId", "IItemId.Init(\"read_unique_identifier\",1)",
                                                "IItemIdList.Add(\"read_unique_identifier\",0,0)", "new Command",
                                                "ICommand.SetId(\"read_unique_identifier\")",
                                                "IItemCollection.Add(\"read_unique_identifier\")"}));
    // Six calls for each of the 26 commands make 156, so no command may add or skip a call. The
    // names and order are checked for the first one alone.
    EXPECT_EQ(calls.size(), 26u * 6);
}

TEST(RegistrationSteps, InitEditDisplaysAndUnusedListsAreUntouched) {
    host::ReferenceHost host;
    host.trace().Enable(true);
    host.dataModel()->InitEditDisplays(host.model(), host.commandListRef(), host.relationListRef());
    EXPECT_TRUE(host.trace().calls().empty());
    // Variables and menus go into neither list, so null is accepted for both.
    host.dataModel()->InitVariables(host.model(), nullptr, nullptr);
    host.dataModel()->InitMenus(host.model(), nullptr, nullptr);
    EXPECT_TRUE(host.commandList().entries.empty());
    EXPECT_TRUE(host.relationList().entries.empty());
}

// Registration does not look for existing names: the 9 arrays are simply added again, giving 18.
TEST(RegistrationSteps, InitTwiceRegistersTwice) {
    host::ReferenceHost host;
    host.dataModel()->InitArrays(host.model(), nullptr, nullptr);
    host.dataModel()->InitArrays(host.model(), nullptr, nullptr);
    EXPECT_EQ(host.model()->items->items.size(), 18u);
}

// A step fails just for the objects it needs. Commands and relations need their list even with a
// valid model, while the step for edit displays uses none of its arguments and accepts null for
// all three.
TEST(RegistrationSteps, MissingHostObjectsAreErrorsNotCrashes) {
    host::ReferenceHost host;
    EXPECT_THROW(host.dataModel()->InitVariables(nullptr, nullptr, nullptr), HostError);
    EXPECT_THROW(host.dataModel()->InitCommands(host.model(), nullptr, nullptr), HostError);
    EXPECT_THROW(host.dataModel()->InitRelations(host.model(), nullptr, nullptr), HostError);
    EXPECT_NO_THROW(host.dataModel()->InitEditDisplays(nullptr, nullptr, nullptr));
}

}  // namespace
}  // namespace dd
