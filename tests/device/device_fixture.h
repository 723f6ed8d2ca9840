#pragma once

// A simulated transmitter on a loop of its own, reached through its long
// address by a primary master.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "device/simulated_device.h"
#include "hart/frame_codec.h"

namespace dd::device::testing {

using Bytes = std::vector<std::uint8_t>;
using hart::Address;
using hart::DecodeFrame;
using hart::EncodeFrame;
using hart::Frame;
using hart::FrameType;

inline constexpr std::uint32_t kDeviceId = 0x0A17C3;

inline DeviceOptions FixedClock(DeviceOptions options = {}) {
    options.deviceId = kDeviceId;
    options.trafficMovesClock = false;
    return options;
}

// The four bytes of a single float, most significant first.
inline Bytes FloatBytes(float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    return {static_cast<std::uint8_t>(bits >> 24), static_cast<std::uint8_t>(bits >> 16),
            static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits)};
}

inline float FloatAt(const Bytes& data, std::size_t offset) {
    const std::uint32_t bits = (std::uint32_t{data.at(offset)} << 24) | (std::uint32_t{data.at(offset + 1)} << 16) |
                               (std::uint32_t{data.at(offset + 2)} << 8) | data.at(offset + 3);
    return std::bit_cast<float>(bits);
}

inline Bytes Index(std::uint16_t index, Bytes value = {}) {
    Bytes data{static_cast<std::uint8_t>(index >> 8), static_cast<std::uint8_t>(index)};
    data.insert(data.end(), value.begin(), value.end());
    return data;
}

class DeviceTest : public ::testing::Test {
protected:
    explicit DeviceTest(DeviceOptions options = FixedClock()) : device(std::move(options)) {}

    // The reply to one request; fails the test when the device stays silent.
    Frame Transact(std::uint8_t command, const Bytes& data = {}) {
        Frame request;
        request.address = Address::Long(227, 93, kDeviceId);
        request.command = command;
        request.data = data;
        const auto reply = device.Handle(EncodeFrame(request));
        if (reply.empty()) {
            ADD_FAILURE() << "no answer to command " << int{command};
            return Frame{FrameType::Reply, request.address, command, {0xFF, 0xFF}};
        }
        return DecodeFrame(reply);
    }

    // Response code, device status and data of a reply.
    std::uint8_t Code(std::uint8_t command, const Bytes& data = {}) { return Transact(command, data).data.at(0); }
    static Bytes Payload(const Frame& reply) { return Bytes(reply.data.begin() + 2, reply.data.end()); }

    void Unlock(std::uint16_t code) {
        ASSERT_EQ(Code(175, Index(0, {static_cast<std::uint8_t>(code >> 8), static_cast<std::uint8_t>(code)})), 0);
    }

    SimulatedDevice device;
};

}  // namespace dd::device::testing
