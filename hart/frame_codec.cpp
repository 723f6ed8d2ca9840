/*
 * Converts between a Frame and its bytes on the loop. EncodeFrame and DecodeFrame mirror each
 * other: the master and burst bits share the first address byte on the wire but are flags of their
 * own in Address, split off on decoding and merged back on encoding. Both compute the parity with
 * CheckByte, and both raise HartError for what does not fit the format.
 */
#include "hart/frame_codec.h"

#include <string>

#include "hart/hart_error.h"

namespace dd::hart {
namespace {

constexpr std::uint8_t kPreamble = 0xFF;
constexpr std::uint8_t kLongAddressBit = 0x80;
constexpr std::uint8_t kFrameTypeMask = 0x07;
constexpr std::uint8_t kMasterBit = 0x80;
constexpr std::uint8_t kBurstBit = 0x40;

// The preambles must not be in the span, as an odd number of them would change the parity. The
// bytes 02 80 00 00 give 0x82.
std::uint8_t CheckByte(std::span<const std::uint8_t> bytes) {
    std::uint8_t parity = 0;
    for (auto byte : bytes) parity ^= byte;
    return parity;
}

std::string Hex(std::uint8_t value) {
    static const char digits[] = "0123456789ABCDEF";
    return {'0', 'x', digits[value >> 4], digits[value & 0xF]};
}

}  // namespace

// The top two bits of the manufacturer code are cut off because their places in the first byte
// belong to the master and burst flags; of the device id the low 24 bits are kept.
Address Address::Long(std::uint8_t manufacturer, std::uint8_t deviceType, std::uint32_t deviceId,
                       bool primaryMaster) {
    Address address;
    address.isLong = true;
    address.primaryMaster = primaryMaster;
    address.unique = {static_cast<std::uint8_t>(manufacturer & 0x3F), deviceType,
                      static_cast<std::uint8_t>(deviceId >> 16), static_cast<std::uint8_t>(deviceId >> 8),
                      static_cast<std::uint8_t>(deviceId)};
    return address;
}

Address Address::Short(std::uint8_t pollingAddress, bool primaryMaster) {
    Address address;
    address.pollingAddress = static_cast<std::uint8_t>(pollingAddress & 0x3F);
    address.primaryMaster = primaryMaster;
    return address;
}

bool Address::IsBroadcast() const {
    return isLong && (unique[0] & 0x3F) == 0 && unique[1] == 0 && unique[2] == 0 && unique[3] == 0 && unique[4] == 0;
}

// Master and burst bits are left out, so the same device matches whichever master is talking. A
// short and a long address never match, even if they belong to one device.
bool Address::SameDevice(const Address& other) const {
    if (isLong != other.isLong) return false;
    if (!isLong) return pollingAddress == other.pollingAddress;
    return (unique[0] & 0x3F) == (other.unique[0] & 0x3F) && unique[1] == other.unique[1] &&
           unique[2] == other.unique[2] && unique[3] == other.unique[3] && unique[4] == other.unique[4];
}

std::vector<std::uint8_t> EncodeFrame(const Frame& frame, int preambles) {
    // The byte count is a single byte on the wire.
    if (frame.data.size() > 255) throw HartError("frame data of " + std::to_string(frame.data.size()) + " bytes");
    if ((frame.type == FrameType::Reply || frame.type == FrameType::Burst) && frame.data.size() < 2) {
        throw HartError("a reply carries at least the two status bytes");
    }
    // `preambles` must not be negative, since the cast would make a huge size of it. DecodeFrame
    // refuses a frame written with fewer than two.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(preambles), kPreamble);
    const std::size_t start = bytes.size();
    // A request to a long address gets 0x82, a reply from a short one 0x06.
    bytes.push_back(static_cast<std::uint8_t>((frame.address.isLong ? kLongAddressBit : 0) |
                                              static_cast<std::uint8_t>(frame.type)));
    const std::uint8_t flags = static_cast<std::uint8_t>((frame.address.primaryMaster ? kMasterBit : 0) |
                                                         (frame.address.burstMode ? kBurstBit : 0));
    if (frame.address.isLong) {
        bytes.push_back(static_cast<std::uint8_t>(flags | (frame.address.unique[0] & 0x3F)));
        bytes.insert(bytes.end(), frame.address.unique.begin() + 1, frame.address.unique.end());
    } else {
        bytes.push_back(static_cast<std::uint8_t>(flags | (frame.address.pollingAddress & 0x3F)));
    }
    bytes.push_back(frame.command);
    bytes.push_back(static_cast<std::uint8_t>(frame.data.size()));
    bytes.insert(bytes.end(), frame.data.begin(), frame.data.end());
    bytes.push_back(CheckByte(std::span(bytes).subspan(start)));
    return bytes;
}

Frame DecodeFrame(std::span<const std::uint8_t> bytes) {
    std::size_t at = 0;
    while (at < bytes.size() && bytes[at] == kPreamble) ++at;
    if (at < 2) throw HartError("frame without preambles");
    if (at >= bytes.size()) throw HartError("frame ends after its preambles");
    const std::size_t start = at;
    const std::uint8_t delimiter = bytes[at++];
    Frame frame;
    switch (delimiter & kFrameTypeMask) {
        case 1: frame.type = FrameType::Burst; break;
        case 2: frame.type = FrameType::Request; break;
        case 6: frame.type = FrameType::Reply; break;
        default: throw HartError("unknown delimiter " + Hex(delimiter));
    }
    // Bits 3 to 6 must be clear: 0x22 passes the switch as a request but is refused here.
    if ((delimiter & 0x78) != 0) throw HartError("unknown delimiter " + Hex(delimiter));
    frame.address.isLong = (delimiter & kLongAddressBit) != 0;
    const std::size_t addressBytes = frame.address.isLong ? 5 : 1;
    // `at` is past the delimiter here, so the address, command, byte count and check byte must
    // still follow: four bytes for a short address, eight for a long one. The reads up to the byte
    // count rely on this.
    if (bytes.size() < at + addressBytes + 2 + 1) throw HartError("short frame");
    const std::uint8_t first = bytes[at];
    frame.address.primaryMaster = (first & kMasterBit) != 0;
    frame.address.burstMode = (first & kBurstBit) != 0;
    if (frame.address.isLong) {
        frame.address.unique[0] = static_cast<std::uint8_t>(first & 0x3F);
        for (std::size_t i = 1; i < 5; ++i) frame.address.unique[i] = bytes[at + i];
    } else {
        // Polling addresses 0 to 63 (HART 5 devices take 0 to 15 and leave
        // a frame for a higher one unanswered).
        frame.address.pollingAddress = static_cast<std::uint8_t>(first & 0x3F);
    }
    at += addressBytes;
    frame.command = bytes[at++];
    const std::size_t count = bytes[at++];
    if (bytes.size() < at + count + 1) throw HartError("short frame: byte count " + std::to_string(count));
    // Bytes after the check byte are refused too, so the caller has to cut out exactly one frame
    // first.
    if (bytes.size() != at + count + 1) throw HartError("byte count " + std::to_string(count) + " does not match the frame");
    frame.data.assign(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + count));
    const std::uint8_t check = bytes[at + count];
    // `at` now points at the first data byte, so the span runs from the delimiter to the last data
    // byte.
    if (CheckByte(bytes.subspan(start, at + count - start)) != check) throw HartError("bad check byte " + Hex(check));
    // Tested after the parity, so a damaged frame is reported as such first.
    if ((frame.type == FrameType::Reply || frame.type == FrameType::Burst) && frame.data.size() < 2) {
        throw HartError("reply without its two status bytes");
    }
    return frame;
}

}  // namespace dd::hart
