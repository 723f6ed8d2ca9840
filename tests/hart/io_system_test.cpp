/*
 * Checks the replies and requests by which a HART I/O system reports and reaches the devices
 * behind it. Literal reply bytes are decoded, compared field by field and encoded again, so both
 * directions are held to one layout. Command 77 is tested as an envelope: a frame is wrapped with
 * its card and channel, compared byte for byte, then unwrapped to the same route and frame.
 * Replies cut short, and a request too big for the envelope, must raise HartError.
 */
#include "hart/io_system.h"

#include <gtest/gtest.h>

#include "hart/hart_error.h"

namespace dd::hart {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A gateway's command 74 reply data, byte for byte from the published layout.
const Bytes kCapabilities{
    2,           // I/O cards
    8,           // channels per card
    1,           // sub-devices per channel
    0x00, 0x04,  // devices detected: the gateway and three behind it
    3,           // delayed responses
    1,           // primary master on its channels
    2,           // retries
};

TEST(IoSystem, CapabilitiesAreReadFieldByFieldAndWrittenBack) {
    const IoSystemCapabilities capabilities = DecodeIoSystemCapabilities(kCapabilities);
    EXPECT_EQ(capabilities.ioCards, 2);
    EXPECT_EQ(capabilities.channelsPerCard, 8);
    EXPECT_EQ(capabilities.subDevicesPerChannel, 1);
    EXPECT_EQ(capabilities.devicesDetected, 4);
    EXPECT_EQ(capabilities.SubDevices(), 3) << "the count includes the I/O system itself";
    EXPECT_EQ(capabilities.delayedResponses, 3);
    EXPECT_TRUE(capabilities.primaryMaster);
    EXPECT_EQ(capabilities.retries, 2);
    EXPECT_EQ(EncodeIoSystemCapabilities(capabilities), kCapabilities);
}

TEST(IoSystem, SubDeviceSummaryIsReadFieldByField) {
    // The fixed part is 12 bytes, and the long tag fills the other 32 of the 44. The tag here has
    // 17 characters, so resize adds 15 zeros, which the decoder must drop again.
    Bytes data{0x00, 0x02,        // index
               1,                 // I/O card
               5,                 // channel
               0x60, 0xA1,        // manufacturer
               0xE4, 0xA1,        // expanded device type
               0x12, 0x34, 0x56,  // device id
               7};                // HART revision
    const std::string tag = "FT-7001 Feed flow";
    data.insert(data.end(), tag.begin(), tag.end());
    data.resize(44, 0);
    const SubDeviceSummary summary = DecodeSubDeviceSummary(data);
    EXPECT_EQ(summary.index, 2);
    EXPECT_EQ(summary.route, (SubDeviceRoute{1, 5}));
    EXPECT_EQ(summary.identity.manufacturer, 0x60A1);
    EXPECT_EQ(summary.identity.expandedDeviceType, 0xE4A1);
    EXPECT_EQ(summary.identity.deviceId, 0x123456u);
    EXPECT_EQ(summary.identity.protocolRevision, 7);
    EXPECT_EQ(summary.identity.UniqueId(), "24A1123456") << "the address a gateway routes by";
    EXPECT_EQ(summary.longTag, tag);
    EXPECT_FALSE(summary.identity.deviceProfile) << "a 44-byte summary has no revision fields";

    // Four more bytes make the 48-byte form: device revision, device profile and a two-byte
    // private label. Encoding must give back all 48.
    data.insert(data.end(), {3, 1, 0x60, 0xA2});
    const SubDeviceSummary longer = DecodeSubDeviceSummary(data);
    EXPECT_EQ(longer.identity.deviceRevision, 3);
    EXPECT_EQ(longer.identity.deviceProfile, 1);
    EXPECT_EQ(longer.identity.privateLabel, 0x60A2);
    EXPECT_EQ(EncodeSubDeviceSummary(longer), data);
}

// The first three replies are one byte below what their fields need: 7 of 8, 43 of 44, 1 of 2. In
// the last, delimiter 0x86 announces a five-byte address and only one byte of it follows.
TEST(IoSystem, ShortRepliesAreRefusedNotRead) {
    EXPECT_THROW(DecodeIoSystemCapabilities(Bytes(7, 0)), HartError);
    EXPECT_THROW(DecodeSubDeviceSummary(Bytes(43, 0)), HartError);
    EXPECT_THROW(DecodeSubDeviceIndex(Bytes(1, 0)), HartError);
    EXPECT_THROW(UnwrapSubDeviceRequest(Bytes{1, 2}), HartError);
    EXPECT_THROW(UnwrapSubDeviceReply(Bytes{1}), HartError);
    EXPECT_THROW(UnwrapSubDeviceReply(Bytes{1, 2, 0x86, 0x80}), HartError) << "a frame cut short";
}

TEST(IoSystem, Command77CarriesTheFrameWithoutPreamblesOrCheckByte) {
    Frame request;
    request.address = Address::Long(0x24, 0xA1, 0x123456);
    request.command = 3;
    request.data = {9};
    const Bytes wrapped = WrapForSubDevice({1, 5}, request, 5);
    // Card 1, channel 5, five preambles, then the frame from its delimiter to its data. 0xA4 is
    // 0x24 with the primary-master bit.
    EXPECT_EQ(wrapped, (Bytes{1, 5, 5, 0x82, 0xA4, 0xA1, 0x12, 0x34, 0x56, 3, 1, 9}));
    const WrappedFrame unwrapped = UnwrapSubDeviceRequest(wrapped);
    EXPECT_EQ(unwrapped.route, (SubDeviceRoute{1, 5}));
    EXPECT_TRUE(unwrapped.frame.address.SameDevice(request.address));
    EXPECT_EQ(unwrapped.frame.command, 3);
    EXPECT_EQ(unwrapped.frame.data, request.data);

    Frame reply = request;
    reply.type = FrameType::Reply;
    reply.data = {0, 0x40, 1, 2};
    const Bytes back = WrapSubDeviceReply({1, 5}, reply);
    // A wrapped reply has no preamble count, so the delimiter is already the third byte.
    EXPECT_EQ(back, (Bytes{1, 5, 0x86, 0xA4, 0xA1, 0x12, 0x34, 0x56, 3, 4, 0, 0x40, 1, 2}));
    EXPECT_EQ(UnwrapSubDeviceReply(back).frame.data, reply.data);

    // Route, preamble count and frame header take 11 bytes, so 250 bytes of data would make 261.
    request.data.assign(250, 0);
    EXPECT_THROW(WrapForSubDevice({0, 0}, request), HartError) << "no room in command 77's 255 bytes";
}

}  // namespace
}  // namespace dd::hart
