#pragma once

// The marks beside entries of a tree printed for people, in the language
// of the labels: "(read-only)", "(method)", "(not valid)".

#include <string>

namespace dd::ddhost {

enum class Mark { ReadOnly, Method, NotValid };

// "  (read-only)" with its two leading blanks; English for a language
// without its own words.
std::string MarkText(Mark mark, const std::string& language);

// The mark's word alone: "read-only".
std::string MarkWord(Mark mark, const std::string& language);

}  // namespace dd::ddhost
