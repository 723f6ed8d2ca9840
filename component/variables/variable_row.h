#pragma once

// One variable of the description as data: the attribute writer reads a row
// and writes the variable's attributes in the prescribed order. Special
// behaviour (a copied enumeration, a conditional unit, an index type) is a
// rule kind in the row, never a test of the variable's name.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "model/variable_model.h"

namespace dd {

// Bit i set: class flag i is set true after all 13 were cleared.
using ClassFlagMask = std::uint16_t;
constexpr ClassFlagMask Flags(std::initializer_list<int> indices) {
    ClassFlagMask mask = 0;
    for (int index : indices) mask = static_cast<ClassFlagMask>(mask | (1u << index));
    return mask;
}

enum class HandlingRule : std::uint8_t {
    Host,  // no handling written: the host's stands
    ReadOnly,
    WriteOnly,
    ReadWrite,
    UserLocked,
    ServiceLocked,
    DebugLocked,
    UserLockedMultidrop,
    UserLockedCustomerUnit,
    UserLockedTable,  // with the row's tableValues
    OverspillLocked,
    UnlockParameter,
    OfflineUnlockParameter,
};

enum class ValidityRule : std::uint8_t {
    None,  // no validity step: Valid stays as the host left it
    ServiceView,
    TubeShape,
    DecimalDisplay,
    UserAlarmCurrent,
    EchoLossRamp,
    TableSelected,
    SemiAutomaticTable,
    ManualTable,
    TableEntry,
    ScaledLinearisation,
    HorizontalCylinder,
    MappingAllowed,
    FixedCurrent,
    CurrentTurnDown,
    SimulateLevel,
    SimulateVolume,
    SimulateCurrent,
    CustomerUnitTable,
    Always,
    Never,
};

enum class UnitRule : std::uint8_t {
    None,             // no unit written (also where a unit relation supplies it)
    Fixed,            // the row's unit text
    SmallLengthUnit,  // "" first, then "mm" or "inch"
    SpeedUnit,        // "" first, then "mm/s" or "in/s"
};

struct UnitSource {
    UnitRule rule = UnitRule::None;
    const char* text = nullptr;
};

// A number as the description writes it: integer or real.
struct Number {
    double value = 0;
    bool real = false;
};
constexpr Number Int(long long value) { return {static_cast<double>(value), false}; }
constexpr Number Real(double value) { return {value, true}; }

enum class BoundRule : std::uint8_t {
    None,                 // bound not written
    Constant,             // the number itself
    MaxAbsDistance,       // current value of parAbsMaxMessDist
    MinusMaxAbsDistance,  // negated current value of parAbsMaxMessDist
    MaxEditDistance,      // current value of parEditRangeMaxSampleDist
    MaxSpecialDistance,   // current value of parAbsMaxMessDist_special
    MmOrInch,             // number / 25.4 for feet and inches, else number
    MmToDistanceUnit,     // number converted from mm to parDistanceUnit
    CustomerScaled,       // number scaled by parCustomerUnit
    TableLevelMax,        // maximum of the linearisation level points
    UnlockRange,          // 48205 or 48203 by parOperationCode
    OfflineUnlockRange,   // 48204 or 48203 by parOperationMode
    WireTypeAlarmMin,     // 3.6 or 2.4 by parWireType
};

struct Bound {
    BoundRule rule = BoundRule::None;
    Number number{};
};
constexpr Bound Const(Number number) { return {BoundRule::Constant, number}; }
constexpr Bound Rule(BoundRule rule, Number number = {}) { return {rule, number}; }

struct RangeBounds {
    Bound min{};
    Bound max{};
    bool maxFirst = false;  // write MaxValue before MinValue
};

enum class DisplayFormatRule : std::uint8_t {
    None,
    ByNoOfDecimals,  // "9.0f" .. "9.3f" by parNoOfDecimals
};

struct FormatPair {
    const char* edit = nullptr;     // nullptr: keeps "%G"
    const char* display = nullptr;  // nullptr: keeps "%G"
    bool displayFirst = false;      // the description writes display before edit
    DisplayFormatRule displayRule = DisplayFormatRule::None;
};

struct EnumEntry {
    std::int32_t value;
    const char* description;
    const char* help = "";
};

enum class EnumRule : std::uint8_t {
    Own,                 // the row's entries, in order
    OwnAddedWhenOnline,  // the row's entries; the last one only while IsOnline = 1
    Copied,              // descriptions of copiedValues read from the copiedFrom table
    FirstCopiedThenOwn,  // copiedValues from the table first, then the row's own entries
};

struct Enumeration {
    std::span<const EnumEntry> entries{};
    EnumRule rule = EnumRule::Own;
    std::string_view copiedFrom{};
    std::span<const std::int32_t> copiedValues{};
};

struct OutputClassEntry {
    std::int32_t kind;
    bool flag0;
    bool flag1;
};

struct BitEntry {
    std::int32_t value;
    const char* description;
    std::span<const std::int32_t> statusClasses{};
    std::span<const OutputClassEntry> outputClasses{};
};

struct BitEnumeration {
    std::span<const BitEntry> bits{};
    // Copied bits: descriptions read from this table; StatusClasses nothing.
    std::string_view copiedFrom{};
    std::span<const std::int32_t> copiedValues{};
};

enum class IndexRule : std::uint8_t {
    None,
    FormatTable,  // IndexedArray "format_table", its element numbers as IndexValues
};

struct ActionLists {
    std::span<const std::string_view> preEdit{};
    std::span<const std::string_view> postEdit{};
    std::span<const std::string_view> preRead{};
    std::span<const std::string_view> postRead{};
    std::span<const std::string_view> postWrite{};
};

// Where the handling step stands among the attribute steps.
enum class HandlingOrder : std::uint8_t {
    BeforeTexts,  // validity, class flags, handling, texts, type, actions
    AfterType,    // validity, class flags, texts, type, handling, actions
};

struct VariableRow {
    std::string_view name;
    VarTypeCode type = VarTypeCode::TypeUnsigned;
    std::int16_t size = 0;  // 0: Size not written (floats)
    ClassFlagMask flags = 0;
    HandlingRule handling = HandlingRule::Host;
    std::span<const std::int32_t> tableValues{};  // values of UserLockedTable
    ValidityRule validity = ValidityRule::None;
    const char* label = nullptr;  // nullptr: not written
    const char* help = nullptr;
    UnitSource unit{};
    FormatPair formats{};
    RangeBounds range{};
    Enumeration enumeration{};
    BitEnumeration bits{};
    IndexRule index = IndexRule::None;
    ActionLists actions{};
    HandlingOrder handlingOrder = HandlingOrder::BeforeTexts;
};

}  // namespace dd
