/*
 * Converts between structs and the command data exchanged with an I/O system that has sub-devices
 * behind its cards and channels: capabilities, an index, a summary, and whole frames carried
 * inside command 77. For those frames, Wrapped puts the route in front of what Bare leaves of a
 * frame, and Dressed restores the outer parts so that DecodeFrame can read it. Requests carry a
 * preamble count after the route and replies do not, so wrapping and unwrapping must be paired by
 * direction. Data too short for its fixed fields raises a HartError.
 */
#include "hart/io_system.h"

#include <algorithm>

#include "hart/big_endian.h"
#include "hart/hart_error.h"
#include "hart/latin1_text.h"

namespace dd::hart {
namespace {

constexpr std::size_t kCapabilityBytes = 8;
constexpr std::size_t kSummaryBytes = 44;
constexpr std::size_t kSummaryWithRevisionBytes = 48;
constexpr std::size_t kLongTagBytes = 32;
constexpr std::uint8_t kPreamble = 0xFF;

// A frame from its delimiter to its last data byte: what command 77 carries.
std::vector<std::uint8_t> Bare(const Frame& frame) {
    // Zero preambles leave the delimiter as the first byte, and the byte dropped from the end is
    // the check byte.
    auto bytes = EncodeFrame(frame, 0);
    bytes.pop_back();
    return bytes;
}

// The frame that a command 77 carries from `at` on.
Frame Dressed(std::span<const std::uint8_t> data, std::size_t at) {
    // Two is the fewest preambles that may start a frame.
    std::vector<std::uint8_t> bytes(2, kPreamble);
    // The check byte is the exclusive or of the bytes from the delimiter on: 02 80 00 00 gives 82.
    // Worked out from the received bytes themselves, it says nothing about damage on the way.
    std::uint8_t check = 0;
    for (std::size_t i = at; i < data.size(); ++i) {
        bytes.push_back(data[i]);
        check ^= data[i];
    }
    bytes.push_back(check);
    return DecodeFrame(bytes);
}

std::vector<std::uint8_t> Wrapped(const SubDeviceRoute& route, std::optional<int> preambles, const Frame& frame) {
    const auto bare = Bare(frame);
    const std::size_t head = preambles ? 3 : 2;
    // Sized first and copied into: GCC 12 warns falsely of an insert into
    // a short vector.
    std::vector<std::uint8_t> data(head + bare.size());
    data[0] = route.ioCard;
    data[1] = route.channel;
    if (preambles) data[2] = static_cast<std::uint8_t>(*preambles);
    std::copy(bare.begin(), bare.end(), data.begin() + static_cast<long>(head));
    // The limit covers the two or three leading bytes too: a bare frame of 252 bytes fits into a
    // request, one of 253 only into a reply.
    if (data.size() > 255) {
        throw HartError("a frame of " + std::to_string(frame.data.size()) +
                        " data bytes does not fit into command 77 for a sub-device");
    }
    return data;
}

}  // namespace

std::string SubDeviceRoute::Text() const {
    return "I/O card " + std::to_string(ioCard) + ", channel " + std::to_string(channel);
}

std::vector<std::uint8_t> EncodeIoSystemCapabilities(const IoSystemCapabilities& capabilities) {
    std::vector<std::uint8_t> data{static_cast<std::uint8_t>(capabilities.ioCards),
                                   static_cast<std::uint8_t>(capabilities.channelsPerCard),
                                   static_cast<std::uint8_t>(capabilities.subDevicesPerChannel)};
    AppendWord(data, static_cast<unsigned>(capabilities.devicesDetected));
    data.push_back(static_cast<std::uint8_t>(capabilities.delayedResponses));
    data.push_back(capabilities.primaryMaster ? 1 : 0);
    data.push_back(static_cast<std::uint8_t>(capabilities.retries));
    return data;
}

IoSystemCapabilities DecodeIoSystemCapabilities(std::span<const std::uint8_t> data) {
    if (data.size() < kCapabilityBytes) {
        throw HartError("I/O system capabilities need 8 data bytes, the reply holds " + std::to_string(data.size()));
    }
    IoSystemCapabilities capabilities;
    capabilities.ioCards = data[0];
    capabilities.channelsPerCard = data[1];
    capabilities.subDevicesPerChannel = data[2];
    capabilities.devicesDetected = ReadWord(data, 3);
    capabilities.delayedResponses = data[5];
    // Any value but 0 counts as primary, though the encoder writes only 0 or 1.
    capabilities.primaryMaster = data[6] != 0;
    capabilities.retries = data[7];
    return capabilities;
}

std::vector<std::uint8_t> EncodeSubDeviceIndex(std::uint16_t index) {
    std::vector<std::uint8_t> data;
    AppendWord(data, index);
    return data;
}

std::uint16_t DecodeSubDeviceIndex(std::span<const std::uint8_t> data) {
    if (data.size() < 2) throw HartError("a sub-device index takes 2 bytes");
    return ReadWord(data, 0);
}

std::vector<std::uint8_t> EncodeSubDeviceSummary(const SubDeviceSummary& summary) {
    const Identity& identity = summary.identity;
    std::vector<std::uint8_t> data;
    AppendWord(data, summary.index);
    data.push_back(summary.route.ioCard);
    data.push_back(summary.route.channel);
    AppendWord(data, identity.manufacturer);
    AppendWord(data, identity.expandedDeviceType);
    AppendDeviceId(data, identity.deviceId);
    data.push_back(static_cast<std::uint8_t>(identity.protocolRevision));
    auto tag = Latin1FromUtf8(summary.longTag);
    // Measured after the conversion to Latin-1, so a letter that takes two UTF-8 bytes counts
    // once, and before the resize, which would silently cut a longer tag.
    if (tag.size() > kLongTagBytes) throw HartError("the long tag '" + summary.longTag + "' is over 32 characters");
    // DecodeLongTag removes these zero bytes together with trailing blanks, so a tag that ends in
    // blanks comes back without them.
    tag.resize(kLongTagBytes, 0);
    data.insert(data.end(), tag.begin(), tag.end());
    // Twelve bytes and the 32 of the tag come before this, so the revision lands at byte 44, where
    // the decoder looks for it. The result is the 48-byte form.
    data.push_back(static_cast<std::uint8_t>(identity.deviceRevision));
    data.push_back(identity.deviceProfile.value_or(0));
    AppendWord(data, identity.privateLabel.value_or(identity.manufacturer));
    return data;
}

SubDeviceSummary DecodeSubDeviceSummary(std::span<const std::uint8_t> data) {
    if (data.size() < kSummaryBytes) {
        throw HartError("a sub-device summary needs 44 data bytes, the reply holds " + std::to_string(data.size()));
    }
    SubDeviceSummary summary;
    summary.index = ReadWord(data, 0);
    summary.route = {data[2], data[3]};
    Identity& identity = summary.identity;
    identity.manufacturer = ReadWord(data, 4);
    identity.expandedDeviceType = ReadWord(data, 6);
    identity.deviceId = ReadDeviceId(data, 8);
    identity.protocolRevision = data[11];
    summary.longTag = DecodeLongTag(data.subspan(12, kLongTagBytes));
    // A summary of 44 to 47 bytes leaves the device revision at 0 and the profile and private
    // label unset.
    if (data.size() >= kSummaryWithRevisionBytes) {
        identity.deviceRevision = data[44];
        identity.deviceProfile = data[45];
        identity.privateLabel = ReadWord(data, 46);
    }
    return summary;
}

std::vector<std::uint8_t> WrapForSubDevice(const SubDeviceRoute& route, const Frame& frame, int preambles) {
    return Wrapped(route, preambles, frame);
}

std::vector<std::uint8_t> WrapSubDeviceReply(const SubDeviceRoute& route, const Frame& reply) {
    return Wrapped(route, std::nullopt, reply);
}

WrappedFrame UnwrapSubDeviceRequest(std::span<const std::uint8_t> data) {
    if (data.size() < 3) throw HartError("command 77 needs an I/O card, a channel and a frame");
    // The preamble count in byte 2 is skipped and not handed back; the frame starts at byte 3.
    return {{data[0], data[1]}, Dressed(data, 3)};
}

WrappedFrame UnwrapSubDeviceReply(std::span<const std::uint8_t> data) {
    if (data.size() < 2) throw HartError("the reply to command 77 holds no I/O card and channel");
    // A reply has no preamble count, so its frame starts right after the route, at byte 2.
    return {{data[0], data[1]}, Dressed(data, 2)};
}

}  // namespace dd::hart
