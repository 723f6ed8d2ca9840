#pragma once

// Display formats of numeric variables ("9.3f", "5.1u", "2i", "%G", "01u"):
// printf-like texts of one conversion that come from the description. They
// are never handed to printf as they stand: a format is parsed here into
// flags, width, precision and conversion, anything else is refused, and
// the number is printed from a format string built anew from those parts.

#include <optional>
#include <string>
#include <string_view>

#include "model/variant.h"

namespace dd::host {

struct DisplayFormat {
    // The largest width and precision taken; more is refused.
    static constexpr int kMaxWidth = 64;
    static constexpr int kMaxPrecision = 32;

    std::string flags;   // of "-+ #0", each at most once, in the order given
    int width = -1;      // none
    int precision = -1;  // none
    char conversion = 'G';

    bool IsInteger() const;  // d i u o x X
};

// One conversion: an optional '%', flags, a width, '.' and a precision, an
// optional length modifier (h, hh, l, ll, L; it changes nothing here) and
// one of d i u o x X f F e E g G, and nothing after it. None for anything
// else: "%n", "%s", "%*d", "%1$d", "%%", text around the conversion, a width
// above kMaxWidth or a precision above kMaxPrecision.
std::optional<DisplayFormat> ParseDisplayFormat(std::string_view text);

// The number in that format. Integer conversions take the value rounded to
// the nearest whole number (a negative one printed signed whatever the
// conversion), real conversions take it as a double.
std::string FormatNumber(const DisplayFormat& format, double value);
std::string FormatNumber(const DisplayFormat& format, long long value);

// The value in the display format; none when the format is refused or the
// value is not a number (a text, or empty).
std::optional<std::string> FormatValue(std::string_view format, const Variant& value);

}  // namespace dd::host
