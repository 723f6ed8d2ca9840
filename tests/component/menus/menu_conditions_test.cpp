// Menus whose content depends on current values: the service menu of the
// two matrix menus and the simulation lock.

#include <gtest/gtest.h>

#include "tests/component/menus/menu_test_support.h"

namespace dd::menus_test {
namespace {

// Builds menus on a fresh host with a few variables preset and compares the resulting entries, to
// pin down how current values shape a menu. Two parameterized suites act as truth tables, one for
// the ninth entry of the matrix menus and one for the read-only marks of the simulation menu. The
// single tests look at the build itself: the order of variable reads in the host's trace, what a
// failed read leaves behind, and what a rebuild changes. Values are set before a build because the
// conditions are evaluated while the menu is computed.
struct ServiceViewCase {
    int operationCode;
    int printActivate;
    bool serviceMenuShown;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it wherever it prints the
// parameter. Without it a failing case would show up as raw bytes instead of the variables to set.
void PrintTo(const ServiceViewCase& c, std::ostream* out) {
    *out << "parOperationCode=" << c.operationCode << " PrintActivate=" << c.printActivate;
}

class ServiceView : public ::testing::TestWithParam<ServiceViewCase> {};

// In these cases the ninth entry appears when parOperationCode is 568, 673, 437, 48204 or 48205,
// or when PrintActivate is 1. So code 412 with PrintActivate 0 gives 8 entries, while 412 with
// PrintActivate 1 gives 9.
TEST_P(ServiceView, MatrixMenusAddTheServiceMenuOnlyWhileItHolds) {
    const auto& c = GetParam();
    struct Matrix {
        const char* menu;
        const char* serviceMenu;
        const char* firstGroup;
    };
    for (const Matrix matrix : {Matrix{"matrix_parameters", "SERVICE_MENU", "CALIBRATION"},
                                Matrix{"OfflineMenuDTM", "SERVICE_MENU_OFFLINE", "CALIBRATION_OFFLINE"}}) {
        SCOPED_TRACE(matrix.menu);
        MenuHost fixture;
        fixture.host.values().Set("parOperationCode", c.operationCode);
        fixture.host.values().Set("PrintActivate", c.printActivate);
        const auto entries = fixture.Build(matrix.menu);
        // This has to be a fatal check: front() and back() below are undefined on an empty vector.
        ASSERT_EQ(entries.size(), c.serviceMenuShown ? 9u : 8u);
        EXPECT_EQ(entries.front().name, matrix.firstGroup);
        if (c.serviceMenuShown) {
            // The service menu comes last, so the positions of the other eight entries do not
            // depend on it.
            EXPECT_EQ(entries.back(), (Entry{matrix.serviceMenu, ItemKind::Menu, false}));
        }
    }
}

// 48203 sits directly below an accepted code and rules out a range test; PrintActivate -1 rules
// out a plain non-zero test.
INSTANTIATE_TEST_SUITE_P(UnlockCodesAndPrintSwitch, ServiceView,
                         ::testing::Values(ServiceViewCase{0, 0, false}, ServiceViewCase{568, 0, true},
                                           ServiceViewCase{0, 1, true}, ServiceViewCase{412, 0, false},
                                           ServiceViewCase{412, 1, true}, ServiceViewCase{48205, 0, true},
                                           ServiceViewCase{48204, 0, true}, ServiceViewCase{673, 0, true},
                                           ServiceViewCase{437, 0, true}, ServiceViewCase{48203, 0, false},
                                           ServiceViewCase{0, -1, false}));

TEST(ServiceViewReads, EveryComparisonReadsItsVariableAnewInTheWrittenOrder) {
    MenuHost fixture;
    auto& host = fixture.host;
    // The first comparison already decides; all six are made all the same.
    host.values().Set("parOperationCode", 48205);
    host.trace().Enable(true);
    host.ComputeMenu("matrix_parameters");
    std::vector<std::string> reads;
    for (const auto& call : host.trace().calls()) {
        // rfind with start position 0 can match only at the beginning, which makes it a prefix
        // test that drops the other kernel calls from the trace.
        if (call.rfind("IKernel.GetVariable", 0) == 0) reads.push_back(call);
    }
    const std::string code = "IKernel.GetVariable(\"parOperationCode\")";
    // Five comparisons of the code come first, then the print switch. Caching the value or
    // stopping at the first match would shorten this list.
    EXPECT_EQ(reads,
              (std::vector<std::string>{code, code, code, code, code, "IKernel.GetVariable(\"PrintActivate\")"}));
}

TEST(ServiceViewReads, AVariableTheHostCannotSupplyFailsTheBuildAfterTheEntriesBeforeIt) {
    MenuHost fixture;
    auto& host = fixture.host;
    // PrintActivate is the last of the six reads, so the five comparisons of parOperationCode
    // still succeed before the build fails.
    host.WithholdVariable("PrintActivate");
    // The test creates the menu itself and keeps its own pointer, so the partly filled object can
    // still be examined after the exception.
    auto menu = host.NewMenu("matrix_parameters");
    Ref<IMenu> object = menu;
    EXPECT_THROW(host.dataModel()->ComputeMenuAttrs(host.kernel(), host.model(), "matrix_parameters", object),
                 HostError);
    EXPECT_TRUE(menu->label.has_value());
    EXPECT_EQ(EntriesOf(*menu).size(), 8u);
}

TEST(ServiceViewReads, ARebuildAfterAChangeShowsTheOtherContent) {
    MenuHost fixture;
    auto& host = fixture.host;
    auto menu = host.NewMenu("matrix_parameters");
    Ref<IMenu> object = menu;
    host.dataModel()->ComputeMenuAttrs(host.kernel(), host.model(), "matrix_parameters", object);
    EXPECT_EQ(EntriesOf(*menu).size(), 8u);
    host.values().Set("parOperationCode", 568);
    // The same menu object is filled again. Going from 8 to 9 and back to 8 entries shows that a
    // build replaces the old content; appending would give 17 here.
    host.dataModel()->ComputeMenuAttrs(host.kernel(), host.model(), "matrix_parameters", object);
    EXPECT_EQ(EntriesOf(*menu).size(), 9u);
    host.values().Set("parOperationCode", 0);
    host.dataModel()->ComputeMenuAttrs(host.kernel(), host.model(), "matrix_parameters", object);
    EXPECT_EQ(EntriesOf(*menu).size(), 8u);
}

struct LockCase {
    int operationMode;
    int writeProtect;
    int operationCode;
    bool locked;
};

void PrintTo(const LockCase& c, std::ostream* out) {
    *out << "parOperationMode=" << c.operationMode << " write_protect=" << c.writeProtect
         << " parOperationCode=" << c.operationCode;
}

class SimulationLock : public ::testing::TestWithParam<LockCase> {};

// The entries are locked when parOperationMode is 1, when write_protect is 1, or when
// parOperationCode is none of 412, 673 and 437. One condition is enough, and the mark applies to
// all four entries alike.
TEST_P(SimulationLock, MarksAllFourEntriesReadOnlyOrNone) {
    const auto& c = GetParam();
    MenuHost fixture;
    fixture.host.values().Set("parOperationMode", c.operationMode);
    fixture.host.values().Set("write_protect", c.writeProtect);
    fixture.host.values().Set("parOperationCode", c.operationCode);
    const auto entries = fixture.Build("menu_Simulation");
    const std::vector<Entry> expected = {
        {"parSimulation", ItemKind::Variable, c.locked},
        {"parSimulationValueLevel", ItemKind::Variable, c.locked},
        {"parSimulationValueVolume", ItemKind::Variable, c.locked},
        {"parSimulationValueCurrent", ItemKind::Variable, c.locked},
    };
    EXPECT_EQ(entries, expected);
}

INSTANTIATE_TEST_SUITE_P(ModeWriteProtectAndUnlock, SimulationLock,
                         ::testing::Values(
                             // Unlocked at user level, no write protection, normal mode: editable.
                             LockCase{0, 0, 412, false}, LockCase{0, 0, 673, false}, LockCase{0, 0, 437, false},
                             // Each input alone locks.
                             LockCase{1, 0, 412, true}, LockCase{0, 1, 412, true}, LockCase{0, 0, 0, true},
                             // Codes that open service views but not the user level lock.
                             LockCase{0, 0, 568, true}, LockCase{0, 0, 48204, true}, LockCase{0, 0, 48205, true},
                             // Other operating modes and a negative write protection do not lock.
                             LockCase{2, 0, 412, false}, LockCase{0, -1, 437, false},
                             // All three at once.
                             LockCase{1, 1, 0, true}));

TEST(SimulationLockReads, AllFiveComparisonsAreMadeInOrder) {
    MenuHost fixture;
    auto& host = fixture.host;
    // Mode 1 already decides for locked, yet the four later comparisons must still appear in the
    // trace.
    host.values().Set("parOperationMode", 1);
    host.trace().Enable(true);
    host.ComputeMenu("menu_Simulation");
    std::vector<std::string> reads;
    for (const auto& call : host.trace().calls()) {
        if (call.rfind("IKernel.GetVariable", 0) == 0) reads.push_back(call);
    }
    const std::string code = "IKernel.GetVariable(\"parOperationCode\")";
    EXPECT_EQ(reads, (std::vector<std::string>{"IKernel.GetVariable(\"parOperationMode\")",
                                               "IKernel.GetVariable(\"write_protect\")", code, code, code}));
}

TEST(SimulationLockReads, ChangingTheModeLocksAtTheNextBuild) {
    MenuHost fixture;
    fixture.host.values().Set("parOperationCode", 412);
    // Only the code is set here, so this also relies on the host's initial mode and write
    // protection not locking.
    EXPECT_TRUE(ReadOnlyNamesOf(fixture.Build("menu_Simulation")).empty());
    fixture.host.values().Set("parOperationMode", 1);
    EXPECT_EQ(ReadOnlyNamesOf(fixture.Build("menu_Simulation")).size(), 4u);
}

}  // namespace
}  // namespace dd::menus_test
