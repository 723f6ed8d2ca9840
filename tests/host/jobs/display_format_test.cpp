/*
 * Checks how a value is printed by a short printf-like format and which formats are turned down. A
 * table of format, value and expected text goes through FormatValue, then single tests cover
 * refused formats, the largest width and precision, and extreme numbers. ParseDisplayFormat and
 * FormatValue both answer a refusal with an empty result instead of throwing, so the tests ask
 * has_value() before they look at a text.
 */
#include "host/jobs/display_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace dd::host {
namespace {

struct FormatCase {
    const char* format;
    Variant value;
    const char* shown;
};

class DisplayFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(DisplayFormats, PrintTheNumberAsTheDescriptionAsks) {
    const auto& c = GetParam();
    const auto text = FormatValue(c.format, c.value);
    ASSERT_TRUE(text.has_value()) << c.format;
    EXPECT_EQ(*text, c.shown) << c.format;
}

// The percent sign may be missing. The value is fitted to the conversion: 2.6 under "2i" is
// rounded to 3 and padded to " 3", the integer 3 under "%5.2f" becomes " 3.00", and -1 under "u"
// stays "-1" and does not wrap to a huge unsigned number.
INSTANTIATE_TEST_SUITE_P(
    DescriptionFormats, DisplayFormats,
    ::testing::Values(FormatCase{"9.3f", Variant(10.0), "   10.000"}, FormatCase{"9.0f", Variant(55.76), "       56"},
                      FormatCase{"6.1f", Variant(12.34), "  12.3"}, FormatCase{"%G", Variant(0.0001), "0.0001"},
                      FormatCase{"%G", Variant(1e-5), "1E-05"}, FormatCase{"5.1u", Variant(7), "    7"},
                      FormatCase{"01u", Variant(3), "3"}, FormatCase{"2i", Variant(-5), "-5"},
                      FormatCase{"%5.2f", Variant(3), " 3.00"}, FormatCase{"2i", Variant(2.6), " 3"},
                      FormatCase{"lu", Variant(42), "42"}, FormatCase{"u", Variant(-1), "-1"},
                      FormatCase{"#x", Variant(255), "0xff"}, FormatCase{"#d", Variant(12), "12"},
                      FormatCase{"-4d", Variant(1), "1   "}));

TEST(DisplayFormat, RefusesAnythingButOneNumericConversion) {
    // Width ends at 64 and precision at 32, so "%65d" and "%.33f" are each one too far.
    // "%2147483648d" is one above the largest 32-bit int, so reading the width must not overflow.
    // Text before or after the conversion, even one blank, is refused too.
    for (const char* format : {"%n",    "%s",  "%c",    "%p",    "%*d", "%1$d",     "%%",       "abc",         "",
                               "%",     "9.3", "%d%n",  "x%d",   "%d ", "%999999f", "%.99999f", "%65d",        "%.33f",
                               "%--5d", "%l",  "%hhhd", "%5.f%", "%'d", "%I64d",    "\xff\xfe", "%2147483648d"}) {
        EXPECT_FALSE(ParseDisplayFormat(format).has_value()) << format;
        EXPECT_FALSE(FormatValue(format, Variant(1.5)).has_value()) << format;
    }
}

TEST(DisplayFormat, TakesTheLargestWidthAndPrecisionButNoMore) {
    // The width is a minimum, not a limit on the length: a sign, 301 digits, the point and 32
    // decimals make 335 characters, so room for 64 would not do.
    const auto widest = FormatValue("%64.32f", Variant(-1.0e300));
    ASSERT_TRUE(widest.has_value());
    EXPECT_GT(widest->size(), 300u);
    EXPECT_FALSE(ParseDisplayFormat("%64.33f").has_value());
    EXPECT_FALSE(ParseDisplayFormat("%65.32f").has_value());
}

TEST(DisplayFormat, OddValuesNeverBreakTheFormatter) {
    // 1e19 lies above the long long maximum of about 9.2e18. Casting such a double, an infinity or
    // a NaN to an integer is undefined in C++, which matters for the integer formats below.
    const double odd[] = {std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::max(),
                          -std::numeric_limits<double>::max(),
                          std::numeric_limits<double>::denorm_min(),
                          1e19,
                          -1e19};
    for (const char* format : {"9.3f", "5.1u", "2i", "%G", "01u", "#o", "X", "+ 08.3e"}) {
        for (const double value : odd) {
            EXPECT_TRUE(FormatValue(format, Variant(value)).has_value()) << format << " " << value;
        }
        EXPECT_TRUE(FormatValue(format, Variant(std::numeric_limits<long long>::min())).has_value()) << format;
        EXPECT_FALSE(FormatValue(format, Variant("12")).has_value()) << "a text is no number";
        EXPECT_FALSE(FormatValue(format, Variant()).has_value()) << "an empty value is no number";
    }
}

}  // namespace
}  // namespace dd::host
