/*
 * Turns the bound named in a variable row into the value written for it, using the current values
 * of other variables. EvaluateBound is the entry point: it switches on the rule and either writes
 * the row's own number, hands on a variable as read, or calls a helper that negates, scales or
 * selects. Nothing is cached, so a bound reflects the units and operating codes at the moment of
 * the call. Where a selecting variable matches no listed case, a fallback value applies.
 */
#include <cstdint>
#include <limits>
#include <string>

#include "component/variables/conditions.h"
#include "component/variables/rules.h"

namespace dd {
namespace {

// Keeps the number kind declared in the row: IntBound(255) gives the integer 255, RealBound(3.6)
// the real 3.6.
Variant Written(Number number) {
    if (number.real) return Variant(number.value);
    return Variant(static_cast<long long>(number.value));
}

// Marks a result as real even when it happens to be whole, as with 25.4 mm giving 1.0 inch.
Variant RealValue(double value) { return Variant(value); }

// The negated current value, as the platform's arithmetic negates a variant:
// integers stay integer, reals and numeric texts give reals, an empty value
// is 0. A text that is no number has no negation.
Variant Negated(const Variant& value, std::string_view variable) {
    // The smallest 64-bit integer has no positive counterpart, so negating it would overflow; it
    // is kept out of this branch.
    if (value.IsInteger() && value.AsInteger() != std::numeric_limits<std::int64_t>::min()) {
        return Variant(static_cast<long long>(-value.AsInteger()));
    }
    if (value.IsEmpty() || value.IsBool()) return Variant(static_cast<long long>(-value.ToInteger()));
    const auto number = value.Numeric();
    if (!number) {
        throw HostError("the current value of " + std::string(variable) + " (\"" + value.AsString() +
                        "\") is not a number and cannot be negated");
    }
    return RealValue(-*number);
}

// A length given in millimetres, shown in the small length unit: inches for
// feet and inch, else millimetres.
Variant MmOrInch(const BuildContext& context, Number millimetres) {
    // Feet also selects inches here: 1000 mm becomes about 39.37, not 3.28.
    const bool inches =
        AnyOf({ValueEquals(context, kDistanceUnit, kUnitFeet), ValueEquals(context, kDistanceUnit, kUnitInch)});
    if (inches) return RealValue(millimetres.value / 25.4);
    return Written(millimetres);
}

// For 3048 mm this gives 10.0 in feet, 3.048 in metres and 120.0 in inches; otherwise the integer
// 3048 stays.
Variant MmToDistanceUnit(const BuildContext& context, Number millimetres) {
    using Case = std::pair<int, Variant>;
    const double v = millimetres.value;
    return SelectByValue<Variant>(context, kDistanceUnit,
                                  {Case{kUnitFeet, RealValue(v / 304.8)}, Case{kUnitMetre, RealValue(v * 0.001)},
                                   Case{kUnitInch, RealValue(v / 25.4)}},
                                  Written(millimetres));
}

// Follows the customer unit, not the distance unit. In metres, -99999 becomes about -99.999.
Variant CustomerScaled(const BuildContext& context, Number value) {
    using Case = std::pair<int, Variant>;
    const double v = value.value;
    return SelectByValue<Variant>(
        context, kCustomerUnit,
        {Case{kUnitMetre, RealValue(v * (1 / 1000.0))}, Case{kUnitFeet, RealValue(v * (1 / 304.8))},
         Case{kUnitInch, RealValue(v * (1 / 25.4))}},
        Written(value));
}

// Largest level of a linearisation table point. While the table may be
// edited, the limit follows the device's measuring range in the distance
// unit: the smaller limit where the maximum measuring distance stays within
// the threshold, else the larger one.
Variant TableLevelMax(const BuildContext& context) {
    // A locked table gets this integer limit whatever the distance unit is.
    if (!TableEditUnlocked(context)) return Variant(37000);
    struct Limits {
        double threshold;
        Variant small;
        Variant large;
    };
    using Case = std::pair<int, Limits>;
    // Thresholds are in the selected unit because the maximum distance is compared without
    // conversion. An unmatched unit uses the metre figures.
    const Limits limits = SelectByValue<Limits>(context, kDistanceUnit,
                                                {Case{kUnitMetre, {22.5, Variant(22), Variant(37)}},
                                                 Case{kUnitFeet, {72.178, RealValue(72.178), RealValue(121.391)}},
                                                 Case{kUnitInch, {866.142, RealValue(866.142), RealValue(1456.69)}},
                                                 Case{kUnitMillimetre, {22000, Variant(22000), Variant(37000)}}},
                                                Limits{22.5, Variant(22), Variant(37)});
    // The comparison includes equality: in metres, 22.5 gives 22 and 22.6 gives 37.
    return ValueLessOrEqual(context, kAbsMaxMessDist, limits.threshold) ? limits.small : limits.large;
}

}  // namespace

Variant EvaluateBound(const BuildContext& context, const Bound& bound) {
    switch (bound.rule) {
        case BoundRule::None:
        case BoundRule::Constant:
            return Written(bound.number);
        case BoundRule::MaxAbsDistance:
            return ReadVariable(context, kAbsMaxMessDist);
        case BoundRule::MinusMaxAbsDistance:
            // The variable's name is passed along only for the error text.
            return Negated(ReadVariable(context, kAbsMaxMessDist), kAbsMaxMessDist);
        case BoundRule::MaxEditDistance:
            return ReadVariable(context, "parEditRangeMaxSampleDist");
        case BoundRule::MaxSpecialDistance:
            return ReadVariable(context, "parAbsMaxMessDist_special");
        case BoundRule::MmOrInch:
            return MmOrInch(context, bound.number);
        case BoundRule::MmToDistanceUnit:
            return MmToDistanceUnit(context, bound.number);
        case BoundRule::CustomerScaled:
            return CustomerScaled(context, bound.number);
        case BoundRule::TableLevelMax:
            return TableLevelMax(context);
        case BoundRule::UnlockRange:
            // A code equal to the largest user code still gets the user limit; only a greater one
            // selects the other.
            return Variant(ValueGreaterThan(context, kOperationCode, kLargestUserCode) ? kLockedViewCode
                                                                                       : kLargestUserCode);
        case BoundRule::OfflineUnlockRange:
            return Variant(ValueEquals(context, kOperationMode, 1) ? kOverspillCode : kLargestUserCode);
        case BoundRule::WireTypeAlarmMin: {
            using Case = std::pair<int, double>;
            // Wire type 0 gives 3.6, 1 gives 2.4, and other values fall back to 3.6.
            return RealValue(SelectByValue<double>(context, "parWireType", {Case{0, 3.6}, Case{1, 2.4}}, 3.6));
        }
    }
    // Reached only by a rule value outside the cases above; the row's plain number is then
    // written.
    return Written(bound.number);
}

}  // namespace dd
