#pragma once

// Conditions on the device's configuration. Each one reads the current values
// it needs through the kernel at the moment it is evaluated; every occurrence
// of a variable in a condition is a lookup of its own, and both sides of an
// Or/And are always evaluated, so a condition always makes the same lookups
// whatever the values.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <utility>

#include "component/builder/build_context.h"
#include "component/builder/references.h"

namespace dd {

// Variables of the configuration that conditions read.
inline constexpr std::string_view kOperationCode = "parOperationCode";
inline constexpr std::string_view kOperationMode = "parOperationMode";
inline constexpr std::string_view kPrintActivate = "PrintActivate";
inline constexpr std::string_view kLevelUllageMode = "parLevelUllageMode";
inline constexpr std::string_view kCommAddress = "parCommAddress";
inline constexpr std::string_view kDistanceUnit = "parDistanceUnit";
inline constexpr std::string_view kCustomerUnit = "parCustomerUnit";
inline constexpr std::string_view kLinearisation = "parLinearisation";
inline constexpr std::string_view kAbsMaxMessDist = "parAbsMaxMessDist";
inline constexpr std::string_view kIsOnline = "IsOnline";

// Unlock codes of parOperationCode.
inline constexpr int kUserCode = 412;
inline constexpr int kServiceCode = 673;
inline constexpr int kDebugCode = 437;
inline constexpr int kDiagnosticViewCode = 568;
inline constexpr int kOverspillCode = 48204;
inline constexpr int kLockedViewCode = 48205;
inline constexpr int kLargestUserCode = 48203;

// HART engineering unit codes of the distance units.
inline constexpr int kUnitFeet = 44;
inline constexpr int kUnitMetre = 45;
inline constexpr int kUnitInch = 47;
inline constexpr int kUnitMillimetre = 49;

// Or and And over operands that were all evaluated, in the written order,
// before the combination (a braced list evaluates left to right).
inline bool AnyOf(std::initializer_list<bool> operands) {
    bool result = false;
    for (const bool operand : operands) result = result || operand;
    return result;
}
inline bool AllOf(std::initializer_list<bool> operands) {
    bool result = true;
    for (const bool operand : operands) result = result && operand;
    return result;
}

// One lookup of `variable`, compared with a constant.
bool ValueEquals(const BuildContext& context, std::string_view variable, double constant);
bool ValueGreaterThan(const BuildContext& context, std::string_view variable, double constant);
bool ValueLessOrEqual(const BuildContext& context, std::string_view variable, double constant);

// `variable` = c1, or = c2, ...: one lookup per constant, all of them made.
bool ValueIsOneOf(const BuildContext& context, std::string_view variable, std::span<const std::int32_t> constants);
bool ValueIsOneOf(const BuildContext& context, std::string_view variable,
                  std::initializer_list<std::int32_t> constants);

// A chain of equality tests on one variable: the first case whose constant
// equals the value wins, else the default. Each test is its own lookup, made
// only until a test matches.
template <class Result>
Result SelectByValue(const BuildContext& context, std::string_view variable,
                     std::initializer_list<std::pair<int, Result>> cases, Result otherwise) {
    for (const auto& [constant, result] : cases) {
        if (ValueEquals(context, variable, constant)) return result;
    }
    return otherwise;
}

// The named conditions.
bool UserUnlocked(const BuildContext& context);       // 412, 673 or 437
bool ServiceUnlocked(const BuildContext& context);    // 673 or 437
bool DebugUnlocked(const BuildContext& context);      // 437
bool ServiceView(const BuildContext& context);        // service codes, or PrintActivate > 0
bool TableEditUnlocked(const BuildContext& context);  // 48204, 568, 673 or 437
bool CustomerUnitMode(const BuildContext& context);   // level or ullage in the customer unit
bool MultidropOff(const BuildContext& context);       // polling address 0

}  // namespace dd
