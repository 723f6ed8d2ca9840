// HART frames as they come off the loop: decoding any bytes either gives a
// frame that encodes back to the same bytes after the preambles, or raises
// HartError.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "hart/frame_codec.h"
#include "hart/hart_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    dd::hart::Frame frame;
    try {
        frame = dd::hart::DecodeFrame(bytes);
    } catch (const dd::hart::HartError&) {
        return 0;
    }
    // What was taken must be what the encoder writes for it.
    std::size_t preambles = 0;
    while (preambles < size && data[preambles] == 0xFF) ++preambles;
    const auto encoded = dd::hart::EncodeFrame(frame, 0);
    const auto body = bytes.subspan(preambles);
    if (encoded.size() > body.size() || !std::equal(encoded.begin(), encoded.end(), body.begin())) std::abort();
    return 0;
}
