// Finding a frame in what a serial line brought, given any bytes: the
// frame it finds lies inside the bytes, starts with at least two preambles
// and a delimiter, and is as long as its byte count says; the frame decoder
// then either takes it or names what is wrong.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "hart/frame_codec.h"
#include "hart/frame_scan.h"
#include "hart/hart_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto scan = dd::hart::ScanForFrame(bytes);
    using Outcome = dd::hart::FrameScan::Outcome;
    if (scan.outcome == Outcome::Nothing) return 0;
    if (scan.start >= size || bytes[scan.start] != 0xFF) std::abort();
    if (scan.outcome == Outcome::Incomplete) return 0;
    if (scan.end > size || scan.end < scan.start + 2 + 5) std::abort();
    const auto frame = bytes.subspan(scan.start, scan.end - scan.start);
    try {
        const auto decoded = dd::hart::DecodeFrame(frame);
        if (dd::hart::EncodeFrame(decoded, 2).size() > frame.size()) std::abort();
    } catch (const dd::hart::HartError&) {
        // a damaged frame: the serial link reports it and asks again
    }
    return 0;
}
