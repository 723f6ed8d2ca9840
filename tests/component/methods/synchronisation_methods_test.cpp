// Edit, read and write actions: pairs kept in step, offline unit
// conversions, derived values and further device reads.

#include "tests/component/methods/method_run_fixture.h"

namespace dd::test {
namespace {

using ::testing::ElementsAreArray;

// Runs edit, read and write methods by name on a fixture that records the calls a method makes,
// and compares that record line by line with an expected list. A test puts values in with Set, Run
// executes one method and yields its recorded lines, and Value shows what a variable holds
// afterwards. Steps builds the expected list in call order, so an extra, missing or swapped call
// fails the comparison. The unit conversions use a second fixture, which sets up the cached unit,
// the new unit and the lengths.
class SynchronisationMethods : public MethodRunTest {};

// The order matters: the metric-to-imperial test walks this table to build its expected record, so
// the entries must stand in the order in which parDistanceUnit_post_edit converts them. A length
// added to the method needs an entry at the same place here.
constexpr const char* kLengths[] = {
    "parFilterBreite",
    "parTubeDiameter",
    "parUnfilteredDistance",
    "parHystereseWidth",
    "parEchoLostRampUp",
    "parEchoLostRampDown",
    "parUnfilteredDistanceRaw",
    "parFefDistanceNear",
    "parFefDistanceFar",
    "parMinLevelBottomDet",
    "parLevelSpeed",
    "parZeroDistance",
    "parInactiveLength",
    "parTotalLength",
    "parPositionOfReferencePulse",
    "parMaxDeltaPlausibilityFu",
    "parUpperAreaPlausibilityFu",
};

// None of these methods reads a value first, so a Get line in the record would fail the
// comparison. The two parOperationCodeOffP cases make the same status calls and differ in the
// direction of the copy.
TEST_F(SynchronisationMethods, CopiesWithoutConditionsAssignAndSave) {
    struct Case {
        const char* method;
        Steps steps;
    };
    const Case cases[] = {
        {"setIsOnline", Steps().Do("AssignInt", "IsOnline", 1).Save()},
        {"address_post_edit_action", Steps().Do("AssignVariable", "parCommAddress", "polling_address").Save()},
        {"parDistanceUnit_pre_edit", Steps().Do("AssignVariable", "parDistanceUnit_cache", "parDistanceUnit").Save()},
        {"sync_parOperationCodeOffP", Steps()
                                          .Do("SetDeviceStatusAction", 255, 0)
                                          .Do("SetXmtrResponseCodesAction", 0)
                                          .Do("AssignVariable", "parOperationCodeOffP", "parOperationCode")
                                          .Save()},
        {"post_edit_parOperationCodeOffP", Steps()
                                               .Do("SetDeviceStatusAction", 255, 0)
                                               .Do("SetXmtrResponseCodesAction", 0)
                                               .Do("AssignVariable", "parOperationCode", "parOperationCodeOffP")
                                               .Save()},
    };
    for (const auto& c : cases) EXPECT_THAT(Run(c.method), ElementsAreArray(c.steps.lines)) << c.method;
}

// The two variables copy to each other, guarded by IsOnline. Online the record holds the one read
// of the flag, with no copy and no save. The starting texts differ, so a copy in the wrong
// direction shows in the values.
TEST_F(SynchronisationMethods, TagAndTagNumberFollowEachOtherOnlyOffline) {
    Set("tag", "TANK 7");
    Set("parTagNumber", "OLD");
    Set("IsOnline", 1);
    EXPECT_THAT(Run("tag_post_edit_action"), ElementsAreArray(Steps().Get("GetInt", "IsOnline", 1).lines));
    EXPECT_EQ(Value("parTagNumber"), Variant("OLD"));

    Set("IsOnline", 0);
    EXPECT_THAT(Run("tag_post_edit_action"),
                ElementsAreArray(
                    Steps().Get("GetInt", "IsOnline", 0).Do("AssignVariable", "parTagNumber", "tag").Save().lines));
    EXPECT_EQ(Value("parTagNumber"), Variant("TANK 7"));

    Set("parTagNumber", "LT-01");
    EXPECT_THAT(Run("parTagNumber_post_edit_action"),
                ElementsAreArray(
                    Steps().Get("GetInt", "IsOnline", 0).Do("AssignVariable", "tag", "parTagNumber").Save().lines));
    EXPECT_EQ(Value("tag"), Variant("LT-01"));

    Set("IsOnline", 1);
    Run("parTagNumber_post_edit_action");
    EXPECT_EQ(Count("AssignVariable"), 0);
}

// The damping starts at 99, which is in no row of the table, so the rows that expect 0 still prove
// that the method wrote something.
TEST_F(SynchronisationMethods, ProcessConditionSetsTheOutputDamping) {
    const std::pair<int, double> cases[] = {{0, 3}, {1, 10}, {2, 5}, {3, 5}, {4, 0}, {5, 0}};
    for (const auto& [condition, damping] : cases) {
        Set("parProcessCondition", condition);
        Set("parOutputDamping", 99);
        EXPECT_THAT(Run("syncParProcessConditionToParOutputDamping"),
                    ElementsAreArray(Steps()
                                         .Get("GetLong", "parProcessCondition", condition)
                                         .Do("AssignFloat", "parOutputDamping", damping)
                                         .Save()
                                         .lines))
            << "condition " << condition;
        EXPECT_EQ(Value("parOutputDamping"), Variant(damping));
    }
}

// 6 lies one past the last known condition. The method skips the assignment, leaving 99 in place,
// but still reaches its save.
TEST_F(SynchronisationMethods, UnknownProcessConditionAssignsNothingButSaves) {
    Set("parProcessCondition", 6);
    Set("parOutputDamping", 99);
    EXPECT_THAT(Run("syncParProcessConditionToParOutputDamping"),
                ElementsAreArray(Steps().Get("GetLong", "parProcessCondition", 6).Save().lines));
    EXPECT_EQ(Value("parOutputDamping"), Variant(99));
}

class DistanceUnitChange : public MethodRunTest {
protected:
    // Sets the state after an offline edit: the cache still holds the old unit and parDistanceUnit
    // the new one. The lengths are 254 because 254 / 25.4 gives a round 10; a test that needs
    // another start overrides it after this call.
    void Offline(int oldUnit, int newUnit) {
        Set("IsOnline", 0);
        Set("parDistanceUnit_cache", oldUnit);
        Set("parDistanceUnit", newUnit);
        for (const char* length : kLengths) Set(length, 254);
    }
};

TEST_F(DistanceUnitChange, MetricToImperialDividesEveryLengthBy25Point4) {
    Offline(45, 44);
    Steps s;
    // The online flag and both units are read before anything is converted. Then a length is read
    // and written back before the next one is read, 254.0 / 25.4 = 10.0.
    s.Get("GetInt", "IsOnline", 0).Get("GetInt", "parDistanceUnit_cache", 45).Get("GetInt", "parDistanceUnit", 44);
    for (const char* length : kLengths) s.Get("GetFloat", length, 254.0).Do("AssignFloat", length, 10.0);
    s.Do("AssignVariable", "parDistanceUnit_cache", "parDistanceUnit").Save();

    EXPECT_THAT(Run("parDistanceUnit_post_edit"), ElementsAreArray(s.lines));
    EXPECT_EQ(Value("parTubeDiameter"), Variant(10.0));
    EXPECT_EQ(Value("parDistanceUnit_cache"), Variant(44));
}

TEST_F(DistanceUnitChange, ImperialToMetricMultipliesBy25Point4) {
    Offline(47, 49);
    for (const char* length : kLengths) Set(length, 10);
    Run("parDistanceUnit_post_edit");
    for (const char* length : kLengths) EXPECT_EQ(Value(length), Variant(254.0)) << length;
    EXPECT_EQ(Value("parDistanceUnit_cache"), Variant(49));
}

TEST_F(DistanceUnitChange, AChangeWithinOneSystemConvertsNothingButUpdatesTheCache) {
    // 45 and 49 form one system, 44 and 47 the other. 45 to 45 is an edit without a change, and 57
    // belongs to neither pair, so going from it to 44 converts nothing. The braces after the first
    // element take their type from its std::pair.
    for (const auto& [from, to] : {std::pair{45, 49}, {49, 45}, {44, 47}, {47, 44}, {45, 45}, {57, 44}}) {
        Offline(from, to);
        Steps s;
        s.Get("GetInt", "IsOnline", 0)
            .Get("GetInt", "parDistanceUnit_cache", from)
            .Get("GetInt", "parDistanceUnit", to)
            .Do("AssignVariable", "parDistanceUnit_cache", "parDistanceUnit")
            .Save();
        EXPECT_THAT(Run("parDistanceUnit_post_edit"), ElementsAreArray(s.lines)) << from << " to " << to;
        EXPECT_EQ(Value("parTubeDiameter"), Variant(254));
        EXPECT_EQ(Value("parDistanceUnit_cache"), Variant(to));
    }
}

TEST_F(DistanceUnitChange, OnlineChangesNothingNotEvenTheCache) {
    Offline(45, 44);
    Set("IsOnline", 1);
    Steps s;
    // Both units are read even online, so the flag takes effect after the three reads; no
    // conversion, cache update or save follows.
    s.Get("GetInt", "IsOnline", 1).Get("GetInt", "parDistanceUnit_cache", 45).Get("GetInt", "parDistanceUnit", 44);
    EXPECT_THAT(Run("parDistanceUnit_post_edit"), ElementsAreArray(s.lines));
    EXPECT_EQ(Value("parTubeDiameter"), Variant(254));
    EXPECT_EQ(Value("parDistanceUnit_cache"), Variant(45));
}

TEST_F(DistanceUnitChange, TheEditActionsInTheirOrderFollowTheCustomerUnitAndConvert) {
    // pre-edit with the old unit, the user's edit, then both post-edit actions.
    Set("IsOnline", 0);
    Set("parLevelUllageMode", 1);
    Set("parDistanceUnit", 45);
    Set("parTubeDiameter", 254);
    // Puts 45 in the cache before the edit overwrites it; without this step the cache would not
    // hold the old unit that the conversion depends on.
    Run("parDistanceUnit_pre_edit");
    Set("parDistanceUnit", 47);
    // Copies the new unit to parCustomerUnit because the mode is 1 and IsOnline is 0. It leaves
    // the cache alone, so the conversion below still sees a change from 45 to 47.
    Run("method_parDistanceUnit_offline");
    EXPECT_EQ(Value("parCustomerUnit"), Variant(47));
    Run("parDistanceUnit_post_edit");
    EXPECT_EQ(Value("parTubeDiameter"), Variant(10.0));
    EXPECT_EQ(Value("parDistanceUnit_cache"), Variant(47));
}

TEST_F(SynchronisationMethods, CustomerUnitFollowsTheDistanceUnitOnlyOfflineInDistanceModes) {
    struct Case {
        int online;
        int mode;
        bool copies;
    };
    // Modes 1 and 3 copy, 0 and 2 do not. The online case uses mode 1, so that the flag alone can
    // stop the copy.
    for (const auto& c :
         {Case{0, 1, true}, Case{0, 3, true}, Case{0, 0, false}, Case{0, 2, false}, Case{1, 1, false}}) {
        Set("IsOnline", c.online);
        Set("parLevelUllageMode", c.mode);
        Set("parDistanceUnit", 44);
        Set("parCustomerUnit", 57);
        Steps s;
        s.Get("GetInt", "IsOnline", c.online);
        // Online the method stops after its first read and does not look at the mode.
        if (c.online == 0) s.Get("GetInt", "parLevelUllageMode", c.mode);
        if (c.copies) s.Do("AssignVariable", "parCustomerUnit", "parDistanceUnit").Save();
        EXPECT_THAT(Run("method_parDistanceUnit_offline"), ElementsAreArray(s.lines))
            << "online " << c.online << " mode " << c.mode;
        EXPECT_EQ(Value("parCustomerUnit"), Variant(c.copies ? 44 : 57));
    }
}

TEST_F(SynchronisationMethods, LevelUllageModeOfflineResetsLinearisationAndSetsTheCustomerUnit) {
    // Modes 0 and 2 give the fixed unit 57, modes 1 and 3 the distance unit. The results
    // alternate, so from the second pass on a method that wrote nothing would be caught by the
    // value left from the pass before.
    for (const auto& [mode, unit] : {std::pair{0, 57}, {1, 45}, {2, 57}, {3, 45}}) {
        Set("IsOnline", 0);
        Set("parLevelUllageMode", mode);
        Set("parDistanceUnit", 45);
        Set("parLinearisation", 4);
        Steps s;
        // The reset of parLinearisation comes before the mode is read, so it applies to the four
        // modes alike.
        s.Get("GetInt", "IsOnline", 0).Do("AssignInt", "parLinearisation", 0).Get("GetInt", "parLevelUllageMode", mode);
        if (unit == 57) {
            s.Do("AssignLong", "parCustomerUnit", 57);
        } else {
            s.Do("AssignVariable", "parCustomerUnit", "parDistanceUnit");
        }
        s.Save();
        EXPECT_THAT(Run("post_edit_parLevelUllageMode_offline"), ElementsAreArray(s.lines)) << "mode " << mode;
        EXPECT_EQ(Value("parCustomerUnit"), Variant(unit));
        EXPECT_EQ(Value("parLinearisation"), Variant(0));
    }
    Set("IsOnline", 1);
    Set("parLinearisation", 4);
    EXPECT_THAT(Run("post_edit_parLevelUllageMode_offline"),
                ElementsAreArray(Steps().Get("GetInt", "IsOnline", 1).lines));
    EXPECT_EQ(Value("parLinearisation"), Variant(4));
}

TEST_F(SynchronisationMethods, SpecialMaximumDistanceIsInMillimetresOrInches) {
    // With 45 the 20.0 is multiplied by 1000 to 20000.0, with 44 by 12 to 240.0; with 49 and 47
    // the number passes through unchanged. The result goes to parAbsMaxMessDist_special, not back
    // to the source.
    for (const auto& [unit, special] : {std::pair{45, 20000.0}, {49, 20.0}, {44, 240.0}, {47, 20.0}}) {
        Set("parDistanceUnit", unit);
        Set("parAbsMaxMessDist", 20.0);
        EXPECT_THAT(Run("parAbsMaxMessDist_special_recalc"),
                    ElementsAreArray(Steps()
                                         .Get("GetInt", "parDistanceUnit", unit)
                                         .Get("GetFloat", "parAbsMaxMessDist", 20.0)
                                         .Do("AssignFloat", "parAbsMaxMessDist_special", special)
                                         .Save()
                                         .lines))
            << "unit " << unit;
    }
    // A unit outside the four skips even the read of parAbsMaxMessDist, but the save still runs.
    Set("parDistanceUnit", 57);
    EXPECT_THAT(Run("parAbsMaxMessDist_special_recalc"),
                ElementsAreArray(Steps().Get("GetInt", "parDistanceUnit", 57).Save().lines));
}

// During a download the read of DownloadActive is the whole run. Otherwise variable_array_index
// must be 85 before command 174 goes out, because that command picks its parameter through the
// index.
TEST_F(SynchronisationMethods, ReadMaxDistReadsFromTheDeviceOnlyOutsideADownload) {
    Set("DownloadActive", 1);
    EXPECT_THAT(Run("read_MaxDist"), ElementsAreArray(Steps().Get("GetInt", "DownloadActive", 1).lines));

    Set("DownloadActive", 0);
    EXPECT_THAT(Run("read_MaxDist"), ElementsAreArray(Steps()
                                                          .Get("GetInt", "DownloadActive", 0)
                                                          .Do("AssignLong", "variable_array_index", 85)
                                                          .SendTrans(174, 1)
                                                          .lines));
}

// Uses the same order of index first, then send, here with index 2 and SendCommand. A value of 0
// ends the method after its read.
TEST_F(SynchronisationMethods, StartMappingRecordReadsTheActualErrorWhenSet) {
    Set("parStartMappingRecord", 0);
    EXPECT_THAT(Run("post_read_parStartMappingRecord"),
                ElementsAreArray(Steps().Get("GetInt", "parStartMappingRecord", 0).lines));

    Set("parStartMappingRecord", 1);
    EXPECT_THAT(Run("post_read_parStartMappingRecord"), ElementsAreArray(Steps()
                                                                             .Get("GetInt", "parStartMappingRecord", 1)
                                                                             .Do("AssignInt", "variable_array_index", 2)
                                                                             .SendCommand(174)
                                                                             .lines));
}

// The steps before the aborted send stay in the record, and AbortMethods with an empty list closes
// it. DownloadActive is not set here, so the expected read of 0 relies on its starting value.
TEST_F(SynchronisationMethods, AnAbortedReadEndsTheMethodWithNothingToRun) {
    AbortAtSend(1);
    EXPECT_THAT(Run("read_MaxDist"), ElementsAreArray(Steps()
                                                          .Get("GetInt", "DownloadActive", 0)
                                                          .Do("AssignLong", "variable_array_index", 85)
                                                          .SendTrans(174, 1, true)
                                                          .AbortMethods({})
                                                          .lines));
}

}  // namespace
}  // namespace dd::test
