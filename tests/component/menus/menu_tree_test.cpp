// The menu tree as a whole: every catalogue menu has its content, every
// entry names a registered item of the right kind, the offline copies match
// their online twins, and the long lists have their length.

#include <gtest/gtest.h>

#include <set>

#include "component/frame/catalogue.h"
#include "component/menus/menu_builder.h"
#include "component/menus/menu_tables.h"
#include "tests/component/menus/menu_test_support.h"

namespace dd::menus_test {
namespace {

// Checks the menu tables and the menus built from them against each other, mostly by walking the
// whole catalogue instead of picking samples. The first tests compare names, table rows,
// registered items and the links between menus; later ones fix the size and layout of the long
// lists. The offline tests build a menu and its offline counterpart on one host and derive the
// expected offline entries from the online ones. Where a menu's content depends on values, these
// are set before the build, otherwise the service menus would be absent from the comparison.
TEST(MenuTree, EveryCatalogueMenuHasExactlyOneRowAndNoRowIsOutsideTheCatalogue) {
    std::set<std::string_view> catalogue;
    for (const auto name : MenuNames()) {
        catalogue.insert(name);
        EXPECT_NE(FindMenuRow(name), nullptr) << name;
    }
    // The set drops repeated names, so this counts 61 distinct menus.
    EXPECT_EQ(catalogue.size(), 61u);
    // A multiset keeps repeated row names, which lets the loop below detect two rows for one menu;
    // a set would hide them.
    std::multiset<std::string_view> rows;
    for (const MenuRow* row : AllMenuRows()) rows.insert(row->name);
    EXPECT_EQ(rows.size(), 61u);
    for (const auto name : rows) {
        EXPECT_EQ(rows.count(name), 1u) << name;
        EXPECT_EQ(catalogue.count(name), 1u) << name;
    }
}

// Values under which every branch of every condition is taken once.
const std::vector<std::pair<std::string, Variant>> kValueSets[] = {
    {},                                               // no service view, simulation locked
    {{"parOperationCode", 437}},                      // service view, simulation open
    {{"PrintActivate", 1}, {"parOperationMode", 1}},  // service view by printing, locked by mode
};

TEST(MenuTree, EveryEntryNamesARegisteredItemOfItsKind) {
    for (const auto& values : kValueSets) {
        // Each value set gets its own host, so a code set in one round cannot open a branch in the
        // next.
        MenuHost fixture;
        auto& host = fixture.host;
        for (const auto& [name, value] : values) host.values().Set(name, value);
        for (const auto menuName : MenuNames()) {
            const std::string menu(menuName);
            const auto entries = fixture.Build(menu);
            EXPECT_FALSE(entries.empty()) << menu;
            for (const auto& entry : entries) {
                EXPECT_FALSE(entry.name.empty()) << menu;
                EXPECT_TRUE(entry.kind == ItemKind::Variable || entry.kind == ItemKind::Menu ||
                            entry.kind == ItemKind::Method)
                    << menu << ": " << entry.name;
                // The lookup takes name and kind together, so a name registered only under another
                // kind does not satisfy the entry.
                EXPECT_NE(host.model()->items->Find(entry.name, entry.kind), nullptr)
                    << menu << ": " << entry.name << " of kind " << static_cast<int>(entry.kind);
            }
        }
        // Checked after the inner loop, so a diagnostic raised by any menu built under this value
        // set fails the test.
        EXPECT_TRUE(host.diagnostics().empty());
    }
}

TEST(MenuTree, EveryReachableMenuIsInTheTreeOfARootOrReachedByName) {
    // Menus that no other menu names: the two roots and those the host
    // reaches by name or through its standard menu places.
    const std::set<std::string> reachedByName = {
        "root_menu",         "offline_root_menu", "upload_variables", "UploadMenuDTM",          "menu_Print_Offline",
        "menu_Print_Online", "menuObserveTrend",  "menu_Simulation",  "__ZEB__connection_menu", "menu_Diagnosis",
        "menu_Header",       "menu_Reset",        "menu_Lock",        "INSERT_LANGUAGES_MENU",  "hart_specific",
        "LinMenu_00_00",
    };
    MenuHost fixture;
    // With the print switch on, the matrix menus list their service menus. Otherwise SERVICE_MENU
    // and SERVICE_MENU_OFFLINE would be named by no menu and fail the check below.
    fixture.host.values().Set("PrintActivate", 1);
    std::set<std::string> named;
    for (const auto menuName : MenuNames()) {
        for (const auto& entry : fixture.Build(std::string(menuName))) {
            if (entry.kind == ItemKind::Menu) named.insert(entry.name);
        }
    }
    for (const auto menuName : MenuNames()) {
        const std::string menu(menuName);
        // Comparing two booleans for inequality works as an exclusive or: a menu is either named
        // by another menu or on the list, not both. It catches a menu that nothing leads to as
        // well as a list entry that has become outdated. With 61 menus and 16 on the list, 45 must
        // be named.
        EXPECT_NE(named.count(menu) == 1, reachedByName.count(menu) == 1) << menu;
    }
}

TEST(MenuTree, ReadOnlyListsNameEntriesOfTheirMenu) {
    for (const MenuRow* row : AllMenuRows()) {
        // Only rows whose marks come from a name list are checked here; the other kinds of marking
        // have no names to compare.
        if (row->readOnly != ReadOnlyMarks::Listed) continue;
        MenuHost fixture;
        const auto names = NamesOf(fixture.Build(std::string(row->name)));
        for (const auto listed : row->readOnlyNames) {
            EXPECT_TRUE(Contains(names, std::string(listed))) << row->name << ": " << listed;
        }
    }
}

// The two tables of 32 points close the list: levels at 143 to 174, volumes at 175 to 206, and 175
// + 32 gives the total of 207. The fixed positions make an entry inserted or moved ahead of them
// show up.
TEST(MenuTree, UploadListHas207VariablesOf81AreReadOnly) {
    MenuHost fixture;
    const auto entries = fixture.Build("UploadMenuDTM");
    ASSERT_EQ(entries.size(), 207u);
    EXPECT_EQ(ReadOnlyNamesOf(entries).size(), 81u);
    for (const auto& entry : entries) EXPECT_EQ(entry.kind, ItemKind::Variable) << entry.name;
    EXPECT_EQ(entries.front(), (Entry{"parOperationCodeOffP", ItemKind::Variable, true}));
    EXPECT_EQ(entries[141], (Entry{"parOperationCode", ItemKind::Variable, true}));
    EXPECT_EQ(entries[143], (Entry{"LEInputLevelManual_1_0", ItemKind::Variable, false}));
    EXPECT_EQ(entries[174], (Entry{"LEInputLevelManual_1_31", ItemKind::Variable, false}));
    EXPECT_EQ(entries[175], (Entry{"LE_InputVolume_1_0", ItemKind::Variable, false}));
    EXPECT_EQ(entries.back(), (Entry{"LE_InputVolume_1_31", ItemKind::Variable, false}));
    const auto names = NamesOf(entries);
    // A set drops duplicates, so an equal size proves that no variable is uploaded twice.
    const std::set<std::string> unique(names.begin(), names.end());
    EXPECT_EQ(unique.size(), 207u);
}

TEST(MenuTree, LinearisationMenuHas67EntriesWithItsTwoMethods) {
    MenuHost fixture;
    auto menu = fixture.host.ComputeMenu("LinMenu_00_00");
    // The label is shorter than the name under which the menu is looked up.
    EXPECT_EQ(menu->label, "LinMenu_00");
    const auto entries = EntriesOf(*menu);
    // One unit, two methods and twice 32 points make 67. The check is fatal because the indexes
    // below run up to 35 + 31 = 66.
    ASSERT_EQ(entries.size(), 67u);
    EXPECT_EQ(entries[0], (Entry{"parLocalCustomerUnit_StdLin", ItemKind::Variable, false}));
    EXPECT_EQ(entries[1], (Entry{"ReadTableFromDevice_StdLin", ItemKind::Method, false}));
    EXPECT_EQ(entries[2], (Entry{"WriteTableToDevice_StdLin", ItemKind::Method, false}));
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(entries[static_cast<std::size_t>(3 + i)].name, "LEInputLevelManual_1_" + std::to_string(i));
        EXPECT_EQ(entries[static_cast<std::size_t>(35 + i)].name, "LE_InputVolume_1_" + std::to_string(i));
    }
    EXPECT_TRUE(ReadOnlyNamesOf(entries).empty());
}

TEST(OfflineTree, OperatingParameterOfflineAgainstItsOnlineTwin) {
    MenuHost fixture;
    auto online = fixture.host.ComputeMenu("OPERATING_PARAMETER");
    auto offline = fixture.host.ComputeMenu("OPERATING_PARAMETER_OFFLINE");
    EXPECT_EQ(offline->label, online->label);
    const auto onlineEntries = EntriesOf(*online);
    const auto offlineEntries = EntriesOf(*offline);
    EXPECT_EQ(onlineEntries.size(), 8u);
    ASSERT_EQ(offlineEntries.size(), 7u);
    // Offline: no reset, the offline unlock parameter, clearing the last
    // error read-only; the rest as online.
    std::vector<Entry> expected;
    // Each entry is taken by copy, so it can be adapted without touching the online list. Keeping
    // the online order means the final comparison also checks the offline order: 8 entries less
    // parReset leave 7.
    for (auto entry : onlineEntries) {
        EXPECT_FALSE(entry.readOnly) << entry.name;
        if (entry.name == "parReset") continue;
        if (entry.name == "parOperationCode") entry.name = "parOperationCodeOffP";
        if (entry.name == "parClearLastError") entry.readOnly = true;
        expected.push_back(entry);
    }
    EXPECT_EQ(offlineEntries, expected);
}

TEST(OfflineTree, CopiesHaveTheLabelAndEntriesOfTheirOnlineMenu) {
    MenuHost fixture;
    auto& host = fixture.host;
    // Both matrix menus then have their ninth entry, so the last loop also covers the pair of
    // service menus.
    host.values().Set("PrintActivate", 1);
    const char* kSameEntries[] = {"CALIBRATION",   "SAFETY_SETTINGS", "LINEARISATION",    "EXTENDED_CALIBRATION",
                                  "OUTPUT",        "DISPLAY",         "SYSTEM_PARAMETER", "service_lv_0",
                                  "service_lv_1",  "service_lv_2",    "service_lv_3",     "service_lv_4",
                                  "service_lv_5",  "service_lv_6",    "service_lv_7",     "service_lv_8",
                                  "service_lv_12", "service_lv_13",   "service_lv_15"};
    for (const std::string name : kSameEntries) {
        SCOPED_TRACE(name);
        auto online = host.ComputeMenu(name);
        auto offline = host.ComputeMenu(name + "_OFFLINE");
        EXPECT_EQ(offline->label, online->label);
        // Only names are compared, because the read-only marks may differ between the two copies.
        EXPECT_EQ(NamesOf(EntriesOf(*offline)), NamesOf(EntriesOf(*online)));
        EXPECT_TRUE(ReadOnlyNamesOf(EntriesOf(*online)).empty());
        if (name.rfind("service_lv_", 0) == 0) {
            // The offline service levels are read-only throughout: the list of marked names must
            // equal the full list of the online menu.
            EXPECT_EQ(ReadOnlyNamesOf(EntriesOf(*offline)), NamesOf(EntriesOf(*online)));
        }
    }
    // The menus of the matrix and the service menu name the offline copies.
    for (const auto& [online, offline] :
         {std::pair{"matrix_parameters", "OfflineMenuDTM"}, std::pair{"SERVICE_MENU", "SERVICE_MENU_OFFLINE"}}) {
        auto onlineMenu = host.ComputeMenu(online);
        auto offlineMenu = host.ComputeMenu(offline);
        EXPECT_EQ(offlineMenu->label, onlineMenu->label);
        auto expected = NamesOf(EntriesOf(*onlineMenu));
        // Applies to each entry, so SERVICE_MENU becomes SERVICE_MENU_OFFLINE just as CALIBRATION
        // becomes CALIBRATION_OFFLINE.
        for (auto& name : expected) name += "_OFFLINE";
        EXPECT_EQ(NamesOf(EntriesOf(*offlineMenu)), expected);
    }
}

// The result keeps menu order, so the five names must also appear in this sequence.
TEST(OfflineTree, CalibrationOfflineShowsDeviceIdentityAndMappingReadOnly) {
    MenuHost fixture;
    EXPECT_EQ(ReadOnlyNamesOf(fixture.Build("CALIBRATION_OFFLINE")),
              (std::vector<std::string>{"parDeviceName", "parOrderCode", "parCheckDistance", "parSuppressionDistance",
                                        "parStartMappingRecord"}));
    EXPECT_TRUE(ReadOnlyNamesOf(fixture.Build("DISPLAY_OFFLINE")).empty());
}

}  // namespace
}  // namespace dd::menus_test
