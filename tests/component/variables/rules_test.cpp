// Validity, unit, range, display-format and enumeration rules: their
// outcomes over the values they read.

#include "component/variables/rules.h"

#include <cmath>
#include <functional>

#include "tests/component/variables/variables_fixture.h"

namespace dd {
namespace {

using testing::VariablesTest;

// ---- validity ----

struct ValidityCase {
    // Handed straight to EvaluateValidity, so one test body serves all the rules.
    ValidityRule rule;
    const char* variable;
    // A variant and not an integer, so that rows can also hold text, a real number or no value.
    Variant value;
    bool valid;
    // GoogleTest finds this friend by argument-dependent lookup and uses it to print the
    // parameter. Without it, a failing case would be shown as raw bytes.
    friend void PrintTo(const ValidityCase& c, std::ostream* os) {
        *os << "rule " << static_cast<int>(c.rule) << " " << c.variable << "=" << host::TraceText(c.value);
    }
};

// VariablesTest is already a GoogleTest fixture, so only the parameter interface is added.
// Deriving from TestWithParam as well would bring in a second Test base.
class ValidityRules : public VariablesTest, public ::testing::WithParamInterface<ValidityCase> {};

TEST_P(ValidityRules, FollowTheValueTheyRead) {
    const auto& c = GetParam();
    // Only the variable named in the row is set. Whatever else a rule reads keeps the state the
    // fixture gave it.
    host.values().Set(c.variable, c.value);
    EXPECT_EQ(EvaluateValidity(Context(), c.rule), c.valid);
}

// Related rules differ in single values: for parLinearisation, 4 counts as TableSelected but not
// as TableEntry, and 0 as ScaledLinearisation but not as HorizontalCylinder. MappingAllowed works
// the other way round, since 2 and 3 forbid it and anything else tested, even text, allows it. The
// last three rows fix how values are compared: the text "1" and the real 1.0 both match the
// integer 1, while an empty variant does not.
INSTANTIATE_TEST_SUITE_P(
    Table, ValidityRules,
    ::testing::Values(ValidityCase{ValidityRule::ServiceView, "parOperationCode", 568, true},
                      ValidityCase{ValidityRule::ServiceView, "parOperationCode", 412, false},
                      ValidityCase{ValidityRule::ServiceView, "PrintActivate", 1, true},
                      ValidityCase{ValidityRule::TubeShape, "parTankShape", 3, true},
                      ValidityCase{ValidityRule::TubeShape, "parTankShape", 2, true},
                      ValidityCase{ValidityRule::TubeShape, "parTankShape", 245, false},
                      ValidityCase{ValidityRule::DecimalDisplay, "parFormatDisplay_ft", 0, true},
                      ValidityCase{ValidityRule::DecimalDisplay, "parFormatDisplay_ft", 1, false},
                      ValidityCase{ValidityRule::UserAlarmCurrent, "parOutputOnAlarm", 253, true},
                      ValidityCase{ValidityRule::UserAlarmCurrent, "parOutputOnAlarm", 0, false},
                      ValidityCase{ValidityRule::EchoLossRamp, "parReactionLostEcho", 2, true},
                      ValidityCase{ValidityRule::EchoLossRamp, "parReactionLostEcho", 1, false},
                      ValidityCase{ValidityRule::TableSelected, "parLinearisation", 241, true},
                      ValidityCase{ValidityRule::TableSelected, "parLinearisation", 242, true},
                      ValidityCase{ValidityRule::TableSelected, "parLinearisation", 4, true},
                      ValidityCase{ValidityRule::TableSelected, "parLinearisation", 245, false},
                      ValidityCase{ValidityRule::SemiAutomaticTable, "parLinearisation", 242, true},
                      ValidityCase{ValidityRule::SemiAutomaticTable, "parLinearisation", 241, false},
                      ValidityCase{ValidityRule::ManualTable, "parLinearisation", 241, true},
                      ValidityCase{ValidityRule::ManualTable, "parLinearisation", 242, false},
                      ValidityCase{ValidityRule::TableEntry, "parLinearisation", 242, true},
                      ValidityCase{ValidityRule::TableEntry, "parLinearisation", 4, false},
                      ValidityCase{ValidityRule::ScaledLinearisation, "parLinearisation", 245, true},
                      ValidityCase{ValidityRule::ScaledLinearisation, "parLinearisation", 0, true},
                      ValidityCase{ValidityRule::ScaledLinearisation, "parLinearisation", 243, false},
                      ValidityCase{ValidityRule::HorizontalCylinder, "parLinearisation", 245, true},
                      ValidityCase{ValidityRule::HorizontalCylinder, "parLinearisation", 0, false},
                      ValidityCase{ValidityRule::MappingAllowed, "parCheckDistance", 3, false},
                      ValidityCase{ValidityRule::MappingAllowed, "parCheckDistance", 2, false},
                      ValidityCase{ValidityRule::MappingAllowed, "parCheckDistance", 1, true},
                      ValidityCase{ValidityRule::MappingAllowed, "parCheckDistance", "text", true},
                      ValidityCase{ValidityRule::FixedCurrent, "parCurrentOutputMode", 2, true},
                      ValidityCase{ValidityRule::FixedCurrent, "parCurrentOutputMode", 1, false},
                      ValidityCase{ValidityRule::CurrentTurnDown, "parCurrentOutputMode", 1, true},
                      ValidityCase{ValidityRule::CurrentTurnDown, "parCurrentOutputMode", 2, false},
                      ValidityCase{ValidityRule::SimulateLevel, "parSimulation", 1, true},
                      ValidityCase{ValidityRule::SimulateLevel, "parSimulation", 2, false},
                      ValidityCase{ValidityRule::SimulateVolume, "parSimulation", 2, true},
                      ValidityCase{ValidityRule::SimulateVolume, "parSimulation", 3, false},
                      ValidityCase{ValidityRule::SimulateCurrent, "parSimulation", 3, true},
                      ValidityCase{ValidityRule::SimulateCurrent, "parSimulation", 0, false},
                      ValidityCase{ValidityRule::CustomerUnitTable, "parLevelUllageMode", 2, true},
                      ValidityCase{ValidityRule::CustomerUnitTable, "parLevelUllageMode", 1, false},
                      ValidityCase{ValidityRule::Always, "parSimulation", 0, true},
                      ValidityCase{ValidityRule::Never, "parSimulation", 0, false},
                      ValidityCase{ValidityRule::SimulateLevel, "parSimulation", Variant(), false},
                      ValidityCase{ValidityRule::SimulateLevel, "parSimulation", "1", true},
                      ValidityCase{ValidityRule::SimulateLevel, "parSimulation", 1.0, true}));

// ---- units ----

using UnitRules = VariablesTest;

// Units 44 and 47 select the inch texts. All the others tested fall back to millimetres, including
// the unknown number 41, an empty value and the text "ft", which is not recognised as a name for
// feet.
TEST_F(UnitRules, FollowTheDistanceUnit) {
    struct Case {
        Variant unit;
        const char* smallLength;
        const char* speed;
    };
    for (const auto& c :
         {Case{44, "inch", "in/s"}, Case{45, "mm", "mm/s"}, Case{47, "inch", "in/s"}, Case{49, "mm", "mm/s"},
          Case{41, "mm", "mm/s"}, Case{"ft", "mm", "mm/s"}, Case{Variant(), "mm", "mm/s"}}) {
        // The host is shared by all passes of the loop, so each pass overwrites the unit left by
        // the one before.
        host.values().Set("parDistanceUnit", c.unit);
        EXPECT_EQ(SelectUnit(Context(), UnitRule::SmallLengthUnit), c.smallLength);
        EXPECT_EQ(SelectUnit(Context(), UnitRule::SpeedUnit), c.speed);
    }
}

// The number of lookups shows the order of the tests: 44 needs one, 45 two and 47 three. The unit
// is read again for each test, so keeping it in a local variable would leave the result right but
// fail here.
TEST_F(UnitRules, AChainOfTestsAsksUntilOneMatches) {
    // feet matches the first test, millimetres falls through all three
    for (const auto& [unit, lookups] : {std::pair{44, 1}, std::pair{45, 2}, std::pair{47, 3}, std::pair{49, 3}}) {
        host.values().Set("parDistanceUnit", unit);
        // The selected unit is ignored, because only the calls made inside the lambda matter. The
        // value is set beforehand to stay out of the trace.
        const auto calls = Traced([&] { SelectUnit(Context(), UnitRule::SmallLengthUnit); });
        EXPECT_EQ(Count(calls, "IKernel.GetVariable(\"parDistanceUnit\")"), lookups) << unit;
    }
}

// ---- ranges ----

void ExpectInteger(const Variant& value, long long expected) {
    // A fatal check in a helper returns from the helper only, so the calling test goes on. It
    // keeps AsInteger from being used on a value of another kind.
    ASSERT_TRUE(value.IsInteger()) << "not an integer";
    EXPECT_EQ(value.AsInteger(), expected);
}

// The kind is checked as strictly as the number: an integer 22 fails here even where 22.0 is
// expected.
void ExpectReal(const Variant& value, double expected) {
    ASSERT_TRUE(value.IsReal()) << "not a real";
    EXPECT_DOUBLE_EQ(value.AsReal(), expected);
}

using RangeRules = VariablesTest;

// A constant bound must come back as the kind it was written in, since an integer turned into a
// real would change what is handed to the host.
TEST_F(RangeRules, ConstantsKeepTheirKind) {
    ExpectInteger(EvaluateBound(Context(), Const(Int(-3))), -3);
    ExpectReal(EvaluateBound(Context(), Const(Real(22.5))), 22.5);
}

TEST_F(RangeRules, UnlockRangeOverTheUnlockCodes) {
    for (const int code : {0, 412, 568, 673, 437, 48203, 48204, 48205}) {
        host.values().Set("parOperationCode", code);
        // The switch lies just above 48203: that code gives 48203, while 48204 and 48205 both give
        // 48205.
        ExpectInteger(EvaluateBound(Context(), Rule(BoundRule::UnlockRange)), code > 48203 ? 48205 : 48203);
    }
}

TEST_F(RangeRules, OfflineUnlockRangeFollowsTheOperationMode) {
    // Only mode 1 reaches 48204. Modes 0 and 2 stop at 48203.
    for (const auto& [mode, max] : {std::pair{1, 48204}, std::pair{0, 48203}, std::pair{2, 48203}}) {
        host.values().Set("parOperationMode", mode);
        ExpectInteger(EvaluateBound(Context(), Rule(BoundRule::OfflineUnlockRange)), max);
    }
}

TEST_F(RangeRules, WireTypeAlarmMinimum) {
    // Only wire type 1 lowers the minimum to 2.4. Other values, including text that is no number,
    // keep 3.6 without an error.
    for (const auto& [wire, min] : {std::pair{Variant(0), 3.6}, std::pair{Variant(1), 2.4}, std::pair{Variant(2), 3.6},
                                    std::pair{Variant("x"), 3.6}}) {
        host.values().Set("parWireType", wire);
        ExpectReal(EvaluateBound(Context(), Rule(BoundRule::WireTypeAlarmMin)), min);
    }
}

TEST_F(RangeRules, LengthsGivenInMillimetres) {
    // The expectations are functions because the unit decides the kind of the result as well as
    // its size: an unconverted length stays an integer and a converted one becomes real.
    struct Case {
        int unit;
        std::function<void(const Variant&)> mmOrInch;
        std::function<void(const Variant&)> toDistanceUnit;
    };
    // For unit 44 the two rules part ways: MmOrInch turns 10000 into about 393.7 inches, while
    // MmToDistanceUnit turns 5000 into about 16.4 feet. For unit 45 the first leaves 10000 as it
    // is and the second gives 5 metres. The unknown unit 41 is treated like millimetres in both.
    const Case cases[] = {
        {44, [](const Variant& v) { ExpectReal(v, 10000 / 25.4); },
         [](const Variant& v) { ExpectReal(v, 5000 / 304.8); }},
        {45, [](const Variant& v) { ExpectInteger(v, 10000); }, [](const Variant& v) { ExpectReal(v, 5000 * 0.001); }},
        {47, [](const Variant& v) { ExpectReal(v, 10000 / 25.4); },
         [](const Variant& v) { ExpectReal(v, 5000 / 25.4); }},
        {49, [](const Variant& v) { ExpectInteger(v, 10000); }, [](const Variant& v) { ExpectInteger(v, 5000); }},
        {41, [](const Variant& v) { ExpectInteger(v, 10000); }, [](const Variant& v) { ExpectInteger(v, 5000); }},
    };
    for (const auto& c : cases) {
        // The checks run inside lambdas and helpers, so a failure would not say which unit was
        // active without this note.
        SCOPED_TRACE(c.unit);
        host.values().Set("parDistanceUnit", c.unit);
        c.mmOrInch(EvaluateBound(Context(), Rule(BoundRule::MmOrInch, Int(10000))));
        c.toDistanceUnit(EvaluateBound(Context(), Rule(BoundRule::MmToDistanceUnit, Int(5000))));
    }
    host.values().Set("parDistanceUnit", 44);
    // A length of 1 must become about 0.039, which would be lost if the division were done in
    // integers.
    ExpectReal(EvaluateBound(Context(), Rule(BoundRule::MmOrInch, Int(1))), 1 / 25.4);
    // Negative lengths keep their sign: -2000 becomes about -6.56 feet.
    ExpectReal(EvaluateBound(Context(), Rule(BoundRule::MmToDistanceUnit, Int(-2000))), -2000 / 304.8);
}

TEST_F(RangeRules, CustomerScaledFollowsTheCustomerUnit) {
    struct Case {
        int unit;
        // Multiplies the bound as written in millimetres. The divisors are real numbers, so the
        // factor does not collapse to zero.
        double factor;
    };
    for (const auto& c : {Case{45, 1 / 1000.0}, Case{44, 1 / 304.8}, Case{47, 1 / 25.4}}) {
        host.values().Set("parCustomerUnit", c.unit);
        ExpectReal(EvaluateBound(Context(), Rule(BoundRule::CustomerScaled, Int(-99999))), -99999 * c.factor);
        ExpectReal(EvaluateBound(Context(), Rule(BoundRule::CustomerScaled, Int(99999))), 99999 * c.factor);
    }
    host.values().Set("parCustomerUnit", 45);
    // Checks the result against a plain literal, independent of the factor used above. The small
    // tolerance allows for rounding.
    EXPECT_NEAR(EvaluateBound(Context(), Rule(BoundRule::CustomerScaled, Int(99999))).AsReal(), 99.999, 1e-9);
    host.values().Set("parCustomerUnit", 41);  // litres: the number as written
    // Without a conversion the bound also stays an integer, unlike the scaled ones above.
    ExpectInteger(EvaluateBound(Context(), Rule(BoundRule::CustomerScaled, Int(-99999))), -99999);
}

TEST_F(RangeRules, TableLevelMaximum) {
    struct Case {
        int code;
        int unit;
        double absMax;
        // Checks kind and number together, since feet and inches give real maxima and the other
        // units integer ones.
        std::function<void(const Variant&)> expect;
    };
    // The inner lambda copies n because it is called long after the outer call has ended. A
    // reference would be left dangling.
    const auto integer = [](long long n) { return [n](const Variant& v) { ExpectInteger(v, n); }; };
    const auto real = [](double d) { return [d](const Variant& v) { ExpectReal(v, d); }; };
    // For the codes 568, 673, 437 and 48204 the measuring range chooses between two sizes. In unit
    // 49, 22000 gives 22000 but 22001 gives 37000. In unit 41, 22.5 still gives 22 and 23 gives
    // 37, so the switch is not at 22 itself. The codes 412, 0 and 48205 give 37000 whatever the
    // unit, so with unit 45 the number is not converted to 37.
    const Case cases[] = {
        {568, 45, 30, integer(37)},      {568, 45, 22.5, integer(22)},       {568, 45, 10, integer(22)},
        {673, 44, 72.178, real(72.178)}, {673, 44, 80, real(121.391)},       {437, 47, 866.142, real(866.142)},
        {437, 47, 900, real(1456.69)},   {48204, 49, 22000, integer(22000)}, {48204, 49, 22001, integer(37000)},
        {568, 41, 22.5, integer(22)},    {568, 41, 23, integer(37)},         {412, 45, 30, integer(37000)},
        {0, 45, 10, integer(37000)},     {48205, 49, 10, integer(37000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " " + std::to_string(c.unit) + " " + std::to_string(c.absMax));
        // All three inputs are set in each pass because the host keeps the values of the previous
        // case.
        host.values().Set("parOperationCode", c.code);
        host.values().Set("parDistanceUnit", c.unit);
        host.values().Set("parAbsMaxMessDist", c.absMax);
        c.expect(EvaluateBound(Context(), Rule(BoundRule::TableLevelMax)));
    }
}

// The bound is the stored variant itself, with no conversion: the text "7.5" stays text and an
// empty value stays empty.
TEST_F(RangeRules, DistancesHandOnTheCurrentValue) {
    for (const Variant& value : {Variant(30), Variant(12.5), Variant("7.5"), Variant()}) {
        host.values().Set("parAbsMaxMessDist", value);
        host.values().Set("parEditRangeMaxSampleDist", value);
        host.values().Set("parAbsMaxMessDist_special", value);
        EXPECT_EQ(EvaluateBound(Context(), Rule(BoundRule::MaxAbsDistance)), value);
        EXPECT_EQ(EvaluateBound(Context(), Rule(BoundRule::MaxEditDistance)), value);
        EXPECT_EQ(EvaluateBound(Context(), Rule(BoundRule::MaxSpecialDistance)), value);
    }
}

TEST_F(RangeRules, NegatedDistance) {
    struct Case {
        Variant value;
        Variant negated;
    };
    // Negating needs a number, unlike handing the value on. The text "7.5" is therefore converted
    // to -7.5, and an empty value counts as 0.
    for (const auto& c : {Case{30, -30}, Case{-4, 4}, Case{12.5, -12.5}, Case{"7.5", -7.5}, Case{Variant(), 0}}) {
        host.values().Set("parAbsMaxMessDist", c.value);
        EXPECT_EQ(EvaluateBound(Context(), Rule(BoundRule::MinusMaxAbsDistance)), c.negated);
    }
    // Text that cannot be read as a number raises an error instead of giving a default bound.
    host.values().Set("parAbsMaxMessDist", "far");
    EXPECT_THROW(EvaluateBound(Context(), Rule(BoundRule::MinusMaxAbsDistance)), HostError);
}

// ---- display format and enumeration ----

TEST_F(RangeRules, DisplayFormatFollowsTheNumberOfDecimals) {
    // Only 0, 1 and 2 have a format of their own. The value 3 shares "9.3f" with everything else
    // tested, such as 7 or text.
    for (const auto& [decimals, format] :
         {std::pair{Variant(0), "9.0f"}, std::pair{Variant(1), "9.1f"}, std::pair{Variant(2), "9.2f"},
          std::pair{Variant(3), "9.3f"}, std::pair{Variant(7), "9.3f"}, std::pair{Variant("two"), "9.3f"}}) {
        host.values().Set("parNoOfDecimals", decimals);
        EXPECT_EQ(SelectDisplayFormat(Context(), DisplayFormatRule::ByNoOfDecimals), format);
    }
}

TEST_F(RangeRules, OnlineEntryOnlyWhileOnline) {
    // The entry is offered for exactly 1. The value 2 is not enough, so this is a comparison and
    // not a test for non-zero.
    for (const auto& [online, offered] : {std::pair{Variant(1), true}, std::pair{Variant(0), false},
                                          std::pair{Variant(2), false}, std::pair{Variant(""), false}}) {
        host.values().Set("IsOnline", online);
        EXPECT_EQ(OnlineEntryOffered(Context()), offered);
    }
}

}  // namespace
}  // namespace dd
