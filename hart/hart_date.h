#pragma once

// Dates as HART carries them: day, month and year - 1900 in three bytes,
// held in a data set as "YYYY-MM-DD". The one rule for which texts are
// dates: the shape, years 1900 to 2155 (what the year byte reaches), and a
// day the month has, 29 February in leap years only.

#include <optional>
#include <string_view>

namespace dd::hart {

struct CalendarDate {
    int year = 0;
    int month = 0;
    int day = 0;
};

// The date a "YYYY-MM-DD" text names; none for any other text or a day
// that does not exist.
std::optional<CalendarDate> ParseDate(std::string_view text);

// Three zero bytes: a date never set, as the data set holds it.
inline constexpr std::string_view kDateNeverSet = "1900-00-00";

}  // namespace dd::hart
