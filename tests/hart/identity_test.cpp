#include "hart/identity.h"

#include <gtest/gtest.h>

#include "hart/hart_error.h"
#include "hart/packed_ascii.h"

namespace dd::hart {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A HART 7 device's command 0 data, byte for byte as the published layout
// (and Wireshark's HART-IP dissector) reads it: nothing of this
// description's own layout.
const Bytes kHart7Identity{
    254,         // expansion code
    0xE4, 0xA1,  // expanded device type
    5,           // preambles wanted in a request
    7,           // HART protocol major revision
    3,           // device revision
    12,          // software revision
    0x21,        // hardware revision 4, physical signalling 1
    0x02,        // flags
    0x12, 0x34, 0x56,  // device id
    6,           // preambles in the device's replies
    4,           // last device variable code
    0x01, 0x02,  // configuration change counter
    0x10,        // extended field device status
    0x60, 0xA1,  // manufacturer identification code
    0x60, 0xA2,  // private label distributor
    1,           // device profile
};

TEST(Identity, AHart7ReplyIsReadFieldByField) {
    const Identity identity = DecodeIdentity(kHart7Identity);
    EXPECT_EQ(identity.protocolRevision, 7);
    EXPECT_EQ(identity.expandedDeviceType, 0xE4A1);
    EXPECT_EQ(identity.DeviceType(), 0xE4A1) << "from HART 6 on, the expanded code";
    EXPECT_EQ(identity.manufacturer, 0x60A1) << "bytes 17-18, not byte 1";
    EXPECT_EQ(identity.requestPreambles, 5);
    EXPECT_EQ(identity.deviceRevision, 3);
    EXPECT_EQ(identity.softwareRevision, 12);
    EXPECT_EQ(identity.hardwareRevision, 4);
    EXPECT_EQ(identity.physicalSignalling, 1);
    EXPECT_EQ(identity.flags, 0x02);
    EXPECT_EQ(identity.deviceId, 0x123456u);
    EXPECT_EQ(identity.responsePreambles, 6);
    EXPECT_EQ(identity.lastDeviceVariable, 4);
    EXPECT_EQ(identity.configurationChangeCounter, 0x0102);
    EXPECT_EQ(identity.extendedStatus, 0x10);
    EXPECT_EQ(identity.privateLabel, 0x60A2);
    EXPECT_EQ(identity.deviceProfile, 1);
    // The unique address drops the top two bits of the expanded device type.
    EXPECT_EQ(identity.UniqueId(), "24A1123456");
    const Address address = identity.LongAddress();
    EXPECT_TRUE(address.isLong);
    EXPECT_EQ(address.unique, (std::array<std::uint8_t, 5>{0x24, 0xA1, 0x12, 0x34, 0x56}));
    EXPECT_EQ(EncodeIdentity(identity), kHart7Identity) << "what a simulated HART 7 device sends";
}

TEST(Identity, EarlierRevisionsCarryWhatTheyHave) {
    struct Case {
        const char* revision;
        std::size_t bytes;
        int manufacturer;
        int deviceType;
        bool counter;
    };
    for (const Case& c : {Case{"HART 5", 12, 0xE4, 0xA1, false}, Case{"HART 6", 17, 0xE4, 0xE4A1, true},
                          Case{"HART 7 without private label", 19, 0x60A1, 0xE4A1, true}}) {
        SCOPED_TRACE(c.revision);
        Bytes data(kHart7Identity.begin(), kHart7Identity.begin() + static_cast<long>(c.bytes));
        data[4] = c.bytes == 12 ? 5 : c.bytes == 17 ? 6 : 7;
        const Identity identity = DecodeIdentity(data);
        EXPECT_EQ(identity.manufacturer, c.manufacturer);
        EXPECT_EQ(identity.DeviceType(), c.deviceType);
        EXPECT_EQ(identity.configurationChangeCounter.has_value(), c.counter);
        EXPECT_FALSE(identity.privateLabel.has_value());
        EXPECT_EQ(identity.deviceId, 0x123456u);
    }
}

TEST(Identity, WhatIsNoIdentityIsSaid) {
    Bytes shortReply(kHart7Identity.begin(), kHart7Identity.begin() + 11);
    EXPECT_THROW(DecodeIdentity(shortReply), HartError);
    Bytes otherCode = kHart7Identity;
    otherCode[0] = 253;
    try {
        DecodeIdentity(otherCode);
        FAIL() << "expansion code 253 was taken";
    } catch (const HartError& error) {
        EXPECT_NE(std::string(error.what()).find("253"), std::string::npos) << error.what();
    }
}

TEST(Identity, TagsLoseTheirFill) {
    Bytes tagReply = PackAscii("FT-7001", 8);
    tagReply.resize(21, 0);  // descriptor and date follow
    EXPECT_EQ(DecodeTag(tagReply), "FT-7001");
    Bytes longTag(32, 0);
    const std::string text = "Tank 7 outlet \xE9";  // é in Latin-1
    std::copy(text.begin(), text.end(), longTag.begin());
    EXPECT_EQ(DecodeLongTag(longTag), "Tank 7 outlet \xC3\xA9");
    EXPECT_THROW(DecodeLongTag(Bytes(31, 0x41)), HartError);
    EXPECT_THROW(DecodeTag(Bytes(5, 0)), HartError);
}

TEST(FrameCodec, PollingAddressesReach63) {
    Frame request;
    request.address = Address::Short(37);
    request.command = 0;
    const auto bytes = EncodeFrame(request, 5);
    EXPECT_EQ(bytes[6], 0x80 | 37);
    EXPECT_EQ(DecodeFrame(bytes).address.pollingAddress, 37);
}

}  // namespace
}  // namespace dd::hart
