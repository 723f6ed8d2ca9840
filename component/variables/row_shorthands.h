#pragma once

// Short names for the recurring parts of variable rows, so that a table row
// reads like the catalogue line it stands for.

#include "component/variables/variable_row.h"

namespace dd::rows {

// Class-flag combinations.
inline constexpr ClassFlagMask kConfiguration = Flags({8});
inline constexpr ClassFlagMask kMeasured = Flags({1, 9});
inline constexpr ClassFlagMask kUnitSelector = Flags({1});
inline constexpr ClassFlagMask kDiagnosticCopy = Flags({2});
inline constexpr ClassFlagMask kHostLocal = Flags({12});

// Units.
constexpr UnitSource FixedUnit(const char* text) { return {UnitRule::Fixed, text}; }
inline constexpr UnitSource kSmallLengthUnit{UnitRule::SmallLengthUnit};
inline constexpr UnitSource kSpeedUnit{UnitRule::SpeedUnit};

// The same format for editing and display, written edit first.
constexpr FormatPair Formats(const char* format) { return {format, format}; }
// The same format for display and editing, written display first.
constexpr FormatPair FormatsDisplayFirst(const char* format) { return {format, format, true}; }

// Bounds.
constexpr Bound IntBound(long long value) { return Const(Int(value)); }
constexpr Bound RealBound(double value) { return Const(Real(value)); }
inline constexpr Bound kMaxAbsDistance = Rule(BoundRule::MaxAbsDistance);
inline constexpr Bound kMinusMaxAbsDistance = Rule(BoundRule::MinusMaxAbsDistance);
inline constexpr Bound kMaxEditDistance = Rule(BoundRule::MaxEditDistance);
inline constexpr Bound kMaxSpecialDistance = Rule(BoundRule::MaxSpecialDistance);
inline constexpr Bound kTableLevelMax = Rule(BoundRule::TableLevelMax);
inline constexpr Bound kUnlockRange = Rule(BoundRule::UnlockRange);
inline constexpr Bound kOfflineUnlockRange = Rule(BoundRule::OfflineUnlockRange);
inline constexpr Bound kWireTypeAlarmMin = Rule(BoundRule::WireTypeAlarmMin);
// A length given in millimetres, shown in mm or inch.
constexpr Bound MmOrInch(long long millimetres) { return Rule(BoundRule::MmOrInch, Int(millimetres)); }
// A length given in millimetres, converted to the distance unit.
constexpr Bound MmToDistanceUnit(long long millimetres) { return Rule(BoundRule::MmToDistanceUnit, Int(millimetres)); }
// A value in the customer unit.
constexpr Bound CustomerScaled(long long value) { return Rule(BoundRule::CustomerScaled, Int(value)); }

constexpr RangeBounds Range(Bound min, Bound max) { return {min, max}; }
constexpr RangeBounds RangeMaxFirst(Bound min, Bound max) { return {min, max, true}; }
constexpr RangeBounds MinOnly(Bound min) { return {min, {}}; }

// The customer-unit range of volume-like values.
inline constexpr RangeBounds kCustomerScaledRange = Range(CustomerScaled(-99999), CustomerScaled(99999));

}  // namespace dd::rows
