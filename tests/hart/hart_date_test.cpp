#include "hart/hart_date.h"

#include <gtest/gtest.h>

namespace dd::hart {
namespace {

// One rule for every text that is to become a date on the wire or in a
// device's configuration.
TEST(HartDate, OnlyDaysOfTheCalendarThatTheYearByteReachesAreDates) {
    const struct {
        const char* text;
        bool date;
    } cases[] = {
        {"2026-12-14", true},
        {"1900-01-01", true},
        {"2155-12-31", true},
        {"2156-01-01", false},
        {"1899-12-31", false},
        {"2024-02-29", true},   // divisible by 4
        {"2025-02-29", false},  // common year
        {"1900-02-29", false},  // century, not divisible by 400
        {"2000-02-29", true},   // divisible by 400
        {"2100-02-29", false},
        {"2026-04-31", false},
        {"2026-06-30", true},
        {"2026-01-32", false},
        {"2026-13-01", false},
        {"2026-00-10", false},
        {"2026-10-00", false},
        {"1900-00-00", false},  // never set: no day
        {"2026-1-05", false},
        {"2026-01-5 ", false},
        {" 2026-01-05", false},
        {"2026/01/05", false},
        {"----------", false},
        {"+026-01-05", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseDate(c.text).has_value(), c.date) << c.text;
    const auto leapDay = ParseDate("2024-02-29");
    ASSERT_TRUE(leapDay);
    EXPECT_EQ(leapDay->year, 2024);
    EXPECT_EQ(leapDay->month, 2);
    EXPECT_EQ(leapDay->day, 29);
}

}  // namespace
}  // namespace dd::hart
