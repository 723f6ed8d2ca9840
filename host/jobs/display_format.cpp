/*
 * Parses a printf-like display format into checked parts and prints numbers with a format string
 * rebuilt from them. Parsing moves one position through the text, and each part starts where the
 * previous one ended, so the order of the steps is the grammar. The integer and real overloads of
 * FormatNumber pass a value to each other when the conversion needs the other type, which keeps
 * the argument given to snprintf in line with its conversion.
 */
#include "host/jobs/display_format.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace dd::host {
namespace {

constexpr std::string_view kFlags = "-+ #0";
constexpr std::string_view kIntegerConversions = "diuoxX";
constexpr std::string_view kRealConversions = "fFeEgG";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits at `at` as a number no larger than `limit`; none when there are
// more digits than the limit allows.
std::optional<int> Number(std::string_view text, std::size_t& at, int limit) {
    // With no digits the result is 0, so a lone "." means precision 0, as in printf. Testing the
    // limit after each digit also rules out overflow: "128" against 64 goes 1, 12, 128 and is
    // refused.
    int value = 0;
    while (at < text.size() && IsDigit(text[at])) {
        value = value * 10 + (text[at] - '0');
        if (value > limit) return std::nullopt;
        ++at;
    }
    return value;
}

void SkipLengthModifier(std::string_view text, std::size_t& at) {
    // The doubled letters must come first: with "h" ahead of "hh", "hhd" would leave "hd" and be
    // refused as having text left over.
    for (const std::string_view modifier : {"hh", "ll", "h", "l", "L"}) {
        if (text.substr(at, modifier.size()) == modifier) {
            at += modifier.size();
            return;
        }
    }
}

// The format string for snprintf, built only from parsed parts.
// The alternative form '#' has no meaning for decimal integers (printf
// leaves it undefined), so it is dropped there.
std::string PrintfFormat(const DisplayFormat& format, std::string_view lengthModifier, char conversion) {
    std::string text = "%";
    const bool decimal = conversion == 'd' || conversion == 'i' || conversion == 'u';
    for (const char flag : format.flags) {
        if (!(decimal && flag == '#')) text += flag;
    }
    // Negative marks a part that was not given; precision 0 is a real setting and must be printed.
    if (format.width >= 0) text += std::to_string(format.width);
    if (format.precision >= 0) text += "." + std::to_string(format.precision);
    // The modifier comes from the caller and describes the C++ argument passed, not what the
    // description wrote.
    text += lengthModifier;
    text += conversion;
    return text;
}

template <class Number>
std::string Print(const std::string& printfFormat, Number value) {
    // The format was built here from checked parts; its output is bounded
    // by the width, the precision and the number's own digits.
    const int size = std::snprintf(nullptr, 0, printfFormat.c_str(), value);
    // The first snprintf call only measures. The buffer then needs one more character for the
    // terminating null, which the returned string leaves out.
    if (size <= 0) return {};
    std::vector<char> buffer(static_cast<std::size_t>(size) + 1);
    std::snprintf(buffer.data(), buffer.size(), printfFormat.c_str(), value);
    return std::string(buffer.data(), static_cast<std::size_t>(size));
}

// llround has no defined result outside the range of long long, so values are capped at 9.2e18,
// just below its limit of about 9.22e18. NaN and both infinities become 0.
long long Rounded(double value) {
    if (!std::isfinite(value)) return 0;
    if (value >= 9.2e18) return 9'200'000'000'000'000'000LL;
    if (value <= -9.2e18) return -9'200'000'000'000'000'000LL;
    return std::llround(value);
}

}  // namespace

bool DisplayFormat::IsInteger() const { return kIntegerConversions.find(conversion) != std::string_view::npos; }

std::optional<DisplayFormat> ParseDisplayFormat(std::string_view text) {
    DisplayFormat format;
    std::size_t at = 0;
    if (at < text.size() && text[at] == '%') ++at;
    // Flags are taken before the width, so the zero in "01u" is a flag and the width is 1. A
    // repeated flag refuses the whole format.
    while (at < text.size() && kFlags.find(text[at]) != std::string_view::npos) {
        if (format.flags.find(text[at]) != std::string::npos) return std::nullopt;
        format.flags += text[at++];
    }
    if (at < text.size() && IsDigit(text[at])) {
        const auto width = Number(text, at, DisplayFormat::kMaxWidth);
        if (!width) return std::nullopt;
        format.width = *width;
    }
    if (at < text.size() && text[at] == '.') {
        ++at;
        const auto precision = Number(text, at, DisplayFormat::kMaxPrecision);
        if (!precision) return std::nullopt;
        format.precision = *precision;
    }
    SkipLengthModifier(text, at);
    // Exactly one character must remain. This refuses a missing conversion as well as trailing
    // text, and makes the access to text[at] below valid.
    if (at + 1 != text.size()) return std::nullopt;
    const char conversion = text[at];
    if (kIntegerConversions.find(conversion) == std::string_view::npos &&
        kRealConversions.find(conversion) == std::string_view::npos) {
        return std::nullopt;
    }
    format.conversion = conversion;
    return format;
}

std::string FormatNumber(const DisplayFormat& format, long long value) {
    // Each overload forwards only when the conversion is not its own kind, so the two cannot call
    // each other endlessly.
    if (!format.IsInteger()) return FormatNumber(format, static_cast<double>(value));
    const bool unsignedConversion = format.conversion != 'd' && format.conversion != 'i';
    // A negative value goes to the signed print below: -1 under "x" gives "-1", not sixteen f
    // digits.
    if (unsignedConversion && value >= 0) {
        return Print(PrintfFormat(format, "ll", format.conversion), static_cast<unsigned long long>(value));
    }
    return Print(PrintfFormat(format, "ll", 'd'), value);
}

std::string FormatNumber(const DisplayFormat& format, double value) {
    if (format.IsInteger()) return FormatNumber(format, Rounded(value));
    // No modifier is needed, as printf's real conversions take a double: 2.5 under "5.1f" gives
    // two spaces and "2.5".
    return Print(PrintfFormat(format, "", format.conversion), value);
}

std::optional<std::string> FormatValue(std::string_view text, const Variant& value) {
    const auto format = ParseDisplayFormat(text);
    if (!format) return std::nullopt;
    // Integers keep their own path because a double holds whole numbers exactly only up to 2^53;
    // larger ones could change digits under an integer conversion.
    if (value.IsInteger()) return FormatNumber(*format, static_cast<long long>(value.AsInteger()));
    if (value.IsReal()) return FormatNumber(*format, value.AsReal());
    return std::nullopt;
}

}  // namespace dd::host
