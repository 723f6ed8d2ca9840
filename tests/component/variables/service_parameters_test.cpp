// Service and diagnostic parameters: the service view over every one of
// them, the service and debug unlock levels, small-length and speed units,
// and the distances that bound them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "component/variables/variable_tables.h"
#include "tests/component/variables/catalogue_test_support.h"

namespace dd::catalogue_test {
namespace {

// These tests take the rows of the service parameter table, compute each one by name on a host
// with chosen values and compare visibility, write access and texts. ServiceRows collects pointers
// to the rows, which lets the tests read a row's handling rule and derive the expected access from
// it. Further tests pick single parameters by name to check units, ranges and actions. Visibility
// and write access depend on the unlock code separately, so a parameter can be shown and still be
// locked.
std::vector<const VariableRow*> ServiceRows() {
    std::vector<const VariableRow*> rows;
    for (const auto& row : ServiceParameterRows()) rows.push_back(&row);
    return rows;
}

struct ViewCase {
    // Variables that a case leaves out keep the state HostWithValues starts with, so most rows
    // name only the unlock code.
    Values values;
    bool visible;
};

class ServiceView : public ::testing::TestWithParam<ViewCase> {};

TEST_P(ServiceView, AppliesToEveryServiceParameter) {
    const auto& c = GetParam();
    HostWithValues host(c.values);
    // Fixing the count keeps the loop from passing on an empty or shortened table. A new row needs
    // this number changed, and also the sum in the unlock level test.
    ASSERT_EQ(ServiceRows().size(), 65u);
    for (const auto* row : ServiceRows()) {
        const std::string name(row->name);
        EXPECT_EQ(host.Compute(name)->valid, c.visible) << name << " " << Describe(c.values);
        EXPECT_EQ(host.Validity(name), c.visible) << name << " " << Describe(c.values);
    }
}

// Of the codes tested, 0, 412 and 48203 hide the parameters and the other five show them. Printing
// overrides the code only when PrintActivate is positive: 1 and 2 show everything, while -1 with
// code 0 leaves it hidden.
INSTANTIATE_TEST_SUITE_P(
    UnlockCodes, ServiceView,
    ::testing::Values(ViewCase{{{"parOperationCode", 0}, {"PrintActivate", 0}}, false},
                      ViewCase{{{"parOperationCode", 412}}, false}, ViewCase{{{"parOperationCode", 48203}}, false},
                      ViewCase{{{"parOperationCode", 568}}, true}, ViewCase{{{"parOperationCode", 673}}, true},
                      ViewCase{{{"parOperationCode", 437}}, true}, ViewCase{{{"parOperationCode", 48204}}, true},
                      ViewCase{{{"parOperationCode", 48205}}, true},
                      // Printing shows everything whatever the unlock value.
                      ViewCase{{{"parOperationCode", 0}, {"PrintActivate", 1}}, true},
                      ViewCase{{{"parOperationCode", 412}, {"PrintActivate", 2}}, true},
                      ViewCase{{{"parOperationCode", 0}, {"PrintActivate", -1}}, false}));

// Expected write access per handling rule for one unlock code.
struct LevelCase {
    int code;
    // Applies to rows with ServiceLocked handling. Rows with DebugLocked handling have their own
    // flag, as code 673 opens the first group but not the second.
    bool serviceWritable;
    bool debugWritable;
};

class ServiceUnlockLevels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(ServiceUnlockLevels, OpenTheirParameters) {
    const auto& c = GetParam();
    HostWithValues host({{"parOperationCode", c.code}});
    int service = 0, debug = 0, readOnly = 0;
    for (const auto* row : ServiceRows()) {
        const std::string name(row->name);
        const auto variable = host.Compute(name);
        EXPECT_TRUE(Readable(*variable)) << name;
        // The expectation follows the handling rule in the table and not the name, so a row moved
        // to another rule is checked against that rule.
        switch (row->handling) {
            case HandlingRule::ServiceLocked:
                ++service;
                EXPECT_EQ(Writable(*variable), c.serviceWritable) << name << " code " << c.code;
                break;
            case HandlingRule::DebugLocked:
                ++debug;
                EXPECT_EQ(Writable(*variable), c.debugWritable) << name << " code " << c.code;
                break;
            // Rows with any other handling rule must stay read-only at each tested code, even at
            // 437, which opens both locked groups.
            default:
                ++readOnly;
                EXPECT_FALSE(Writable(*variable)) << name << " code " << c.code;
        }
    }
    EXPECT_EQ(debug, 3);
    // Each row raises exactly one counter, so the sum is the number of rows.
    EXPECT_EQ(service + debug + readOnly, 65);
}

// Codes 568 and 48204 make the parameters visible but open none of them. Code 673 opens the
// service group, and 437 the debug group as well.
INSTANTIATE_TEST_SUITE_P(Codes, ServiceUnlockLevels,
                         ::testing::Values(LevelCase{0, false, false}, LevelCase{412, false, false},
                                           LevelCase{568, false, false}, LevelCase{48204, false, false},
                                           LevelCase{673, true, false}, LevelCase{437, true, true}));

TEST(ServiceParameterUnits, SmallLengthsChangeUnitButKeepFixedRanges) {
    const std::pair<int, const char*> cases[] = {{44, "inch"}, {45, "mm"}, {47, "inch"}, {49, "mm"}};
    // The limits are the same numbers in every unit: parMappingWidth runs from 1 to 255 whether
    // its unit text is "mm" or "inch". Only the text changes, unlike the converted ranges tested
    // further down.
    const std::tuple<const char*, double, double> fixed[] = {
        {"parFilterBreite", 0, 5000}, {"parMappingWidth", 1, 255}, {"parFACWidth", 1, 255}};
    for (const auto& [unit, text] : cases) {
        HostWithValues host({{"parDistanceUnit", unit}});
        for (const auto& [name, min, max] : fixed) {
            const auto variable = host.Compute(name);
            EXPECT_EQ(variable->unit, text) << name << " " << unit;
            EXPECT_DOUBLE_EQ(MinOf(TypeOf(*variable)), min) << name;
            EXPECT_DOUBLE_EQ(MaxOf(TypeOf(*variable)), max) << name;
        }
    }
}

TEST(ServiceParameterUnits, SpeedUnitFollowsTheDistanceUnit) {
    // The unknown unit 0 falls back to "mm/s".
    const std::pair<int, const char*> cases[] = {{44, "in/s"}, {45, "mm/s"}, {47, "in/s"}, {49, "mm/s"}, {0, "mm/s"}};
    for (const auto& [unit, text] : cases) {
        HostWithValues host({{"parDistanceUnit", unit}});
        for (const char* name : {"parLevelSpeed", "parEchoLostRampUp", "parEchoLostRampDown"}) {
            EXPECT_EQ(host.Compute(name)->unit, text) << name << " " << unit;
        }
    }
}

TEST(ServiceParameterRanges, SmallLengthsInMillimetresOrInches) {
    // Unit 44 gives inches here, not feet, so parTotalLength ends at 5000 / 25.4, about 196.85.
    // Units 45 and 49 keep the millimetre numbers, and a limit of 0 is the same in each unit.
    const std::tuple<const char*, int, double, double> cases[] = {
        {"parInactiveLength", 45, -5000, 5000},
        {"parInactiveLength", 47, -5000 / 25.4, 5000 / 25.4},
        {"parTotalLength", 44, -5000 / 25.4, 5000 / 25.4},
        {"parZeroDistance", 49, 0, 6000},
        {"parZeroDistance", 44, 0, 6000 / 25.4},
        {"parHystereseWidth", 47, 0, 1000 / 25.4},
        {"parMaxDeltaPlausibilityFu", 45, 0, 5000},
    };
    for (const auto& [name, unit, min, max] : cases) {
        HostWithValues host({{"parDistanceUnit", unit}});
        const auto& type = TypeOf(*host.Compute(name));
        EXPECT_DOUBLE_EQ(MinOf(type), min) << name << " " << unit;
        EXPECT_DOUBLE_EQ(MaxOf(type), max) << name << " " << unit;
    }
}

TEST(ServiceParameterRanges, DistancesBoundedByTheDevice) {
    // The two distances differ on purpose, so the maximum found shows which variable it was taken
    // from.
    HostWithValues host({{"parAbsMaxMessDist_special", 12.5}, {"parEditRangeMaxSampleDist", 41}});
    for (const char* name : {"parFefDistanceNear", "parFefDistanceFar", "parMinLevelBottomDet"}) {
        const auto variable = host.Compute(name);
        EXPECT_DOUBLE_EQ(MaxOf(TypeOf(*variable)), 12.5) << name;
        // The action that reads the maximum distance is attached before the read of these
        // parameters, whose upper limit depends on that distance.
        EXPECT_EQ(ActionNames(variable->preRead), std::vector<std::string>{"read_MaxDist"}) << name;
    }
    // This ramp is bounded by parEditRangeMaxSampleDist and not by the special distance.
    EXPECT_DOUBLE_EQ(MaxOf(TypeOf(*host.Compute("parEchoLostRampUp"))), 41);
    EXPECT_EQ(ActionNames(host.Compute("parAbsMaxMessDist")->postRead),
              std::vector<std::string>{"parAbsMaxMessDist_special_recalc"});
}

TEST(ServiceParameterTexts, EnglishOnlyExceptTheSwitchEntries) {
    HostWithValues host;
    EXPECT_EQ(host.Compute("parWireType")->label, "|en|wire type");
    EXPECT_EQ(EnumEntryOf(TypeOf(*host.Compute("parWireType")), 1).description, "|en|4 wire");
    EXPECT_EQ(host.Compute("parCalculatedCycleTime")->unit, "|en|ms");
    const auto& tdt = TypeOf(*host.Compute("parFactoryTdt"));
    EXPECT_EQ(EnumValues(tdt), (std::vector<std::int32_t>{0, 1, 2}));
    // One string carries all the languages, each text following its language code between bars.
    // The comparison is exact, so the order of the languages and the umlaut must be kept.
    EXPECT_EQ(EnumEntryOf(tdt, 2).description, "|en|reset|de|löschen|fr|reset|es|borrar|it|reset|nl|reset");
    // These three parameters share the same off and on texts, which are translated although the
    // labels are in English only.
    for (const char* name : {"parFactoryTdt", "parDishBottomDet", "parPlausibilityFunction"}) {
        const auto& type = TypeOf(*host.Compute(name));
        EXPECT_EQ(EnumEntryOf(type, 0).description, "|en|off|de|aus|fr|Inactif|es|desconectado|it|disattivato|nl|uit")
            << name;
        EXPECT_EQ(EnumEntryOf(type, 1).description, "|en|on|de|an|fr|Actif|es|conectado|it|attivato|nl|aan") << name;
    }
    for (const auto* row : ServiceRows()) {
        // Absent help is required, so an empty help text would fail as well.
        EXPECT_FALSE(host.Compute(std::string(row->name))->help.has_value()) << row->name;
    }
}

}  // namespace
}  // namespace dd::catalogue_test
