/*
 * Plays a HART-IP gateway with a row of simulated devices behind it. Handle decodes a request and
 * sorts it by address: the gateway's own goes to Answer, a broadcast search by tag is offered to
 * the devices in turn, and a device's long address goes straight to that device. Answer also
 * reaches devices by card and channel when a request is wrapped inside another. Requests that go
 * to a device pass through PassToDevice, which notes the bytes used on its loop; replies the
 * gateway makes itself carry no loop exchange. A device's position in devices_ ties together its
 * cached address, route and loop number, so that order must stay fixed.
 */
#include "device/simulated_gateway.h"

#include <algorithm>
#include <string>

#include "device/device_state.h"
#include "hart/hart_error.h"
#include "hart/latin1_text.h"
#include "hart/packed_ascii.h"

namespace dd::device {
namespace {

// The gateway's own identity: a HART 7 device of the transmitter's
// manufacturer and a device type of its own, which no job takes for the
// transmitter.
constexpr std::uint8_t kGatewayDeviceType = 0xFE;
constexpr std::uint32_t kGatewayDeviceId = 0xF00001;
constexpr const char* kGatewayTag = "GW-1";
constexpr const char* kGatewayLongTag = "simulated HART-IP gateway";

// Numbers start at 1 and share one width: the first of 5 devices is "LT-001", the first of 1000 is
// "LT-0001". The size test keeps the unsigned subtraction from wrapping.
std::string TagOf(std::size_t index, int count) {
    const std::string number = std::to_string(index + 1);
    const std::size_t width = count > 999 ? 4 : 3;
    return "LT-" + std::string(number.size() < width ? width - number.size() : 0, '0') + number;
}

std::vector<std::uint8_t> Framed(const hart::Frame& request, std::uint8_t code, std::vector<std::uint8_t> data = {}) {
    hart::Frame reply;
    reply.type = hart::FrameType::Reply;
    reply.address = request.address;
    reply.command = request.command;
    // Sized first and copied into: GCC 12 warns falsely of an insert into
    // a two-byte vector.
    reply.data.resize(2 + data.size());
    // The second byte, the device status, stays at the 0 that resize gave it.
    reply.data[0] = code;
    std::copy(data.begin(), data.end(), reply.data.begin() + 2);
    return hart::EncodeFrame(reply);
}

}  // namespace

SimulatedGateway::SimulatedGateway(int count, std::uint32_t firstDeviceId) {
    // Refusing a count below 1 also makes the devices_.front() below valid.
    if (count < 1 || count > kMostDevices) {
        throw std::invalid_argument("a gateway holds 1 to " + std::to_string(kMostDevices) + " devices");
    }
    for (int i = 0; i < count; ++i) {
        DeviceOptions options;
        // Device ids have 24 bits, so the numbering wraps: after 0xFFFFFF comes 0.
        options.deviceId = (firstDeviceId + static_cast<std::uint32_t>(i)) & 0xFFFFFF;
        auto& device = devices_.emplace_back(std::make_unique<SimulatedDevice>(options));
        device->memory().Set("tag", Variant(TagOf(static_cast<std::size_t>(i), count)));
        addresses_.push_back(device->LongAddress());
    }
    const auto manufacturer = static_cast<std::uint16_t>(devices_.front()->memory().Integer("manufacturer_id"));
    identity_.protocolRevision = 7;
    // The manufacturer goes in the high byte and the type in the low one: manufacturer 0x12 would
    // give 0x12FE.
    identity_.expandedDeviceType = static_cast<std::uint16_t>(manufacturer << 8 | kGatewayDeviceType);
    identity_.manufacturer = manufacturer;
    identity_.requestPreambles = 5;
    identity_.deviceRevision = 1;
    identity_.softwareRevision = 1;
    identity_.deviceId = kGatewayDeviceId;
    identity_.responsePreambles = 5;
    identity_.configurationChangeCounter = 0;
    identity_.extendedStatus = 0;
}

// Fills one card before the next: with 8 channels per card, index 10 would be card 1, channel 2.
// kSendCommandToSubDevice does the reverse sum, so the two must change together.
hart::SubDeviceRoute SimulatedGateway::RouteOf(std::size_t index) {
    return {static_cast<std::uint8_t>(index / kChannelsPerCard), static_cast<std::uint8_t>(index % kChannelsPerCard)};
}

// Finds a device through the cached addresses, which can go stale because a device's id lives in
// its own memory. A cached match is read afresh before it counts. If none holds, the second pass
// refreshes the addresses one by one until one matches, which finds a device whose id has changed;
// an unknown address therefore costs a full pass.
std::optional<std::size_t> SimulatedGateway::DeviceAt(const hart::Address& address) {
    for (std::size_t i = 0; i < addresses_.size(); ++i) {
        if (!addresses_[i].SameDevice(address)) continue;
        // A device may have been given another id since: look again.
        addresses_[i] = devices_[i]->LongAddress();
        if (addresses_[i].SameDevice(address)) return i;
    }
    for (std::size_t i = 0; i < devices_.size(); ++i) {
        addresses_[i] = devices_[i]->LongAddress();
        if (addresses_[i].SameDevice(address)) return i;
    }
    return std::nullopt;
}

SimulatedGateway::Reply SimulatedGateway::PassToDevice(std::size_t index, std::span<const std::uint8_t> requestFrame) {
    auto frame = devices_[index]->Handle(requestFrame);
    // The frame's size must be taken before the frame is moved into the result. Each device has a
    // loop number of its own, so exchanges with different devices do not wait for each other.
    LoopExchange exchange{static_cast<int>(index), requestFrame.size(), frame.size()};
    return {std::move(frame), exchange};
}

SimulatedGateway::Reply SimulatedGateway::Handle(std::span<const std::uint8_t> requestFrame) {
    hart::Frame request;
    try {
        request = hart::DecodeFrame(requestFrame);
    } catch (const hart::HartError&) {
        return {};
    }
    if (request.type != hart::FrameType::Request) return {};
    // Polling address 0 is the gateway itself, so the devices behind it are not reachable by
    // polling address here.
    const bool forGateway = request.address.isLong ? request.address.SameDevice(identity_.LongAddress())
                                                   : request.address.pollingAddress == 0;
    if (forGateway) return Answer(request);
    if (request.address.IsBroadcast() &&
        (request.command == hart::kReadUniqueIdentifierWithTag || request.command == hart::kReadUniqueIdentifierWithLongTag)) {
        // The first device to answer ends the search; those after it do not see the request. Only
        // the answering device's exchange is reported.
        for (std::size_t i = 0; i < devices_.size(); ++i) {
            auto reply = PassToDevice(i, requestFrame);
            if (!reply.frame.empty()) return reply;
        }
        return {};
    }
    if (!request.address.isLong) return {};  // nothing else at other polling addresses
    if (const auto index = DeviceAt(request.address)) return PassToDevice(*index, requestFrame);
    return {};
}

SimulatedGateway::Reply SimulatedGateway::Answer(const hart::Frame& request) {
    switch (request.command) {
        case hart::kReadUniqueIdentifier:
            return {Framed(request, response::kSuccess, hart::EncodeIdentity(identity_)), std::nullopt};
        case hart::kReadTagDescriptorDate: {
            auto data = hart::PackAscii(kGatewayTag, 8);
            const auto descriptor = hart::PackAscii("HART-IP GATEWAY", 16);
            // The tag's 8 characters pack into 6 bytes and the descriptor's 16 into 12, which with
            // the date makes 21 bytes.
            data.insert(data.end(), descriptor.begin(), descriptor.end());
            data.insert(data.end(), {1, 1, 126});  // 1 January 2026
            return {Framed(request, response::kSuccess, std::move(data)), std::nullopt};
        }
        case hart::kReadLongTag: {
            auto data = hart::Latin1FromUtf8(kGatewayLongTag);
            // The long tag is a field of fixed length; the 25 characters of the name are followed
            // by 7 zeros.
            data.resize(32, 0);
            return {Framed(request, response::kSuccess, std::move(data)), std::nullopt};
        }
        case hart::kReadIoSystemCapabilities: {
            hart::IoSystemCapabilities capabilities;
            // Rounds up so that a partly filled last card counts: 10 devices at 8 channels per
            // card would make 2 cards.
            capabilities.ioCards = static_cast<int>((devices_.size() + kChannelsPerCard - 1) / kChannelsPerCard);
            capabilities.channelsPerCard = kChannelsPerCard;
            capabilities.subDevicesPerChannel = 1;
            // The extra one is the gateway itself.
            capabilities.devicesDetected = static_cast<int>(devices_.size()) + 1;
            return {Framed(request, response::kSuccess, hart::EncodeIoSystemCapabilities(capabilities)), std::nullopt};
        }
        case hart::kReadSubDeviceIdentitySummary: {
            // The length is checked first because the index is decoded from these two bytes.
            if (request.data.size() < 2) return {Framed(request, response::kTooFewBytes), std::nullopt};
            const auto index = hart::DecodeSubDeviceIndex(request.data);
            // Sub-devices count from 1. Refusing 0 keeps index - 1 from wrapping to a huge
            // position.
            if (index == 0 || index > devices_.size()) return {Framed(request, response::kInvalidSelection), std::nullopt};
            auto& device = *devices_[index - 1];
            hart::SubDeviceSummary summary;
            summary.index = index;
            summary.route = RouteOf(index - 1);
            // Read from the device's memory on each request, so a changed id or tag shows in the
            // next summary.
            const auto& memory = device.memory();
            const auto manufacturer = static_cast<std::uint16_t>(memory.Integer("manufacturer_id"));
            summary.identity.manufacturer = manufacturer;
            summary.identity.expandedDeviceType =
                static_cast<std::uint16_t>(manufacturer << 8 | memory.Integer("device_type"));
            summary.identity.deviceId = static_cast<std::uint32_t>(memory.Integer("device_id"));
            summary.identity.protocolRevision = static_cast<int>(memory.Integer("universal_revision"));
            summary.identity.deviceRevision = static_cast<int>(memory.Integer("transmitter_revision"));
            summary.longTag = memory.Get("tag").AsString();
            return {Framed(request, response::kSuccess, hart::EncodeSubDeviceSummary(summary)), std::nullopt};
        }
        case hart::kSendCommandToSubDevice: {
            hart::WrappedFrame wrapped;
            try {
                wrapped = hart::UnwrapSubDeviceRequest(request.data);
            } catch (const hart::HartError&) {
                return {Framed(request, response::kTooFewBytes), std::nullopt};
            }
            const std::size_t cards = (devices_.size() + kChannelsPerCard - 1) / kChannelsPerCard;
            // The card is checked before the channel, so a route wrong in both is answered as a
            // wrong card.
            if (wrapped.route.ioCard >= cards) return {Framed(request, hart::kInvalidIoCard), std::nullopt};
            const std::size_t index = wrapped.route.ioCard * std::size_t{kChannelsPerCard} + wrapped.route.channel;
            // Both tests are needed. With 8 channels per card, channel 9 of card 0 would otherwise
            // reach the device on card 1, channel 1; and with 10 devices, card 1, channel 2 gives
            // index 10, which is past the last device.
            if (wrapped.route.channel >= kChannelsPerCard || index >= devices_.size()) {
                return {Framed(request, hart::kInvalidChannel), std::nullopt};
            }
            // The device takes whole frames, so the unwrapped request is encoded again. It still
            // checks the address inside, and a frame meant for another device gets silence even on
            // a valid route.
            const auto inner = hart::EncodeFrame(wrapped.frame);
            Reply passed = PassToDevice(index, inner);
            // A device that stays silent leaves the reply with the card and
            // channel alone.
            std::vector<std::uint8_t> data{wrapped.route.ioCard, wrapped.route.channel};
            if (!passed.frame.empty()) data = hart::WrapSubDeviceReply(wrapped.route, hart::DecodeFrame(passed.frame));
            // Silence is still a success of the gateway's own command. The exchange goes along in
            // both cases, with 0 reply bytes for a silent device, so that its time-out can be
            // counted.
            return {Framed(request, response::kSuccess, std::move(data)), passed.onLoop};
        }
        default:
            return {Framed(request, response::kNotImplemented), std::nullopt};
    }
}

}  // namespace dd::device
