#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dd::host {

class ReferenceHost;

// The description's text for a response code of a command (by number), as
// the component describes the command now, in `language` (see
// TextInLanguage); empty when the command has no such code.
std::string ResponseCodeText(ReferenceHost& host, std::int32_t command, std::int32_t code,
                             std::string_view language = "en");

// The same text in every language of the description.
std::string ResponseCodeDescription(ReferenceHost& host, std::int32_t command, std::int32_t code);

}  // namespace dd::host
