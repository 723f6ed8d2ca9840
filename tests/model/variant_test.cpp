/*
 * Pins down how a Variant compares with a numeric constant and how it turns into an integer. Each
 * table row goes through three comparisons in one parameterised test, and its label serves as both
 * test name and printed form. The integer conversion has a plain test of its own.
 */
#include "model/variant.h"

#include <gtest/gtest.h>

#include <limits>

namespace dd {
namespace {

struct ComparisonCase {
    const char* label;
    Variant value;
    double constant;
    bool equals;
    bool greater;
    // Not simply the opposite of `greater`: for text that is no number, such as "ABC" against 0,
    // all three results are false.
    bool lessOrEqual;
    friend void PrintTo(const ComparisonCase& c, std::ostream* os) { *os << c.label; }
};

class VariantComparison : public ::testing::TestWithParam<ComparisonCase> {};

TEST_P(VariantComparison, ComparesNumericallyAndNeverFails) {
    const auto& c = GetParam();
    EXPECT_EQ(Equals(c.value, c.constant), c.equals);
    EXPECT_EQ(GreaterThan(c.value, c.constant), c.greater);
    EXPECT_EQ(LessOrEqual(c.value, c.constant), c.lessOrEqual);
}

// Some constants are what a laxer parser would make of the text: reading "12abc" up to its letters
// gives 12, and C's strtod reads "0x10" as 16, so either would make the values equal and fail the
// row.
INSTANTIATE_TEST_SUITE_P(
    Conditions, VariantComparison,
    ::testing::Values(ComparisonCase{"integer equal", Variant(412), 412, true, false, true},
                      ComparisonCase{"integer greater", Variant(48204), 48203, false, true, false},
                      ComparisonCase{"real equals integer constant", Variant(3.0), 3, true, false, true},
                      ComparisonCase{"real fraction", Variant(22.5), 22.5, true, false, true},
                      ComparisonCase{"empty counts as zero", Variant(), 0, true, false, true},
                      ComparisonCase{"empty is not one", Variant(), 1, false, false, true},
                      ComparisonCase{"true is minus one", Variant(true), -1, true, false, true},
                      ComparisonCase{"false is zero", Variant(false), 0, true, false, true},
                      ComparisonCase{"numeric string", Variant("412"), 412, true, false, true},
                      ComparisonCase{"numeric string with blanks", Variant(" 2.5 "), 2.5, true, false, true},
                      ComparisonCase{"non-numeric string", Variant("ABC"), 0, false, false, false},
                      ComparisonCase{"empty string", Variant(""), 0, false, false, false},
                      ComparisonCase{"string with trailing text", Variant("12abc"), 12, false, false, false},
                      ComparisonCase{"infinity text", Variant("inf"), 0, false, false, false},
                      ComparisonCase{"C hexadecimal text", Variant("0x10"), 16, false, false, false},
                      ComparisonCase{"C hexadecimal real text", Variant("0x1p4"), 16, false, false, false}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores and needs unique names, so labels
        // must still differ after the replacement; "real fraction" becomes real_fraction.
        std::string name = info.param.label;
        for (auto& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// A plain cast would truncate 2.6 to 2, and for 1e300 or NaN it would be undefined behaviour; here
// they must give 3, 0 and 0.
TEST(VariantConversion, ToIntegerNeverOverflows) {
    EXPECT_EQ(Variant(1e300).ToInteger(), 0);
    EXPECT_EQ(Variant(std::numeric_limits<double>::quiet_NaN()).ToInteger(), 0);
    EXPECT_EQ(Variant("x").ToInteger(), 0);
    EXPECT_EQ(Variant(2.6).ToInteger(), 3);
    EXPECT_EQ(Variant("-7").ToInteger(), -7);
}

}  // namespace
}  // namespace dd
