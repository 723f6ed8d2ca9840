#pragma once

#include <cstdint>
#include <string>

namespace dd::host {

class ReferenceHost;

// The English text of a response code of a command, as the component
// describes the command now; empty when the description has none.
std::string ResponseCodeText(ReferenceHost& host, std::int32_t command, std::int32_t code);

}  // namespace dd::host
