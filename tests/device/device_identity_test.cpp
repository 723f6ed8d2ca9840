#include <gtest/gtest.h>

#include "device_fixture.h"

namespace dd::device::testing {
namespace {

// Identity data of command 0, worked out by hand: expansion code 254,
// manufacturer 227 (E3), device type 93 (5D), 5 request preambles,
// universal revision 5, device revision 2, software revision 1, hardware
// revision 1 in the upper five bits with physical signaling 0 in the lower
// three (0x08), no flags, device id 0A 17 C3.
const Bytes kIdentity{0xFE, 0xE3, 0x5D, 0x05, 0x05, 0x02, 0x01, 0x08, 0x00, 0x0A, 0x17, 0xC3};

TEST(DeviceIdentity, Command0ByPollingAddressIsAnsweredByteForByte) {
    SimulatedDevice device(FixedClock());
    // STX, primary master with polling address 0, command 0, no data; check 02^80 = 82.
    const Bytes request{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x80, 0x00, 0x00, 0x82};
    // ACK, same address, command 0, 14 bytes: response code 0, status 0 and
    // the identity; the check byte is the XOR of everything from the ACK on.
    Bytes expected{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x06, 0x80, 0x00, 0x0E, 0x00, 0x00};
    expected.insert(expected.end(), kIdentity.begin(), kIdentity.end());
    expected.push_back(0x1D);
    EXPECT_EQ(device.Handle(request), expected);
}

TEST(DeviceIdentity, Command0ByLongAddressIsAnsweredByteForByte) {
    SimulatedDevice device(FixedClock());
    // Long frame: 0xE3 & 0x3F = 0x23 with the primary-master bit gives A3.
    const Bytes request{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x82, 0xA3, 0x5D, 0x0A, 0x17, 0xC3, 0x00, 0x00, 0xA2};
    Bytes expected{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x86, 0xA3, 0x5D, 0x0A, 0x17, 0xC3, 0x00, 0x0E, 0x00, 0x00};
    expected.insert(expected.end(), kIdentity.begin(), kIdentity.end());
    expected.push_back(0x3D);
    EXPECT_EQ(device.Handle(request), expected);
}

TEST(DeviceIdentity, AnswersOnlyItsOwnAddress) {
    DeviceOptions options = FixedClock();
    options.pollingAddress = 3;
    SimulatedDevice device(options);
    const auto ask = [&](Address address, std::uint8_t command = 0) {
        Frame request;
        request.address = address;
        request.command = command;
        return !device.Handle(EncodeFrame(request)).empty();
    };
    EXPECT_TRUE(ask(Address::Short(3)));
    EXPECT_TRUE(ask(Address::Short(3, false)));
    EXPECT_FALSE(ask(Address::Short(0)));
    EXPECT_TRUE(ask(Address::Long(227, 93, kDeviceId)));
    EXPECT_FALSE(ask(Address::Long(227, 93, kDeviceId + 1)));
    EXPECT_FALSE(ask(Address::Long(226, 93, kDeviceId)));
    EXPECT_FALSE(ask(Address::Long(227, 94, kDeviceId)));
    EXPECT_FALSE(ask(Address::Long(0, 0, 0)));  // the broadcast address is for command 11 only
}

TEST(DeviceIdentity, SecondaryMasterGetsItsAddressBack) {
    SimulatedDevice device(FixedClock());
    Frame request;
    request.address = Address::Long(227, 93, kDeviceId, false);
    const Frame reply = DecodeFrame(device.Handle(EncodeFrame(request)));
    EXPECT_EQ(reply.type, FrameType::Reply);
    EXPECT_FALSE(reply.address.primaryMaster);
    EXPECT_TRUE(reply.address.SameDevice(request.address));
}

TEST(DeviceIdentity, MalformedOrForeignFramesGetNoAnswer) {
    SimulatedDevice device(FixedClock());
    const struct {
        const char* what;
        Bytes frame;
    } cases[] = {
        {"bad check byte", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x80, 0x00, 0x00, 0x83}},
        {"short frame", {0xFF, 0xFF, 0x02, 0x80, 0x00}},
        {"byte count larger than the data", {0xFF, 0xFF, 0x02, 0x80, 0x00, 0x03, 0x01, 0x81}},
        {"byte count smaller than the data", {0xFF, 0xFF, 0x02, 0x80, 0x00, 0x00, 0x01, 0x82}},
        {"unknown delimiter", {0xFF, 0xFF, 0x03, 0x80, 0x00, 0x00, 0x83}},
        {"no preambles", {0x02, 0x80, 0x00, 0x00, 0x82}},
        {"nothing", {}},
        {"a reply of another device", {0xFF, 0xFF, 0x06, 0x80, 0x00, 0x02, 0x00, 0x00, 0x84}},
        {"a burst frame", {0xFF, 0xFF, 0x01, 0x80, 0x00, 0x02, 0x00, 0x00, 0x83}},
    };
    for (const auto& c : cases) EXPECT_TRUE(device.Handle(c.frame).empty()) << c.what;
    EXPECT_EQ(device.memory().Integer("parOperationCode"), 0);
}

class DeviceCommandTest : public DeviceTest {};

TEST_F(DeviceCommandTest, Command13CarriesTagAndDescriptorAsPackedAsciiAndTheDate) {
    const Frame reply = Transact(13);
    EXPECT_EQ(reply.data, (Bytes{0x00, 0x00,
                                 // "VELOMIR " in four-character groups of 6-bit codes
                                 0x58, 0x53, 0x0F, 0x34, 0x94, 0xA0,
                                 // "LEVEL TANK 1    "
                                 0x30, 0x55, 0x85, 0x32, 0x05, 0x01, 0x38, 0xB8, 0x31, 0x82, 0x08, 0x20,
                                 // 17 May 2024: day, month, year - 1900
                                 0x11, 0x05, 0x7C}));
}

TEST_F(DeviceCommandTest, Command11AnswersOnlyWhenTheTagMatches) {
    const Bytes velomir{0x58, 0x53, 0x0F, 0x34, 0x94, 0xA0};
    EXPECT_EQ(Payload(Transact(11, velomir)), kIdentity);

    Frame request;
    request.address = Address::Long(0, 0, 0);  // broadcast
    request.command = 11;
    request.data = velomir;
    EXPECT_FALSE(device.Handle(EncodeFrame(request)).empty());
    request.data = {0x58, 0x53, 0x0F, 0x34, 0x94, 0x81};  // "VELOMIRA"
    EXPECT_TRUE(device.Handle(EncodeFrame(request)).empty());

    EXPECT_EQ(Code(11, {0x58, 0x53}), 5);
}

TEST_F(DeviceCommandTest, TagWrittenWithCommand18IsTheDevicesTag) {
    device.memory().Set("parOperationCode", 412);
    // "TANK-7  ", "OUTLET SIDE     ", 1 Feb 2025
    Bytes request{0x50, 0x13, 0x8B, 0xB7, 0x78, 0x20};
    const Bytes descriptor{0x3D, 0x55, 0x0C, 0x15, 0x48, 0x13, 0x24, 0x41, 0x60, 0x82, 0x08, 0x20};
    request.insert(request.end(), descriptor.begin(), descriptor.end());
    request.insert(request.end(), {0x01, 0x02, 0x7D});
    const Frame reply = Transact(18, request);
    EXPECT_EQ(Payload(reply), request);
    EXPECT_EQ(device.memory().Get("tag"), Variant("TANK-7  "));
    EXPECT_EQ(device.memory().Get("parTagNumber"), Variant("TANK-7  "));
    EXPECT_EQ(device.memory().Get("descriptor"), Variant("OUTLET SIDE     "));
    EXPECT_EQ(device.memory().Get("date"), Variant("2025-02-01"));
    EXPECT_EQ(Payload(Transact(13)), request);
}

TEST_F(DeviceCommandTest, UnknownCommandIsNotImplemented) {
    EXPECT_EQ(Code(200), 64);
    EXPECT_EQ(Code(7), 64);
}

TEST_F(DeviceCommandTest, ReadCommandsCarryTheirFieldsInOrder) {
    const struct {
        std::uint8_t command;
        std::size_t bytes;
    } reads[] = {{0, 12}, {1, 5}, {2, 8}, {3, 9}, {12, 24}, {13, 21}, {14, 16}, {15, 17}, {16, 3}, {48, 6}};
    for (const auto& read : reads) {
        const Frame reply = Transact(read.command);
        EXPECT_EQ(reply.data.at(0), 0) << int{read.command};
        EXPECT_EQ(reply.data.size(), read.bytes + 2) << int{read.command};
    }
    // Command 15: alarm selection 1 (MIN), transfer function 0, range unit
    // 57 (%), upper and lower range value, damping 3 s, not write
    // protected, distributor 250.
    const Bytes output = Payload(Transact(15));
    EXPECT_EQ(Bytes(output.begin(), output.begin() + 3), (Bytes{0x01, 0x00, 0x39}));
    EXPECT_EQ(FloatAt(output, 11), 3.0f);
    EXPECT_EQ(Bytes(output.begin() + 15, output.end()), (Bytes{0x00, 0xFA}));
    // Command 14: serial number 40117, unit m (45), limits 20 and 0 m.
    const Bytes sensor = Payload(Transact(14));
    EXPECT_EQ(Bytes(sensor.begin(), sensor.begin() + 4), (Bytes{0x00, 0x9C, 0xB5, 0x2D}));
    EXPECT_EQ(FloatAt(sensor, 4), 20.0f);
    EXPECT_EQ(FloatAt(sensor, 8), 0.0f);
}

}  // namespace
}  // namespace dd::device::testing
