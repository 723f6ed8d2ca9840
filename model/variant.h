#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <variant>

namespace dd {

// A value as the host's data set holds it: empty, Boolean, integer, real or
// text. The component reads variables' current values as variants and
// compares them with constants in its conditions.
class Variant {
public:
    Variant() = default;
    Variant(bool value) : value_(value) {}
    Variant(int value) : value_(static_cast<std::int64_t>(value)) {}
    Variant(long value) : value_(static_cast<std::int64_t>(value)) {}
    Variant(long long value) : value_(static_cast<std::int64_t>(value)) {}
    Variant(unsigned value) : value_(static_cast<std::int64_t>(value)) {}
    Variant(double value) : value_(value) {}
    Variant(float value) : value_(static_cast<double>(value)) {}
    Variant(std::string value) : value_(std::move(value)) {}
    Variant(const char* value) : value_(std::string(value)) {}

    bool IsEmpty() const { return std::holds_alternative<std::monostate>(value_); }
    bool IsBool() const { return std::holds_alternative<bool>(value_); }
    bool IsInteger() const { return std::holds_alternative<std::int64_t>(value_); }
    bool IsReal() const { return std::holds_alternative<double>(value_); }
    bool IsString() const { return std::holds_alternative<std::string>(value_); }

    bool AsBool() const { return std::get<bool>(value_); }
    std::int64_t AsInteger() const { return std::get<std::int64_t>(value_); }
    double AsReal() const { return std::get<double>(value_); }
    const std::string& AsString() const { return std::get<std::string>(value_); }

    // The value as a number, as the platform's variant arithmetic sees it:
    // empty is 0, true is -1 (all bits set), a string counts only when the
    // whole of it (blanks around it aside) is a number. Anything else has no
    // numeric value.
    std::optional<double> Numeric() const {
        if (IsEmpty()) return 0.0;
        if (IsBool()) return AsBool() ? -1.0 : 0.0;
        if (IsInteger()) return static_cast<double>(AsInteger());
        if (IsReal()) return AsReal();
        return ParseNumber(AsString());
    }

    // Integer view used where a host stores the value into an integer slot;
    // a value with no numeric reading gives 0.
    std::int64_t ToInteger() const {
        if (IsInteger()) return AsInteger();
        const auto number = Numeric();
        if (!number || !std::isfinite(*number)) return 0;
        if (*number >= 9.2e18 || *number <= -9.2e18) return 0;
        return static_cast<std::int64_t>(std::llround(*number));
    }

    double ToReal() const { return Numeric().value_or(0.0); }

    friend bool operator==(const Variant& a, const Variant& b) { return a.value_ == b.value_; }

    static std::optional<double> ParseNumber(const std::string& text) {
        std::size_t begin = text.find_first_not_of(" \t");
        std::size_t end = text.find_last_not_of(" \t");
        if (begin == std::string::npos) return std::nullopt;
        const std::string trimmed = text.substr(begin, end - begin + 1);
        // strtod also reads C's hexadecimal forms ("0x10", "0x1p4"), which
        // the platform's conversion of a text to a number does not know.
        if (trimmed.find_first_of("xX") != std::string::npos) return std::nullopt;
        char* stop = nullptr;
        const double value = std::strtod(trimmed.c_str(), &stop);
        if (stop != trimmed.c_str() + trimmed.size()) return std::nullopt;
        if (!std::isfinite(value)) return std::nullopt;
        return value;
    }

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string> value_;
};

// Condition arithmetic. Comparing a value with a constant is numeric. A value
// that has no numeric reading (a text such as "ABC") makes every comparison
// simply false: the platform would raise a type mismatch here, but a host's
// data set may hold anything and a condition must never fail or crash, so we
// treat "not comparable" as "condition not met".
inline bool Equals(const Variant& value, double constant) {
    const auto number = value.Numeric();
    return number && *number == constant;
}

inline bool GreaterThan(const Variant& value, double constant) {
    const auto number = value.Numeric();
    return number && *number > constant;
}

inline bool LessOrEqual(const Variant& value, double constant) {
    const auto number = value.Numeric();
    return number && *number <= constant;
}

}  // namespace dd
