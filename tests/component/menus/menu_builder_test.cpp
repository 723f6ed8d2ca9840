// How a menu object is filled: label, a new entry list per build, entries
// that show array elements and collection members.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/component/menus/menu_test_support.h"

namespace dd::menus_test {
namespace {

// Builds into a menu the caller already holds, so a test can prepare the object first, build it
// repeatedly, or inspect it after a failed build.
Ref<IMenu> Compute(ReferenceHost& host, const std::string& name, const std::shared_ptr<HostMenu>& menu) {
    Ref<IMenu> object = menu;
    return host.dataModel()->ComputeMenuAttrs(host.kernel(), host.model(), name, object);
}

// The second build goes into the same menu object, yet must replace the list and each entry
// instead of appending to or reusing the old ones.
TEST(MenuBuild, RebuildingGivesANewEqualEntryListOfNewEntries) {
    MenuHost fixture;
    auto& host = fixture.host;
    // Set once before the loop, so both builds of a menu read the same value.
    host.values().Set("parOperationCode", 568);
    for (const char* name : {"matrix_parameters", "UploadMenuDTM", "device_data", "__ZEB__connection_menu"}) {
        SCOPED_TRACE(name);
        auto menu = host.NewMenu(name);
        EXPECT_EQ(Compute(host, name, menu), menu);
        // Holding this reference keeps the first list alive, so the new list cannot get the same
        // address by chance and the comparison by address stays meaningful.
        const auto firstList = menu->entries;
        const auto first = EntriesOf(*menu);
        Compute(host, name, menu);
        ASSERT_NE(menu->entries, firstList);
        EXPECT_EQ(EntriesOf(*menu), first);
        const auto& before = static_cast<const HostMenuItemList&>(*firstList).entries;
        const auto& after = static_cast<const HostMenuItemList&>(*menu->entries).entries;
        ASSERT_EQ(before.size(), after.size());
        // The entries are equal in content, as checked above, but must be different objects.
        for (std::size_t i = 0; i < before.size(); ++i) EXPECT_NE(before[i], after[i]) << "entry " << i;
    }
}

// Fixes the order of the calls: label first, then an empty list attached to the menu, then the
// entries one at a time. An entry gets its reference, and a qualifier if it has one, before it is
// added. The 19 expected calls are 3 for the menu, 5 for each of the first two entries and 6 for
// the third, which has the qualifier.
TEST(MenuBuild, EachEntryIsReferencedQualifiedAndAddedWithZeroes) {
    MenuHost fixture;
    auto& host = fixture.host;
    host.trace().Enable(true);
    host.ComputeMenu("OPERATING_PARAMETER_OFFLINE");
    const std::vector<std::string> expected = {
        "IMenu.SetLabel(\"|en|diagnostics|de|Diagnose|fr|Diagnostic|es|diagnósticos|it|Param. operativi|nl|diagnose\")",
        "new MenuItemList",
        "IMenu.SetEntries()",
        "new MenuItem",
        "new ItemId",
        "IItemId.Init(\"parActualError\",0)",
        "IMenuItem.SetReference(\"parActualError\")",
        "IMenuItemList.Add(0,0)",
        "new MenuItem",
        "new ItemId",
        "IItemId.Init(\"parLastError\",0)",
        "IMenuItem.SetReference(\"parLastError\")",
        "IMenuItemList.Add(0,0)",
        "new MenuItem",
        "new ItemId",
        "IItemId.Init(\"parClearLastError\",0)",
        "IMenuItem.SetReference(\"parClearLastError\")",
        "IMenuItem.SetQualifier(1,true)",
        "IMenuItemList.Add(0,0)",
    };
    const auto& calls = host.trace().calls();
    // Just the beginning is compared, so the menu may go on with further entries; the check on
    // length keeps the copy below within the trace.
    ASSERT_GE(calls.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + static_cast<long>(expected.size())), expected);
}

// Uses one menu without a label and one with a label set beforehand, because leaving a label alone
// and clearing it look the same on an empty menu.
TEST(MenuBuild, PrintMenusKeepTheLabelTheHostHad) {
    MenuHost fixture;
    auto& host = fixture.host;
    for (const char* name : {"menu_Print_Online", "menu_Print_Offline"}) {
        SCOPED_TRACE(name);
        auto untouched = host.ComputeMenu(name);
        EXPECT_FALSE(untouched->label.has_value());
        auto labelled = host.NewMenu(name);
        labelled->label = "the host's own";
        Compute(host, name, labelled);
        EXPECT_EQ(labelled->label, "the host's own");
        // Shows that the build did run and filled the menu, although the label stayed as it was.
        EXPECT_EQ(EntriesOf(*labelled).size(), 2u);
    }
}

// The two print menus share their second entry and differ in the first: the online one shows
// matrix_parameters, the offline one OfflineMenuDTM.
TEST(MenuBuild, PrintMenuShowsTheWholeMatrixAndTheDeviceData) {
    MenuHost fixture;
    EXPECT_EQ(fixture.Build("menu_Print_Online"), (std::vector<Entry>{{"matrix_parameters", ItemKind::Menu, false},
                                                                      {"device_data", ItemKind::Menu, false}}));
    EXPECT_EQ(fixture.Build("menu_Print_Offline"),
              (std::vector<Entry>{{"OfflineMenuDTM", ItemKind::Menu, false}, {"device_data", ItemKind::Menu, false}}));
}

// The element is looked up at each build, so a change in the host between two builds shows in the
// second. The number of entries stays at 10, as another item takes the same place.
TEST(DeviceData, ShowsElementZeroOfHartVarAsTheHostHasIt) {
    MenuHost fixture;
    // The component's own array.
    EXPECT_EQ(fixture.Build("device_data").front(), (Entry{"parTagNumber", ItemKind::Variable, false}));
    // A host whose element 0 is another item.
    SetHartVarElement0(fixture.host, "tag");
    const auto entries = fixture.Build("device_data");
    ASSERT_EQ(entries.size(), 10u);
    EXPECT_EQ(entries.front(), (Entry{"tag", ItemKind::Variable, false}));
    EXPECT_TRUE(fixture.host.diagnostics().empty());
}

TEST(DeviceData, AMissingElementWritesOneDiagnosticAndLeavesTheEntryWithoutReference) {
    MenuHost fixture;
    auto& host = fixture.host;
    SetHartVarElement0(host, "");
    // Switched on after the element was changed, so the trace holds the build alone.
    host.trace().Enable(true);
    auto menu = host.ComputeMenu("device_data");
    EXPECT_EQ(host.diagnostics(),
              std::vector<std::string>{"E3/5D/0201/kvtMenu2xx21.dd: 410, 17: reference evaluates to Nothing"});
    const auto& entries = static_cast<const HostMenuItemList&>(*menu->entries).entries;
    ASSERT_EQ(entries.size(), 10u);
    // The entry is kept without a reference instead of being dropped, so the list still has 10
    // entries and descriptor stays at index 1.
    EXPECT_FALSE(static_cast<const HostMenuItem&>(*entries.front()).referenceSet);
    EXPECT_EQ(EntriesOf(*menu)[1].name, "descriptor");
    EXPECT_EQ(EntriesOf(*menu).back().name, "hardware_revision");
    // The entry is made first, then its reference looked up; no Reference
    // is written for it.
    const std::vector<std::string> firstEntry = {
        "new MenuItem",
        "new ItemId",
        "IItemId.Init(\"hart_var\",8)",
        "IKernel.GetArray(\"hart_var\")",
        "IKernel.GetElement(\"hart_var\",0)",
        "IDiagnostics.Add(\"E3/5D/0201/kvtMenu2xx21.dd: 410, 17: reference evaluates to Nothing\")",
        "IMenuItemList.Add(0,0)",
        "new MenuItem",
    };
    const auto& calls = host.trace().calls();
    // Skips the calls for the label and the list, which come before the first entry.
    const auto start = std::find(calls.begin(), calls.end(), "new MenuItem");
    ASSERT_GE(calls.end() - start, static_cast<long>(firstEntry.size()));
    // The eighth call is the start of the next entry, which shows that no reference was set
    // between the diagnostic and the end of the first one.
    EXPECT_EQ(std::vector<std::string>(start, start + static_cast<long>(firstEntry.size())), firstEntry);
}

// The first two entries come from the members of DTMData, found by the keys TAG and ADDRESSNr; the
// other three are named directly. The last field of an Entry is true for the address alone.
TEST(ConnectionMenu, ShowsBothDtmDataMembersTheAddressReadOnly) {
    MenuHost fixture;
    SetDtmDataMembers(fixture.host, {{"TAG", "tag"}, {"ADDRESSNr", "polling_address"}});
    auto menu = fixture.host.ComputeMenu("__ZEB__connection_menu");
    EXPECT_EQ(menu->label, "Communication|de|Kommunikation");
    const std::vector<Entry> expected = {
        {"tag", ItemKind::Variable, false},
        {"polling_address", ItemKind::Variable, true},
        {"__ZEB__DynAvailTime", ItemKind::Variable, false},
        {"__ZEB__StaticAvailTime", ItemKind::Variable, false},
        {"__ZEB__RefreshOnConnect", ItemKind::Variable, false},
    };
    EXPECT_EQ(EntriesOf(*menu), expected);
}

// Unlike a missing array element, a missing member stops the build with an exception. The list is
// attached before it is filled, so the menu keeps what was added up to then: without ADDRESSNr
// that is the one entry for tag, and without TAG nothing, whether or not the address is there.
TEST(ConnectionMenu, AMissingMemberFailsWithAClearErrorKeepingWhatWasBuilt) {
    struct Case {
        std::map<std::string, std::string> members;
        const char* missing;
        std::size_t entriesBefore;
    };
    for (const Case& c : {Case{{{"ADDRESSNr", "polling_address"}}, "TAG", 0}, Case{{{"TAG", "tag"}}, "ADDRESSNr", 1},
                          Case{{}, "TAG", 0}}) {
        SCOPED_TRACE(c.missing);
        MenuHost fixture;
        auto& host = fixture.host;
        SetDtmDataMembers(host, c.members);
        auto menu = host.NewMenu("__ZEB__connection_menu");
        try {
            Compute(host, "__ZEB__connection_menu", menu);
            // Reached only if nothing was thrown; the checks after the try block still run then.
            ADD_FAILURE() << "the build should have failed";
        } catch (const HostError& error) {
            const std::string message = error.what();
            // The message must name both the collection and the member, so that the cause can be
            // found from the text alone.
            EXPECT_NE(message.find("DTMData"), std::string::npos) << message;
            EXPECT_NE(message.find(c.missing), std::string::npos) << message;
        }
        // The label is set before the entries are looked up, so it is there even when the first
        // lookup fails.
        EXPECT_EQ(menu->label, "Communication|de|Kommunikation");
        EXPECT_EQ(EntriesOf(*menu).size(), c.entriesBefore);
        // The failure is told by the exception alone and is not written as a diagnostic too.
        EXPECT_TRUE(host.diagnostics().empty());
    }
}

// The name differs from root_menu in one capital letter. Neither a label nor an empty list may
// appear, as the name is matched before anything is set.
TEST(MenuBuild, AnUnknownNameLeavesTheObjectUntouched) {
    MenuHost fixture;
    auto& host = fixture.host;
    host.trace().Enable(true);
    auto menu = host.ComputeMenu("root_Menu");
    EXPECT_FALSE(menu->label.has_value());
    EXPECT_FALSE(menu->entries);
    EXPECT_TRUE(host.trace().calls().empty());
}

}  // namespace
}  // namespace dd::menus_test
