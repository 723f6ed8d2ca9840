/*
 * Feeds the simulated device input that no orderly host would send and demands a decodable reply
 * or silence, never an exception. The three tests attack different layers: random data inside
 * valid frames, damage to the frame itself, and unsuitable values already in memory.
 */
#include <gtest/gtest.h>

#include <random>

#include "device_fixture.h"

namespace dd::device::testing {
namespace {

// Whatever arrives, the device answers with a well-formed reply or not at
// all, and never fails.
TEST(DeviceRobustness, AnyCommandWithAnyDataGetsAWellFormedReplyOrNone) {
    SimulatedDevice device(FixedClock());
    // Opens the lock so that the random writes get past it and reach the checks of their values.
    device.memory().Set("parOperationCode", 437);
    // A fixed seed repeats the same bytes on each run with the same library, so a failure can be
    // reproduced.
    std::mt19937 random(20240517);
    std::uniform_int_distribution<int> byte(0, 255);
    // An int, because an eight-bit counter would wrap at 255 and never end the loop. One device
    // serves all requests, so later ones also meet whatever earlier writes left behind.
    for (int command = 0; command < 256; ++command) {
        for (const std::size_t length : {0u, 1u, 2u, 3u, 5u, 10u, 24u, 40u}) {
            Frame request;
            request.address = Address::Long(227, 93, kDeviceId);
            request.command = static_cast<std::uint8_t>(command);
            for (std::size_t i = 0; i < length; ++i) request.data.push_back(static_cast<std::uint8_t>(byte(random)));
            // Limits the index to 0 to 255; a random 16-bit index would seldom name a parameter.
            if (command == 175 && length >= 2) request.data[0] = 0;  // reach real parameters too
            std::vector<std::uint8_t> reply;
            ASSERT_NO_THROW(reply = device.Handle(EncodeFrame(request))) << command;
            if (reply.empty()) continue;
            Frame decoded;
            ASSERT_NO_THROW(decoded = DecodeFrame(reply)) << command;
            EXPECT_EQ(decoded.command, command);
            EXPECT_EQ(decoded.type, FrameType::Reply);
        }
    }
}

TEST(DeviceRobustness, DamagedFramesAreIgnored) {
    SimulatedDevice device(FixedClock());
    Frame request;
    request.address = Address::Long(227, 93, kDeviceId);
    request.command = 174;
    request.data = {0x00, 0x2E};
    const auto good = EncodeFrame(request);
    for (std::size_t at = 0; at < good.size(); ++at) {
        for (const std::uint8_t flip : {0x01, 0x10, 0x80}) {
            auto damaged = good;
            damaged[at] ^= flip;
            std::vector<std::uint8_t> reply;
            ASSERT_NO_THROW(reply = device.Handle(damaged));
            // This holds for each byte of the frame, the preambles included.
            EXPECT_TRUE(reply.empty()) << "byte " << at << " ^ " << int{flip};
        }
        auto cut = good;
        // Here at is below the full size, so at least one byte is missing; at 0 the device gets an
        // empty request.
        cut.resize(at);
        EXPECT_TRUE(device.Handle(cut).empty()) << "cut at " << at;
    }
}

TEST(DeviceRobustness, OddValuesInMemoryStillGiveWellFormedReplies) {
    SimulatedDevice device(FixedClock());
    // Setting the memory bypasses the checks that a command would make, such as the limit of 20
    // preambles.
    device.memory().Set("tag", "lower {case} and far too long for a tag");
    device.memory().Set("date", "not a date");
    device.memory().Set("parMeasuredValue", "text");
    device.memory().Set("parFullCalibration", 1e300);
    device.memory().Set("device_flags", -7);
    device.memory().Set("response_preambles", 200);
    for (const std::uint8_t command : {0, 1, 2, 3, 13, 15}) {
        Frame request;
        request.address = Address::Long(227, 93, kDeviceId);
        request.command = command;
        const auto reply = device.Handle(EncodeFrame(request));
        ASSERT_FALSE(reply.empty()) << int{command};
        EXPECT_EQ(DecodeFrame(reply).data.at(0), 0) << int{command};
    }
}

}  // namespace
}  // namespace dd::device::testing
