#pragma once

// What the link tests send and who receives it: the simplest request a
// device answers, and a host that knows the description's items.

#include <cstdint>
#include <vector>

#include "hart/frame_codec.h"
#include "host/core/reference_host.h"

namespace dd::testing {

// Command 0 to polling address 0, short frame.
inline std::vector<std::uint8_t> Command0Request() {
    hart::Frame request;
    request.address = hart::Address::Short(0);
    return hart::EncodeFrame(request);
}

struct RegisteredHost : host::ReferenceHost {
    RegisteredHost() { RegisterCatalogue(); }
};

}  // namespace dd::testing
