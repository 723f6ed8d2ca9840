#pragma once

// Choosing what to show of a multilingual text: one string with a default
// text in front of language segments, each opened by a tag such as "|en|"
// or "|de|" and running to the next tag or the end.

#include <string_view>

namespace dd::host {

// The segment of `language` (a two-letter code such as "de"); where that is
// missing or empty, the default text; where that is empty too, the English
// segment; else the empty string. Segments come back exactly as written,
// blanks at their ends included.
std::string_view TextInLanguage(std::string_view text, std::string_view language);

// The default text: everything in front of the first tag.
std::string_view DefaultText(std::string_view text);

// The segment of one language, or the empty string when the text has none.
std::string_view LanguageSegment(std::string_view text, std::string_view language);

}  // namespace dd::host
