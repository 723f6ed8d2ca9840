#pragma once

// The texts of the page, each kept as a file of its own in page/ and built
// into the program from there.

#include <string_view>

namespace dd::ddhost::serve {

extern const std::string_view kPageHtml;    // page/index.html
extern const std::string_view kPageStyle;   // page/style.css
extern const std::string_view kPageScript;  // page/app.js

}  // namespace dd::ddhost::serve
