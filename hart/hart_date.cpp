/*
 * Turns a ten-character date text into year, month and day, checking the shape first, then the
 * digits, then the ranges, since each step relies on the one before.
 */
#include "hart/hart_date.h"

namespace dd::hart {
namespace {

constexpr bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, as it indexes the table; ParseDate checks that first. February 2024
// gives 28 + 1 = 29.
constexpr int DaysIn(int month, int year) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

// The digits of text[from, from + count) as a number; none where any is no digit.
std::optional<int> Digits(std::string_view text, std::size_t from, std::size_t count) {
    int number = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        number = number * 10 + (text[i] - '0');
    }
    return number;
}

}  // namespace

std::optional<CalendarDate> ParseDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto year = Digits(text, 0, 4);
    const auto month = Digits(text, 5, 2);
    const auto day = Digits(text, 8, 2);
    if (!year || !month || !day) return std::nullopt;
    // The never-set text 1900-00-00 fails here on month 0, so it yields no date.
    if (*year < 1900 || *year > 2155 || *month < 1 || *month > 12) return std::nullopt;
    if (*day < 1 || *day > DaysIn(*month, *year)) return std::nullopt;
    return CalendarDate{*year, *month, *day};
}

}  // namespace dd::hart
