// The device's configuration parameters on the reference host: handling by
// unlock code, multidrop address, level/ullage mode and linearisation;
// validity; ranges in each distance and customer unit; the display format
// of the measured value; enumerations, texts and action lists.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/component/variables/catalogue_test_support.h"

namespace dd::catalogue_test {
namespace {

// Runs the device's parameters through tables of host values and checks what is computed for each:
// access, validity, ranges, units, formats, enumerations, texts and actions. A table row names a
// variable and the values to set; the test builds a host of its own from them, calls Compute and
// compares the result, so no row depends on another. Handling, validity and range each have one
// parameterised test fed by suites of rows, while the remaining tests loop over small lists or ask
// single variables. Unlock codes, units and modes are all passed in as host values.
struct HandlingCase {
    const char* variable;
    Values values;
    bool read;
    bool write;
};

class DeviceParameterHandling : public ::testing::TestWithParam<HandlingCase> {};

TEST_P(DeviceParameterHandling, FollowsItsRule) {
    const auto& c = GetParam();
    HostWithValues host(c.values);
    const auto variable = host.Compute(c.variable);
    EXPECT_EQ(Readable(*variable), c.read) << Describe(c.values);
    EXPECT_EQ(Writable(*variable), c.write) << Describe(c.values);
}

// Opens the user level and nothing above it: 412 unlocks parTankShape but not parSerialNumber.
const Values kUser = {{"parOperationCode", 412}};

// parTankShape meets the three codes that open the user level and four that do not; 413 is among
// them to show that codes match exactly and not as a threshold. parOperationMode splits 48204 from
// 48205, although both make parOperationCode read-only. The parameters with fixed handling are
// tried with the code that would expose a lock: 0 for the writable ones, 437 for the read-only
// ones.
INSTANTIATE_TEST_SUITE_P(UnlockCodes, DeviceParameterHandling,
                         ::testing::Values(
                             // User level opens with 412, 673 and 437 only.
                             HandlingCase{"parTankShape", {{"parOperationCode", 412}}, true, true},
                             HandlingCase{"parTankShape", {{"parOperationCode", 673}}, true, true},
                             HandlingCase{"parTankShape", {{"parOperationCode", 437}}, true, true},
                             HandlingCase{"parTankShape", {{"parOperationCode", 0}}, true, false},
                             HandlingCase{"parTankShape", {{"parOperationCode", 568}}, true, false},
                             HandlingCase{"parTankShape", {{"parOperationCode", 48204}}, true, false},
                             HandlingCase{"parTankShape", {{"parOperationCode", 413}}, true, false},
                             HandlingCase{"parEmptyCalibration", {{"parOperationCode", 412}}, true, true},
                             HandlingCase{"parTagNumber", {{"parOperationCode", 0}}, true, false},
                             // Overspill protection also opens with 48204.
                             HandlingCase{"parOperationMode", {{"parOperationCode", 48204}}, true, true},
                             HandlingCase{"parOperationMode", {{"parOperationCode", 412}}, true, true},
                             HandlingCase{"parOperationMode", {{"parOperationCode", 48205}}, true, false},
                             HandlingCase{"parOperationMode", {{"parOperationCode", 0}}, true, false},
                             // The unlock parameter is read-only only under 48204 and 48205.
                             HandlingCase{"parOperationCode", {{"parOperationCode", 48204}}, true, false},
                             HandlingCase{"parOperationCode", {{"parOperationCode", 48205}}, true, false},
                             HandlingCase{"parOperationCode", {{"parOperationCode", 0}}, true, true},
                             HandlingCase{"parOperationCode", {{"parOperationCode", 48203}}, true, true},
                             // Serial number needs the service level.
                             HandlingCase{"parSerialNumber", {{"parOperationCode", 412}}, true, false},
                             HandlingCase{"parSerialNumber", {{"parOperationCode", 673}}, true, true},
                             HandlingCase{"parSerialNumber", {{"parOperationCode", 437}}, true, true},
                             // Fixed handling whatever the unlock value.
                             HandlingCase{"parTableNumber", {{"parOperationCode", 0}}, true, true},
                             HandlingCase{"parLanguage", {{"parOperationCode", 0}}, true, true},
                             HandlingCase{"parOperationMode_DIAGNOSTIC", {{"parOperationCode", 0}}, true, true},
                             HandlingCase{"parMeasuredValue", {{"parOperationCode", 437}}, true, false},
                             HandlingCase{"parActualError", {{"parOperationCode", 437}}, true, false},
                             HandlingCase{"dummy_menu", {{"parOperationCode", 437}}, true, false}));

// Writing needs an opening code and address 0 together. The row with 437 and address 15 is
// read-only although 437 opens every level, and the row with code 0 and address 0 is read-only for
// want of a code. parCommAddress stays writable at 5 because its rule leaves the address out;
// under the multidrop rule an address moved off 0 could not be moved back.
INSTANTIATE_TEST_SUITE_P(
    MultidropLock, DeviceParameterHandling,
    ::testing::Values(
        HandlingCase{"parCurrentOutputMode", {{"parOperationCode", 412}, {"parCommAddress", 0}}, true, true},
        HandlingCase{"parCurrentOutputMode", {{"parOperationCode", 412}, {"parCommAddress", 3}}, true, false},
        HandlingCase{"parCurrentOutputMode", {{"parOperationCode", 0}, {"parCommAddress", 0}}, true, false},
        HandlingCase{"par4mAValue", {{"parOperationCode", 437}, {"parCommAddress", 15}}, true, false},
        HandlingCase{"par4mAValue", {{"parOperationCode", 437}, {"parCommAddress", 0}}, true, true},
        HandlingCase{"par20mAValue", {{"parOperationCode", 673}, {"parCommAddress", 1}}, true, false},
        HandlingCase{"par20mAValue", {{"parOperationCode", 673}, {"parCommAddress", 0}}, true, true},
        // The address itself is only user-locked.
        HandlingCase{"parCommAddress", {{"parOperationCode", 412}, {"parCommAddress", 5}}, true, true}));

// The level mode decides once the code is open: 0 and 2 allow writing, 1 and 3 do not. Mode 0 with
// code 0 shows that the mode alone opens nothing, and parCustomerUnit under 673 with mode 1 shows
// that a higher code does not override the mode.
INSTANTIATE_TEST_SUITE_P(
    CustomerUnitLock, DeviceParameterHandling,
    ::testing::Values(
        HandlingCase{"parLinearisation", {{"parOperationCode", 412}, {"parLevelUllageMode", 0}}, true, true},
        HandlingCase{"parLinearisation", {{"parOperationCode", 412}, {"parLevelUllageMode", 2}}, true, true},
        HandlingCase{"parLinearisation", {{"parOperationCode", 412}, {"parLevelUllageMode", 1}}, true, false},
        HandlingCase{"parLinearisation", {{"parOperationCode", 412}, {"parLevelUllageMode", 3}}, true, false},
        HandlingCase{"parLinearisation", {{"parOperationCode", 0}, {"parLevelUllageMode", 0}}, true, false},
        HandlingCase{"parCustomerUnit", {{"parOperationCode", 673}, {"parLevelUllageMode", 2}}, true, true},
        HandlingCase{"parCustomerUnit", {{"parOperationCode", 673}, {"parLevelUllageMode", 1}}, true, false}));

// Table values are writable only with their linearisation, in a customer-unit
// mode, while unlocked.
INSTANTIATE_TEST_SUITE_P(
    TableLock, DeviceParameterHandling,
    ::testing::Values(HandlingCase{"parInputLevelManual",
                                   {{"parOperationCode", 412}, {"parLinearisation", 241}, {"parLevelUllageMode", 0}},
                                   true,
                                   true},
                      HandlingCase{"parInputLevelManual",
                                   {{"parOperationCode", 412}, {"parLinearisation", 242}, {"parLevelUllageMode", 0}},
                                   true,
                                   false},
                      HandlingCase{"parInputVolume",
                                   {{"parOperationCode", 412}, {"parLinearisation", 242}, {"parLevelUllageMode", 2}},
                                   true,
                                   true},
                      HandlingCase{"parInputVolume",
                                   {{"parOperationCode", 412}, {"parLinearisation", 241}, {"parLevelUllageMode", 0}},
                                   true,
                                   true},
                      HandlingCase{"parInputVolume",
                                   {{"parOperationCode", 412}, {"parLinearisation", 4}, {"parLevelUllageMode", 0}},
                                   true,
                                   false},
                      HandlingCase{"parInputVolume",
                                   {{"parOperationCode", 412}, {"parLinearisation", 241}, {"parLevelUllageMode", 1}},
                                   true,
                                   false},
                      HandlingCase{"parInputVolume",
                                   {{"parOperationCode", 568}, {"parLinearisation", 241}, {"parLevelUllageMode", 0}},
                                   true,
                                   false},
                      // Writable while clearing the table although valid only for 245 and 0.
                      HandlingCase{"parMaxVolume",
                                   {{"parOperationCode", 412}, {"parLinearisation", 243}, {"parLevelUllageMode", 0}},
                                   true,
                                   true},
                      HandlingCase{"parMaxVolume",
                                   {{"parOperationCode", 412}, {"parLinearisation", 0}, {"parLevelUllageMode", 0}},
                                   true,
                                   true},
                      HandlingCase{"parMaxVolume",
                                   {{"parOperationCode", 412}, {"parLinearisation", 245}, {"parLevelUllageMode", 2}},
                                   true,
                                   true},
                      HandlingCase{"parMaxVolume",
                                   {{"parOperationCode", 412}, {"parLinearisation", 241}, {"parLevelUllageMode", 0}},
                                   true,
                                   false},
                      HandlingCase{"parCylinderVessel",
                                   {{"parOperationCode", 412}, {"parLinearisation", 245}, {"parLevelUllageMode", 0}},
                                   true,
                                   true},
                      HandlingCase{"parCylinderVessel",
                                   {{"parOperationCode", 412}, {"parLinearisation", 0}, {"parLevelUllageMode", 0}},
                                   true,
                                   false}));

// Stands apart from the table because a row can state only two flags, while here the handling must
// be absent altogether. The user level is open, so a user rule attached by mistake would show up
// as a non-empty handling.
TEST(DeviceParameterHandling, InsertLanguagesKeepsTheHostsHandling) {
    HostWithValues host(kUser);
    EXPECT_TRUE(host.Compute("INSERT_LANGUAGES")->handling.empty());
}

struct ValidityCase {
    const char* variable;
    Values values;
    bool valid;
};

class DeviceParameterValidity : public ::testing::TestWithParam<ValidityCase> {};

// Validity can be asked for in two ways, as part of the computed variable and by itself through
// Validity. A rule changed in only one of them would make a parameter valid in one answer and
// invalid in the other, so each row checks both on the same host.
TEST_P(DeviceParameterValidity, FollowsItsRuleOnBothRequests) {
    const auto& c = GetParam();
    HostWithValues host(c.values);
    EXPECT_EQ(host.Compute(c.variable)->valid, c.valid) << Describe(c.values);
    EXPECT_EQ(host.Validity(c.variable), c.valid) << Describe(c.values);
}

// Apart from INSERT_LANGUAGES, which stays invalid even with 437, the rows leave out the unlock
// code, since validity is separate from write access: parMaxVolume is invalid under 243 here but
// writable under it in the table-lock rows. Related parameters share one selector: parSimulation
// 1, 2 and 3 make the level, volume and current values valid in turn, and parCurrentOutputMode 1
// makes par4mAValue valid where 2 does so for parFixedCurrentValue.
INSTANTIATE_TEST_SUITE_P(Rules, DeviceParameterValidity,
                         ::testing::Values(ValidityCase{"parTubeDiameter", {{"parTankShape", 3}}, true},
                                           ValidityCase{"parTubeDiameter", {{"parTankShape", 2}}, true},
                                           ValidityCase{"parTubeDiameter", {{"parTankShape", 245}}, false},
                                           ValidityCase{"parTubeDiameter", {{"parTankShape", 0}}, false},
                                           ValidityCase{"parNoOfDecimals", {{"parFormatDisplay_ft", 0}}, true},
                                           ValidityCase{"parNoOfDecimals", {{"parFormatDisplay_ft", 1}}, false},
                                           ValidityCase{"parSeparationCharacter", {{"parFormatDisplay_ft", 1}}, false},
                                           ValidityCase{"parOutputAtError", {{"parOutputOnAlarm", 253}}, true},
                                           ValidityCase{"parOutputAtError", {{"parOutputOnAlarm", 1}}, false},
                                           ValidityCase{"parRampInPercentPerMin", {{"parReactionLostEcho", 2}}, true},
                                           ValidityCase{
                                               "parRampInPercentPerMin", {{"parReactionLostEcho", 239}}, false},
                                           ValidityCase{"parTableNumber", {{"parLinearisation", 241}}, true},
                                           ValidityCase{"parTableNumber", {{"parLinearisation", 242}}, true},
                                           ValidityCase{"parTableNumber", {{"parLinearisation", 4}}, true},
                                           ValidityCase{"parTableNumber", {{"parLinearisation", 245}}, false},
                                           ValidityCase{"parInputLevelHalfAuto", {{"parLinearisation", 242}}, true},
                                           ValidityCase{"parInputLevelHalfAuto", {{"parLinearisation", 241}}, false},
                                           ValidityCase{"parInputLevelManual", {{"parLinearisation", 241}}, true},
                                           ValidityCase{"parInputLevelManual", {{"parLinearisation", 242}}, false},
                                           ValidityCase{"parInputVolume", {{"parLinearisation", 242}}, true},
                                           ValidityCase{"parInputVolume", {{"parLinearisation", 4}}, false},
                                           ValidityCase{"parMaxVolume", {{"parLinearisation", 0}}, true},
                                           ValidityCase{"parMaxVolume", {{"parLinearisation", 245}}, true},
                                           ValidityCase{"parMaxVolume", {{"parLinearisation", 243}}, false},
                                           ValidityCase{"parCylinderVessel", {{"parLinearisation", 245}}, true},
                                           ValidityCase{"parCylinderVessel", {{"parLinearisation", 0}}, false},
                                           ValidityCase{"parSuppressionDistance", {{"parCheckDistance", 0}}, true},
                                           ValidityCase{"parSuppressionDistance", {{"parCheckDistance", 2}}, false},
                                           ValidityCase{"parStartMappingRecord", {{"parCheckDistance", 3}}, false},
                                           ValidityCase{"parStartMappingRecord", {{"parCheckDistance", 241}}, true},
                                           ValidityCase{"parFixedCurrentValue", {{"parCurrentOutputMode", 2}}, true},
                                           ValidityCase{"parFixedCurrentValue", {{"parCurrentOutputMode", 1}}, false},
                                           ValidityCase{"par4mAValue", {{"parCurrentOutputMode", 1}}, true},
                                           ValidityCase{"par20mAValue", {{"parCurrentOutputMode", 0}}, false},
                                           ValidityCase{"parSimulationValueLevel", {{"parSimulation", 1}}, true},
                                           ValidityCase{"parSimulationValueLevel", {{"parSimulation", 2}}, false},
                                           ValidityCase{"parSimulationValueVolume", {{"parSimulation", 2}}, true},
                                           ValidityCase{"parSimulationValueCurrent", {{"parSimulation", 3}}, true},
                                           ValidityCase{"parSimulationValueCurrent", {{"parSimulation", 0}}, false},
                                           ValidityCase{"INSERT_LANGUAGES", {{"parOperationCode", 437}}, false}));

struct RangeCase {
    const char* variable;
    Values values;
    double min;
    double max;
};

class DeviceParameterRange : public ::testing::TestWithParam<RangeCase> {};

// EXPECT_DOUBLE_EQ allows a difference of 4 units in the last place, enough for a different order
// of operations but far too little for a rounded constant. The rows therefore spell out the
// quotient, such as 1 / 25.4, rather than 0.03937.
TEST_P(DeviceParameterRange, FollowsTheUnitAndLimits) {
    const auto& c = GetParam();
    HostWithValues host(c.values);
    const auto variable = host.Compute(c.variable);
    const auto& type = TypeOf(*variable);
    EXPECT_DOUBLE_EQ(MinOf(type), c.min) << Describe(c.values);
    EXPECT_DOUBLE_EQ(MaxOf(type), c.max) << Describe(c.values);
}

INSTANTIATE_TEST_SUITE_P(
    DistanceUnits, DeviceParameterRange,
    ::testing::Values(
        // Small lengths given in millimetres, shown in inches for feet and inches.
        RangeCase{"parTubeDiameter", {{"parDistanceUnit", 44}}, 1 / 25.4, 10000 / 25.4},
        RangeCase{"parTubeDiameter", {{"parDistanceUnit", 45}}, 1, 10000},
        RangeCase{"parTubeDiameter", {{"parDistanceUnit", 47}}, 1 / 25.4, 10000 / 25.4},
        RangeCase{"parTubeDiameter", {{"parDistanceUnit", 49}}, 1, 10000},
        RangeCase{"parTubeDiameter", {{"parDistanceUnit", 0}}, 1, 10000},
        // Millimetres converted to the distance unit.
        RangeCase{"parSimulationValueLevel", {{"parDistanceUnit", 44}, {"parAbsMaxMessDist", 20}}, -2000 / 304.8, 20},
        RangeCase{"parSimulationValueLevel", {{"parDistanceUnit", 45}, {"parAbsMaxMessDist", 20}}, -2000 * 0.001, 20},
        RangeCase{"parSimulationValueLevel", {{"parDistanceUnit", 47}, {"parAbsMaxMessDist", 20}}, -2000 / 25.4, 20},
        RangeCase{"parSimulationValueLevel", {{"parDistanceUnit", 49}, {"parAbsMaxMessDist", 20}}, -2000, 20},
        RangeCase{"parAntennaExtensionLength", {{"parDistanceUnit", 44}}, 0, 5000 / 304.8},
        RangeCase{"parAntennaExtensionLength", {{"parDistanceUnit", 45}}, 0, 5000 * 0.001},
        RangeCase{"parAntennaExtensionLength", {{"parDistanceUnit", 47}}, 0, 5000 / 25.4},
        RangeCase{"parAntennaExtensionLength", {{"parDistanceUnit", 49}}, 0, 5000},
        // The device's measuring range and edit range as maxima.
        RangeCase{"parOffsetOfMeasuredDist", {{"parAbsMaxMessDist", 20}}, -20, 20},
        RangeCase{"parOffsetOfMeasuredDist", {{"parAbsMaxMessDist", 65.6}}, -65.6, 65.6},
        RangeCase{"parEmptyCalibration", {{"parAbsMaxMessDist", 30.5}}, 0, 30.5},
        RangeCase{"parFullCalibration", {{"parAbsMaxMessDist", 30}}, 0, 30},
        RangeCase{"parInputLevelManual", {{"parAbsMaxMessDist", 12}}, 0, 12},
        RangeCase{"parCylinderVessel", {{"parAbsMaxMessDist", 7.5}}, 0, 7.5},
        RangeCase{"parLevelWithinSafetyDist", {{"parEditRangeMaxSampleDist", 12.5}}, 0, 12.5},
        RangeCase{"parSuppressionDistance", {{"parEditRangeMaxSampleDist", 40}}, 0, 40},
        RangeCase{"parBlockingDistance", {{"parEditRangeMaxSampleDist", 3.25}}, 0, 3.25}));

// The limit 99999 is scaled only for some units: 45 gives 99.999, 44 about 328.08 and 47 about
// 3936.97. Codes 41 and 57 keep 99999, and so does 49, whose factor is 1. The factors are those
// used for distances, but here parCustomerUnit picks them.
INSTANTIATE_TEST_SUITE_P(
    CustomerUnits, DeviceParameterRange,
    ::testing::Values(RangeCase{"parInputVolume", {{"parCustomerUnit", 45}}, -99.999, 99.999},
                      RangeCase{"parInputVolume", {{"parCustomerUnit", 44}}, -99999 / 304.8, 99999 / 304.8},
                      RangeCase{"parInputVolume", {{"parCustomerUnit", 47}}, -99999 / 25.4, 99999 / 25.4},
                      RangeCase{"parInputVolume", {{"parCustomerUnit", 41}}, -99999, 99999},
                      RangeCase{"parInputVolume", {{"parCustomerUnit", 57}}, -99999, 99999},
                      RangeCase{"parMaxVolume", {{"parCustomerUnit", 45}}, -99.999, 99.999},
                      RangeCase{"parSimulationValueVolume", {{"parCustomerUnit", 44}}, -99999 / 304.8, 99999 / 304.8},
                      RangeCase{"par4mAValue", {{"parCustomerUnit", 47}}, -99999 / 25.4, 99999 / 25.4},
                      RangeCase{"par20mAValue", {{"parCustomerUnit", 49}}, -99999, 99999}));

// The upper limit of parOperationCode depends on its own current value: 48203 for 0 and 48203, but
// 48205 while 48204 or 48205 is in force, since otherwise the current value would lie outside its
// own range. The wire type moves only the lower limit of parOutputAtError, to 2.4 for type 1; type
// 2 is back at 3.6. Rows with empty braces set no value because their limits are constants.
INSTANTIATE_TEST_SUITE_P(SelectedLimits, DeviceParameterRange,
                         ::testing::Values(RangeCase{"parOutputAtError", {{"parWireType", 0}}, 3.6, 22},
                                           RangeCase{"parOutputAtError", {{"parWireType", 1}}, 2.4, 22},
                                           RangeCase{"parOutputAtError", {{"parWireType", 2}}, 3.6, 22},
                                           RangeCase{"parOperationCode", {{"parOperationCode", 48204}}, 0, 48205},
                                           RangeCase{"parOperationCode", {{"parOperationCode", 48205}}, 0, 48205},
                                           RangeCase{"parOperationCode", {{"parOperationCode", 48203}}, 0, 48203},
                                           RangeCase{"parOperationCode", {{"parOperationCode", 0}}, 0, 48203},
                                           RangeCase{"parFixedCurrentValue", {}, 3.8, 20.5},
                                           RangeCase{"parSimulationValueCurrent", {}, 3.6, 22},
                                           RangeCase{"parDelayTimeOnLostEcho", {}, 0, 4000},
                                           RangeCase{"parTableNumber", {}, 1, 32}, RangeCase{"parPreambles", {}, 4, 20},
                                           RangeCase{"parBackToHome", {}, 3, 9999},
                                           RangeCase{"parReset", {}, 0, 65535}));

// The text has to go with the scaled limits: units 44 and 47 give inches here and limits divided
// by 25.4 in the range rows. Changing one without the other would show a diameter with a unit that
// does not fit its range. Value 0 falls back to millimetres in both.
TEST(DeviceParameterUnits, SmallLengthUnitFollowsTheDistanceUnit) {
    const std::pair<int, const char*> cases[] = {{44, "inch"}, {45, "mm"}, {47, "inch"}, {49, "mm"}, {0, "mm"}};
    for (const auto& [unit, text] : cases) {
        HostWithValues host({{"parDistanceUnit", unit}});
        EXPECT_EQ(host.Compute("parTubeDiameter")->unit, text) << unit;
    }
}

// Fixed texts carry language tags even where one wording serves all: parRampInPercentPerMin
// repeats it for six languages. The whole string is compared, so the order of the tags matters
// too.
TEST(DeviceParameterUnits, FixedUnitsAndRelationUnits) {
    HostWithValues host;
    EXPECT_EQ(host.Compute("parOutputAtError")->unit, "|en|mA");
    EXPECT_EQ(host.Compute("parEchoQuality")->unit, "|en|dB");
    EXPECT_EQ(host.Compute("parOutputDamping")->unit, "|en|s");
    EXPECT_EQ(host.Compute("parRampInPercentPerMin")->unit, "|en|%/min|de|%/min|fr|%/min|es|%/min|it|%/min|nl|%/min");
    // Values in the distance or customer unit get theirs from a unit relation.
    for (const char* name : {"parMeasuredValue", "parEmptyCalibration", "parInputVolume", "par4mAValue"}) {
        // An unset unit, not a blank text, is what marks these parameters; a fixed text would stay
        // the same when the distance or customer unit changes.
        EXPECT_FALSE(host.Compute(name)->unit.has_value()) << name;
    }
}

// Only the display format follows parNoOfDecimals. Values 0 to 3 give that many decimals in a
// field of width 9, and 7, which is beyond them, ends at three decimals too. The edit format is
// the same for every choice.
TEST(DeviceParameterFormats, MeasuredValueShowsTheChosenDecimals) {
    const std::pair<int, const char*> cases[] = {{0, "9.0f"}, {1, "9.1f"}, {2, "9.2f"}, {3, "9.3f"}, {7, "9.3f"}};
    for (const auto& [decimals, format] : cases) {
        HostWithValues host({{"parNoOfDecimals", decimals}});
        const auto& type = TypeOf(*host.Compute("parMeasuredValue"));
        EXPECT_EQ(type.displayFormat, format) << decimals;
        EXPECT_EQ(type.editFormat, "%G") << decimals;
    }
}

// Unlike parMeasuredValue, these parameters use one format for both showing and editing.
// parOperationCode_DIAGNOSTIC is listed with %G although parOperationCode has 5.1u, so the
// suffixed variable does not take over the format of the plain one.
TEST(DeviceParameterFormats, OwnFormats) {
    HostWithValues host;
    const std::tuple<const char*, const char*> cases[] = {
        {"parOperationCode", "5.1u"},  {"parEmptyCalibration", "9.3f"},
        {"parOutputAtError", "4.2f"},  {"parCommAddress", "2i"},
        {"parCylinderVessel", "8.3f"}, {"parMeasuredDistance", "6.3f"},
        {"parBackToHome", "4i"},       {"parInputVolume", "10.3f"},
        {"parEchoQuality", "3.1u"},    {"parOperationCode_DIAGNOSTIC", "%G"},
        {"INSERT_LANGUAGES", "%G"}};
    for (const auto& [name, format] : cases) {
        const auto& type = TypeOf(*host.Compute(name));
        EXPECT_EQ(type.displayFormat, format) << name;
        EXPECT_EQ(type.editFormat, format) << name;
    }
}

TEST(DeviceParameterEnumerations, LinearisationOffersClearTableOnlyOnline) {
    for (const int online : {0, 1}) {
        HostWithValues host({{"IsOnline", online}});
        const auto& type = TypeOf(*host.Compute("parLinearisation"));
        std::vector<std::int32_t> expected = {0, 245, 241, 242, 4};
        // Value 243 goes at the end, so the offline list is the online one without its last entry.
        // It is smaller than 245, so the largest value stays the same in both states.
        if (online == 1) expected.push_back(243);
        EXPECT_EQ(EnumValues(type), expected) << "IsOnline " << online;
        EXPECT_EQ(type.maxEnumValue, 245);
    }
}

// The largest value is found by size and not by position or count: in parTankShape it is the
// second of six entries, in parDistanceUnit the third of four. Sorting the entries would break the
// order expected here.
TEST(DeviceParameterEnumerations, EntriesInTheirOrderWithTheLargestValue) {
    HostWithValues host;
    const std::tuple<const char*, std::vector<std::int32_t>, std::int32_t> cases[] = {
        {"parTankShape", {0, 245, 2, 3, 4, 5}, 245},  {"parDistanceUnit", {45, 44, 49, 47}, 49},
        {"parOutputOnAlarm", {1, 0, 239, 253}, 253},  {"parReactionLostEcho", {0, 239, 2}, 239},
        {"parCheckDistance", {0, 1, 2, 3, 241}, 241}, {"parLanguage", {0, 1, 2, 3, 4, 5, 6}, 6},
        {"parOperationMode_DIAGNOSTIC", {0, 1}, 1},
    };
    for (const auto& [name, values, largest] : cases) {
        const auto& type = TypeOf(*host.Compute(name));
        EXPECT_EQ(EnumValues(type), values) << name;
        EXPECT_EQ(type.maxEnumValue, largest) << name;
    }
}

// Both error parameters are held to the same expectations. Their codes are sparse, 35 entries
// reaching up to 681, so single entries are looked up by value with EnumEntryOf and not by index.
TEST(DeviceParameterEnumerations, ErrorMessages) {
    HostWithValues host;
    for (const char* name : {"parActualError", "parLastError"}) {
        const auto& type = TypeOf(*host.Compute(name));
        // Asserts rather than expects, so a list of the wrong length ends the test before single
        // entries are looked up; parLastError is then not checked if parActualError fails.
        ASSERT_EQ(type.enums.size(), 35u) << name;
        EXPECT_EQ(type.maxEnumValue, 681) << name;
        EXPECT_EQ(type.size, 2) << name;
        EXPECT_EQ(EnumEntryOf(type, 0).description, "");
        // Called with position 0, rfind can match only at the beginning, which makes it a prefix
        // test. The prefix ends after the German message code, so the wording from there on is not
        // fixed by this test.
        EXPECT_EQ(EnumEntryOf(type, 103).description.rfind("|en|W103 initialising - please wait |de|W103 ", 0), 0u);
        EXPECT_EQ(
            EnumEntryOf(type, 611).description.rfind("|en|W611 less than 2 linearisation points for channel 1|de|", 0),
            0u);
    }
}

// The 31 codes are compared in the order they are offered, which follows no numeric rule, so
// sorting or regrouping them breaks the test. Codes 45, 44, 49 and 47 are the ones parDistanceUnit
// offers too, in the same order, and the first, second and fourth of them scale limits in the
// range rows above.
TEST(DeviceParameterEnumerations, CustomerUnits) {
    HostWithValues host;
    const auto& type = TypeOf(*host.Compute("parCustomerUnit"));
    const std::vector<std::int32_t> codes = {57, 41, 236, 43,  244, 245, 112, 40, 42, 61, 62,  63, 64,  45, 44, 49,
                                             47, 24, 17,  138, 28,  131, 19,  26, 22, 16, 136, 23, 137, 18, 30};
    EXPECT_EQ(EnumValues(type), codes);
    EXPECT_EQ(type.maxEnumValue, 245);
    EXPECT_EQ(EnumEntryOf(type, 41).description, "|en|l");
    // The superscript lies outside ASCII, so this comparison also depends on the text encoding in
    // which the file is compiled.
    EXPECT_EQ(EnumEntryOf(type, 43).description, "|en|m³");
    EXPECT_EQ(EnumEntryOf(type, 23).description, "|en|mgal/d|de|mill gal/d|fr|mill gal/d|it|mill gal/d");
}

TEST(DeviceParameterTexts, QuotedTextsAreExact) {
    HostWithValues host;
    EXPECT_EQ(host.Compute("parTankShape")->label,
              "|en|tank shape|de|Tankgeometrie|fr|Forme réservoir|es|Tankgeometrie|it|Forma serbatoio|nl|Tankvorm");
    EXPECT_EQ(host.Compute("parMeasuredValue")->label,
              "|en|measured value|de|Messwert|fr|Valeur de mesure|es|Messwert|it|Valore di misura|nl|gemeten waarde");
    // Has ja and zh in place of the six tags of the labels above, so code that picks a language
    // cannot count on an en text being there.
    EXPECT_EQ(host.Compute("INSERT_LANGUAGES")->label, "|ja|Dummy|zh|dummy");
    EXPECT_EQ(host.Compute("dummy_menu")->label, "");
    // No label is set at all here, so a reader of the field has to ask has_value before using it.
    EXPECT_FALSE(host.Compute("parOperationMode_DIAGNOSTIC")->label.has_value());
    const auto& threshold = TypeOf(*host.Compute("parThresholdMainValue"));
    EXPECT_EQ(EnumEntryOf(threshold, 0).description, "|en|off|de|aus|fr|Inactif|es|desconectado|it|disattivato|nl|uit");
    EXPECT_EQ(EnumEntryOf(threshold, 1).description, "|en|on|de|an|fr|Actif|es|conectado|it|attivato|nl|aan");
}

// Only the opening of each help text is compared, up to the German tag, so later translations are
// not fixed here. Help is optional: the first two parameters must have one and parTankShape must
// have none.
TEST(DeviceParameterTexts, HelpOnlyWhereTheDeviceHasOne) {
    HostWithValues host;
    EXPECT_EQ(host.Compute("parFullCalibration")->help->rfind("|en|span|de|", 0), 0u);
    EXPECT_EQ(host.Compute("parAntennaExtensionLength")->help->rfind("|en|length QDA10 - for KVT230 only|de|", 0), 0u);
    EXPECT_FALSE(host.Compute("parTankShape")->help.has_value());
}

// Names are compared as ordered lists, so swapping two actions of one event fails. After an edit
// of parDistanceUnit the offline method comes before the post-edit action.
TEST(DeviceParameterActions, ListsInTheirOrder) {
    HostWithValues host;
    const auto unit = host.Compute("parDistanceUnit");
    EXPECT_EQ(ActionNames(unit->preEdit), std::vector<std::string>{"parDistanceUnit_pre_edit"});
    EXPECT_EQ(ActionNames(unit->postEdit),
              (std::vector<std::string>{"method_parDistanceUnit_offline", "parDistanceUnit_post_edit"}));
    // This action is listed after the write and not after the edit, so a unit that was edited but
    // never written does not set it off.
    EXPECT_EQ(ActionNames(unit->postWrite), std::vector<std::string>{"read_MaxDist"});
    // An event without actions has no list at all rather than an empty one, so code that walks
    // these lists has to check for null first.
    EXPECT_EQ(unit->preRead, nullptr);
    EXPECT_EQ(unit->postRead, nullptr);

    const auto customer = host.Compute("parCustomerUnit");
    // The same action is attached after an edit and after a read, so a customer unit entered by
    // the user and one that was read are both followed by it.
    EXPECT_EQ(ActionNames(customer->postEdit), std::vector<std::string>{"m_CustomerUnit_CopyLocalToDevice"});
    EXPECT_EQ(ActionNames(customer->postRead), std::vector<std::string>{"m_CustomerUnit_CopyLocalToDevice"});
    EXPECT_EQ(ActionNames(host.Compute("parOperationCode")->postRead),
              std::vector<std::string>{"sync_parOperationCodeOffP"});
    EXPECT_EQ(ActionNames(host.Compute("parTagNumber")->postEdit),
              std::vector<std::string>{"parTagNumber_post_edit_action"});
    EXPECT_EQ(host.Compute("parTankShape")->postEdit, nullptr);
}

}  // namespace
}  // namespace dd::catalogue_test
