#pragma once

// The page's own words (tabs, buttons, notices) in the language chosen on
// the page, so that the page speaks the language of the description's texts
// it shows. Texts hold "{name}" where the page puts a value.

#include "tools/ddhost/serve/http/event_hub.h"

namespace dd::ddhost::serve {

// Every word of the page by key, in `language`; English for a language the
// host has no words in.
Json PageWords(const std::string& language);

}  // namespace dd::ddhost::serve
