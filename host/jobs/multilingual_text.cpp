/*
 * Splits a multilingual string at its language tags without copying: the results are views into
 * the caller's text, which must outlive them.
 */
#include "host/jobs/multilingual_text.h"

namespace dd::host {
namespace {

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }

// A tag is a bar, two lower-case letters and a bar.
bool IsTagAt(std::string_view text, std::size_t at) {
    // The length test comes first and keeps the four reads inside the text.
    return at + 4 <= text.size() && text[at] == '|' && IsLower(text[at + 1]) && IsLower(text[at + 2]) &&
           text[at + 3] == '|';
}

std::size_t NextTag(std::string_view text, std::size_t from) {
    // A bar that opens no tag is stepped over by one character, so in "a||de|b" the tag is found
    // at 2.
    for (std::size_t at = text.find('|', from); at != std::string_view::npos; at = text.find('|', at + 1)) {
        if (IsTagAt(text, at)) return at;
    }
    return text.size();
}

}  // namespace

std::string_view DefaultText(std::string_view text) { return text.substr(0, NextTag(text, 0)); }

std::string_view LanguageSegment(std::string_view text, std::string_view language) {
    for (std::size_t tag = NextTag(text, 0); tag < text.size();) {
        const std::size_t start = tag + 4;
        const std::size_t end = NextTag(text, start);
        // The first segment of the language wins, even an empty one: in "|de||en|Level" the "de"
        // segment runs from 4 to 4.
        if (text.substr(tag + 1, 2) == language) return text.substr(start, end - start);
        tag = end;
    }
    return {};
}

std::string_view TextInLanguage(std::string_view text, std::string_view language) {
    if (const auto segment = LanguageSegment(text, language); !segment.empty()) return segment;
    if (const auto fallback = DefaultText(text); !fallback.empty()) return fallback;
    return LanguageSegment(text, "en");
}

}  // namespace dd::host
