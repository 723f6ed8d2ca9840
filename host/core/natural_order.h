#pragma once

// Names in the order a person counts them: a run of digits compares as the
// number it spells, so "LEInputLevelManual_1_2" comes before
// "LEInputLevelManual_1_10". Everything else compares byte by byte. Names
// whose numbers are equal but spelled differently ("_01" and "_1") keep
// the plain byte order between them, so that only equal names are
// equivalent and the order can key a map.

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace dd::host {

struct NaturalOrder {
    using is_transparent = void;

    bool operator()(std::string_view a, std::string_view b) const { return Compare(a, b) < 0; }

    static int Compare(std::string_view a, std::string_view b) {
        // Up to the first byte that differs the names are the same, numbers
        // and all, but for the run of digits that byte may stand in: the
        // comparison starts where that run does.
        const std::size_t shorter = std::min(a.size(), b.size());
        std::size_t same = static_cast<std::size_t>(
            std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(shorter), b.begin()).first - a.begin());
        while (same > 0 && IsDigit(a[same - 1])) --same;
        std::size_t i = same;
        std::size_t j = same;
        while (i < a.size() && j < b.size()) {
            if (IsDigit(a[i]) && IsDigit(b[j])) {
                const int numbers = CompareNumbers(DigitRun(a, i), DigitRun(b, j));
                if (numbers != 0) return numbers;
                continue;
            }
            if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]) ? -1 : 1;
            ++i;
            ++j;
        }
        if (i < a.size() || j < b.size()) return i < a.size() ? 1 : -1;
        return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
    }

private:
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    // The digits from `at` on; moves `at` past them.
    static std::string_view DigitRun(std::string_view text, std::size_t& at) {
        const std::size_t begin = at;
        while (at < text.size() && IsDigit(text[at])) ++at;
        return text.substr(begin, at - begin);
    }

    static int CompareNumbers(std::string_view a, std::string_view b) {
        a.remove_prefix(std::min(a.find_first_not_of('0'), a.size()));
        b.remove_prefix(std::min(b.find_first_not_of('0'), b.size()));
        if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
        const int digits = a.compare(b);
        return digits < 0 ? -1 : (digits > 0 ? 1 : 0);
    }
};

}  // namespace dd::host
