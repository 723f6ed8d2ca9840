#pragma once

// Finding one HART frame in the bytes a serial line brought: line noise
// before the preambles is passed over, at least two preambles and a known
// delimiter start a frame, and the delimiter and byte count tell where it
// ends. Whether the frame is sound is DecodeFrame's to say.

#include <cstddef>
#include <cstdint>
#include <span>

namespace dd::hart {

struct FrameScan {
    enum class Outcome {
        Nothing,     // no frame starts in these bytes (noise, or nothing at all)
        Incomplete,  // a frame starts at `start` and is not whole yet
        Whole,       // bytes [start, end) are one frame, preambles included
    };
    Outcome outcome = Outcome::Nothing;
    std::size_t start = 0;
    std::size_t end = 0;
};

FrameScan ScanForFrame(std::span<const std::uint8_t> bytes);

}  // namespace dd::hart
