/*
 * Evaluates conditions on the device's configuration by reading variables through the context and
 * comparing them with constants. The named conditions are built from the single comparisons, and
 * nothing is cached, so two calls may see different values.
 */
#include "component/variables/conditions.h"

namespace dd {

bool ValueEquals(const BuildContext& context, std::string_view variable, double constant) {
    return Equals(ReadVariable(context, variable), constant);
}

bool ValueGreaterThan(const BuildContext& context, std::string_view variable, double constant) {
    return GreaterThan(ReadVariable(context, variable), constant);
}

bool ValueLessOrEqual(const BuildContext& context, std::string_view variable, double constant) {
    return LessOrEqual(ReadVariable(context, variable), constant);
}

// No constants give false without a lookup; three constants give three lookups, even when the
// first one matches.
bool ValueIsOneOf(const BuildContext& context, std::string_view variable, std::span<const std::int32_t> constants) {
    bool result = false;
    for (const std::int32_t constant : constants) {
        // The comparison stands in its own statement so that the short-circuit of the next line
        // cannot skip the lookup.
        const bool equal = ValueEquals(context, variable, constant);
        result = result || equal;
    }
    return result;
}

bool ValueIsOneOf(const BuildContext& context, std::string_view variable,
                  std::initializer_list<std::int32_t> constants) {
    // The explicit span selects the other overload; passing the braced list on would call this
    // function again.
    return ValueIsOneOf(context, variable, std::span<const std::int32_t>(constants.begin(), constants.size()));
}

// The three unlock levels are nested: kServiceCode satisfies this and ServiceUnlocked but not
// DebugUnlocked, while kDebugCode satisfies all three.
bool UserUnlocked(const BuildContext& context) {
    return ValueIsOneOf(context, kOperationCode, {kUserCode, kServiceCode, kDebugCode});
}

bool ServiceUnlocked(const BuildContext& context) {
    return ValueIsOneOf(context, kOperationCode, {kServiceCode, kDebugCode});
}

bool DebugUnlocked(const BuildContext& context) { return ValueEquals(context, kOperationCode, kDebugCode); }

bool ServiceView(const BuildContext& context) {
    // All six operands are evaluated before AnyOf combines them, five of them reading the
    // operation code. With kUserCode, only a PrintActivate above 0 makes the result true.
    return AnyOf({ValueEquals(context, kOperationCode, kLockedViewCode), ValueGreaterThan(context, kPrintActivate, 0),
                  ValueEquals(context, kOperationCode, kOverspillCode),
                  ValueEquals(context, kOperationCode, kDiagnosticViewCode),
                  ValueEquals(context, kOperationCode, kServiceCode),
                  ValueEquals(context, kOperationCode, kDebugCode)});
}

bool TableEditUnlocked(const BuildContext& context) {
    return ValueIsOneOf(context, kOperationCode, {kOverspillCode, kDiagnosticViewCode, kServiceCode, kDebugCode});
}

bool CustomerUnitMode(const BuildContext& context) {
    // 0 "level CU", 2 "ullage CU"
    return ValueIsOneOf(context, kLevelUllageMode, {0, 2});
}

bool MultidropOff(const BuildContext& context) { return ValueEquals(context, kCommAddress, 0); }

}  // namespace dd
