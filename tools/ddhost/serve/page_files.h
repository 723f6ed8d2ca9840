#pragma once

// The texts of the page, each in a file of its own beside this one.

namespace dd::ddhost::serve {

extern const char* const kPageHtml;
extern const char* const kPageStyle;
extern const char* const kPageScript;

}  // namespace dd::ddhost::serve
