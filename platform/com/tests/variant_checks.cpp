// Our Variant comparisons and Boolean operations against the platform's own
// variant arithmetic (VarCmp, VarAnd, VarOr, VarNot, VarNeg), over a table of
// operands. A condition compares a variable's current value with a numeric
// constant; the platform then turns a text value into a number first and
// raises a type mismatch when it is none, which our conditions answer with
// "not met" instead. Every other difference fails the check.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "component/variables/conditions.h"
#include "model/variant.h"
#include "platform/com/tests/check.h"
#include "platform/com/windows_api.h"

namespace dd::com::test {
namespace {

constexpr LCID kEnglish = MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT);

struct Operand {
    std::string label;
    Variant ours;
    VARIANT platform;
    // Why the platform reads this text as a number and we do not; empty
    // where both agree.
    const char* difference = "";
};

// The platform's conversion of a text to a number follows the user's
// regional settings (thousands separator, currency symbol) and the
// language's literal notation. A condition on a device value must not
// change meaning with the regional settings of the machine it runs on, so
// our conditions read only plain decimal numbers.
constexpr const char* kRegional = "regional settings";
constexpr const char* kLiteral = "the language's literal notation";

VARIANT Empty() {
    VARIANT v;
    VariantInit(&v);
    return v;
}
VARIANT Bool(bool value) {
    VARIANT v = Empty();
    V_VT(&v) = VT_BOOL;
    V_BOOL(&v) = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}
VARIANT Integer(std::int64_t value) {
    VARIANT v = Empty();
    V_VT(&v) = VT_I8;
    V_I8(&v) = value;
    return v;
}
VARIANT Real(double value) {
    VARIANT v = Empty();
    V_VT(&v) = VT_R8;
    V_R8(&v) = value;
    return v;
}
VARIANT Text(const wchar_t* value) {
    VARIANT v = Empty();
    V_VT(&v) = VT_BSTR;
    V_BSTR(&v) = SysAllocString(value);
    return v;
}

std::vector<Operand> Operands() {
    std::vector<Operand> operands = {
        {"empty", Variant(), Empty()},
        {"true", Variant(true), Bool(true)},
        {"false", Variant(false), Bool(false)},
        {"0", Variant(0), Integer(0)},
        {"1", Variant(1), Integer(1)},
        {"-1", Variant(-1), Integer(-1)},
        {"412", Variant(412), Integer(412)},
        {"48204", Variant(48204), Integer(48204)},
        {"2^53+1", Variant(9007199254740993LL), Integer(9007199254740993LL)},
        {"0.0", Variant(0.0), Real(0.0)},
        {"-0.0", Variant(-0.0), Real(-0.0)},
        {"1.5", Variant(1.5), Real(1.5)},
        {"412.0", Variant(412.0), Real(412.0)},
        {"411.9999", Variant(411.9999), Real(411.9999)},
        {"-2.5", Variant(-2.5), Real(-2.5)},
        {"1e300", Variant(1e300), Real(1e300)},
        {"\"412\"", Variant("412"), Text(L"412")},
        {"\" 412 \"", Variant(" 412 "), Text(L" 412 ")},
        {"\"412.0\"", Variant("412.0"), Text(L"412.0")},
        {"\"4.12e2\"", Variant("4.12e2"), Text(L"4.12e2")},
        {"\"-0\"", Variant("-0"), Text(L"-0")},
        {"\"+1\"", Variant("+1"), Text(L"+1")},
        {"\"-1\"", Variant("-1"), Text(L"-1")},
        {"\"\"", Variant(""), Text(L"")},
        {"\"   \"", Variant("   "), Text(L"   ")},
        {"\"ABC\"", Variant("ABC"), Text(L"ABC")},
        {"\"12abc\"", Variant("12abc"), Text(L"12abc")},
        {"\"0x10\"", Variant("0x10"), Text(L"0x10")},
        {"\"0x1p4\"", Variant("0x1p4"), Text(L"0x1p4")},
        {"\"&H10\"", Variant("&H10"), Text(L"&H10"), kLiteral},
        {"\"1,000\"", Variant("1,000"), Text(L"1,000"), kRegional},
        {"\"$5\"", Variant("$5"), Text(L"$5"), kRegional},
        {"\"1e400\"", Variant("1e400"), Text(L"1e400")},
        {"\"inf\"", Variant("inf"), Text(L"inf")},
        {"\"nan\"", Variant("nan"), Text(L"nan")},
        {"\"True\"", Variant("True"), Text(L"True")},
    };
    return operands;
}

const double kConstants[] = {0.0, -1.0, 1.0, 5.0, 16.0, 412.0, 1000.0, 9007199254740992.0};

// The platform's view of "value <op> constant" in a condition: VARCMP_LT,
// VARCMP_EQ, VARCMP_GT, or -1 when the value has no numeric reading.
int PlatformCompare(const VARIANT& value, double constant) {
    VARIANT number = Empty();
    VARIANT left = value;
    if (V_VT(&value) == VT_BSTR) {
        if (FAILED(VariantChangeTypeEx(&number, &left, kEnglish, 0, VT_R8))) return -1;
        left = number;
    }
    VARIANT right = Real(constant);
    const HRESULT result = VarCmp(&left, &right, kEnglish, 0);
    VariantClear(&number);
    if (FAILED(result)) return -1;
    return static_cast<int>(result);
}

std::string Number(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

void CheckComparisons(Checks& checks, const std::vector<Operand>& operands) {
    for (const auto& operand : operands) {
        for (const double constant : kConstants) {
            const int platform = PlatformCompare(operand.platform, constant);
            const std::string what = operand.label + " against " + Number(constant);
            if (*operand.difference != '\0') {
                checks.Expect(platform >= 0, what + ": the platform reads a number (" + operand.difference + ")");
            }
            if (platform < 0 || *operand.difference != '\0') {
                checks.Expect(!Equals(operand.ours, constant) && !GreaterThan(operand.ours, constant) &&
                                  !LessOrEqual(operand.ours, constant),
                              what + ": the platform raises a type mismatch, our condition is not met");
                continue;
            }
            checks.Expect(Equals(operand.ours, constant) == (platform == VARCMP_EQ), what + ": =");
            checks.Expect(GreaterThan(operand.ours, constant) == (platform == VARCMP_GT), what + ": >");
            checks.Expect(LessOrEqual(operand.ours, constant) == (platform != VARCMP_GT), what + ": <=");
        }
    }
}

// The numeric reading of a value and its negation, as the platform's
// conversion and VarNeg give them.
void CheckNumericReading(Checks& checks, const std::vector<Operand>& operands) {
    for (const auto& operand : operands) {
        VARIANT source = operand.platform;
        VARIANT number = Empty();
        const bool numeric = SUCCEEDED(VariantChangeTypeEx(&number, &source, kEnglish, 0, VT_R8));
        const auto ours = operand.ours.Numeric();
        const bool different = *operand.difference != '\0';
        checks.Expect(ours.has_value() == (numeric && !different), operand.label + ": has a numeric reading");
        if (!numeric || !ours) continue;
        checks.Expect(*ours == V_R8(&number) && std::signbit(*ours) == std::signbit(V_R8(&number)),
                      operand.label + ": numeric reading " + Number(*ours) + " vs " + Number(V_R8(&number)));
        VARIANT negated = Empty();
        VARIANT negatedNumber = Empty();
        if (checks.Expect(SUCCEEDED(VarNeg(&source, &negated)) &&
                              SUCCEEDED(VariantChangeTypeEx(&negatedNumber, &negated, kEnglish, 0, VT_R8)),
                          operand.label + ": VarNeg")) {
            checks.Expect(-*ours == V_R8(&negatedNumber), operand.label + ": negation");
        }
        VariantClear(&negated);
    }
}

// And, Or and Not over the results of two conditions.
void CheckBooleanOperations(Checks& checks) {
    for (const bool a : {false, true}) {
        for (const bool b : {false, true}) {
            VARIANT left = Bool(a), right = Bool(b), both = Empty(), either = Empty(), inverse = Empty();
            const std::string what = std::string(a ? "true" : "false") + ", " + (b ? "true" : "false");
            checks.Expect(SUCCEEDED(VarAnd(&left, &right, &both)) && V_VT(&both) == VT_BOOL &&
                              (V_BOOL(&both) == VARIANT_TRUE) == AllOf({a, b}),
                          what + ": And");
            checks.Expect(SUCCEEDED(VarOr(&left, &right, &either)) && V_VT(&either) == VT_BOOL &&
                              (V_BOOL(&either) == VARIANT_TRUE) == AnyOf({a, b}),
                          what + ": Or");
            checks.Expect(SUCCEEDED(VarNot(&left, &inverse)) && V_VT(&inverse) == VT_BOOL &&
                              (V_BOOL(&inverse) == VARIANT_TRUE) == !a,
                          what + ": Not");
        }
    }
}

}  // namespace
}  // namespace dd::com::test

int main() {
    using namespace dd::com::test;
    Checks checks;
    auto operands = Operands();
    CheckComparisons(checks, operands);
    CheckNumericReading(checks, operands);
    CheckBooleanOperations(checks);
    for (auto& operand : operands) VariantClear(&operand.platform);
    return checks.Finish();
}
