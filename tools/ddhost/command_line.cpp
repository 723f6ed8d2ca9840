/*
 * Turns single words of a call into typed values. ParseAssignment cuts a word in two and leaves
 * the right-hand side to ParseValue, which falls back to plain text, so only a missing name or '='
 * is an error there. LanguageOption reads words that were already collected.
 */
#include "tools/ddhost/command_line.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace dd::ddhost {

Variant ParseValue(const std::string& text) {
    if (!text.empty()) {
        const std::size_t start = (text[0] == '-' || text[0] == '+') ? 1 : 0;
        // A lone sign has no digits after it and must not pass as an integer.
        const bool digits = start < text.size() && std::all_of(text.begin() + static_cast<long>(start), text.end(),
                                                               [](char c) { return c >= '0' && c <= '9'; });
        if (digits) {
            errno = 0;
            const long long value = std::strtoll(text.c_str(), nullptr, 10);
            // An integer beyond 64 bits goes on to the real branch: 9223372036854775808 becomes a
            // double.
            if (errno != ERANGE) return Variant(value);
        }
        char* stop = nullptr;
        errno = 0;
        const double real = std::strtod(text.c_str(), &stop);
        // The whole text must be consumed; "1e999", "inf" and "nan" stay text. strtod skips
        // leading blanks, hence the separate search for them.
        if (stop == text.c_str() + text.size() && errno != ERANGE && std::isfinite(real) &&
            text.find_first_of(" \t") == std::string::npos) {
            return Variant(real);
        }
    }
    return Variant(text);
}

std::pair<std::string, Variant> ParseAssignment(const std::string& text) {
    // Only the first '=' separates: "A=B=C" gives A and "B=C".
    const auto equals = text.find('=');
    if (equals == std::string::npos || equals == 0) {
        throw UsageError("malformed --set value '" + text + "': expected NAME=VALUE");
    }
    return {text.substr(0, equals), ParseValue(text.substr(equals + 1))};
}

std::string LanguageOption(const Arguments& arguments) {
    const auto language = arguments.Get("--lang");
    if (!language) return "en";
    const bool wellFormed = language->size() == 2 && std::all_of(language->begin(), language->end(),
                                                                 [](char c) { return c >= 'a' && c <= 'z'; });
    if (!wellFormed) {
        throw UsageError("malformed language '" + *language + "': expected two lower-case letters such as de");
    }
    return *language;
}

}  // namespace dd::ddhost
