#include "hart/frame_scan.h"

namespace dd::hart {
namespace {

constexpr std::uint8_t kPreamble = 0xFF;
constexpr std::size_t kFewestPreambles = 2;

// Address bytes after a delimiter this system reads; zero for a delimiter
// it does not know (expansion bytes, unknown frame types).
std::size_t AddressBytes(std::uint8_t delimiter) {
    if ((delimiter & 0x78) != 0) return 0;
    const auto type = delimiter & 0x07;
    if (type != 1 && type != 2 && type != 6) return 0;
    return (delimiter & 0x80) != 0 ? 5 : 1;
}

}  // namespace

FrameScan ScanForFrame(std::span<const std::uint8_t> bytes) {
    FrameScan scan;
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (bytes[at] != kPreamble) {
            ++at;
            continue;
        }
        const std::size_t run = at;
        while (at < bytes.size() && bytes[at] == kPreamble) ++at;
        if (at == bytes.size()) {
            // Preambles to the end: a frame may follow.
            scan.outcome = FrameScan::Outcome::Incomplete;
            scan.start = run;
            return scan;
        }
        const std::size_t addressBytes = AddressBytes(bytes[at]);
        if (at - run < kFewestPreambles || addressBytes == 0) {
            ++at;  // noise that happens to hold 0xFF
            continue;
        }
        scan.start = run;
        // delimiter, address, command, byte count
        const std::size_t countAt = at + 1 + addressBytes + 1;
        if (countAt >= bytes.size()) {
            scan.outcome = FrameScan::Outcome::Incomplete;
            return scan;
        }
        const std::size_t end = countAt + 1 + bytes[countAt] + 1;  // data, then the check byte
        if (end > bytes.size()) {
            scan.outcome = FrameScan::Outcome::Incomplete;
            return scan;
        }
        scan.outcome = FrameScan::Outcome::Whole;
        scan.end = end;
        return scan;
    }
    return scan;
}

}  // namespace dd::hart
