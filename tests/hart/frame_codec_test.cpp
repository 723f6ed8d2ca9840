/*
 * Pins the HART frame codec and the packed ASCII codec to literal bytes. Requests are encoded and
 * compared whole with frames worked out by hand, a reply goes through EncodeFrame and back through
 * DecodeFrame, and a table of malformed frames must raise HartError row by row. The packed text
 * test does the same for PackAscii and UnpackAscii, which turn four characters into three bytes
 * and back. The tests share no state.
 */
#include "hart/frame_codec.h"

#include <gtest/gtest.h>

#include "hart/hart_error.h"
#include "hart/packed_ascii.h"

namespace dd::hart {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(FrameCodec, Command0ByPollingAddressMatchesTheHandWorkedFrame) {
    Frame request;
    request.address = Address::Short(0);
    request.command = 0;
    // preambles, STX short, primary master + address 0, command 0, no data, check byte 02^80
    EXPECT_EQ(EncodeFrame(request), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x80, 0x00, 0x00, 0x82}));
}

TEST(FrameCodec, LongAddressCarriesManufacturerTypeAndDeviceId) {
    Frame request;
    request.address = Address::Long(227, 0x5D, 0x123456);
    request.command = 13;
    // 0xE3 & 0x3F = 0x23 with the primary-master bit: 0xA3
    EXPECT_EQ(EncodeFrame(request, 5),
              (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x82, 0xA3, 0x5D, 0x12, 0x34, 0x56, 0x0D, 0x00, 0x01}));
}

TEST(FrameCodec, ReplyRoundTripsWithStatusBytes) {
    Frame reply;
    reply.type = FrameType::Reply;
    reply.address = Address::Long(227, 0x5D, 0xABCDEF);
    reply.command = 174;
    // The first two data bytes are the response code and the device status; the codec leaves them
    // in data instead of splitting them off.
    reply.data = {0x00, 0x40, 0x01, 0x02, 0x03};
    const Frame decoded = DecodeFrame(EncodeFrame(reply, 7));
    EXPECT_EQ(decoded.type, FrameType::Reply);
    EXPECT_TRUE(decoded.address.isLong);
    EXPECT_TRUE(decoded.address.SameDevice(reply.address));
    EXPECT_EQ(decoded.command, 174);
    EXPECT_EQ(decoded.data, reply.data);
}

TEST(FrameCodec, MalformedFramesAreRejected) {
    const Bytes good{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x80, 0x00, 0x00, 0x82};
    // The rows for delimiter, expansion bits, preambles and status bytes carry a correct check
    // byte (0x22 ^ 0x80 = 0xA2), so a decoder that tested only the check byte would let them
    // through.
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"bad check byte", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x80, 0x00, 0x00, 0x83}},
        {"short frame", {0xFF, 0xFF, 0x02, 0x80, 0x00}},
        {"byte count larger than the data", {0xFF, 0xFF, 0x02, 0x80, 0x00, 0x03, 0x01, 0x81}},
        {"byte count smaller than the data", {0xFF, 0xFF, 0x02, 0x80, 0x00, 0x00, 0x01, 0x82}},
        {"unknown delimiter", {0xFF, 0xFF, 0x03, 0x80, 0x00, 0x00, 0x83}},
        {"expansion bits set", {0xFF, 0xFF, 0x22, 0x80, 0x00, 0x00, 0xA2}},
        {"no preambles", {0x02, 0x80, 0x00, 0x00, 0x82}},
        {"only preambles", {0xFF, 0xFF, 0xFF}},
        {"reply without status bytes", {0xFF, 0xFF, 0x06, 0x80, 0x00, 0x00, 0x86}},
        {"empty", {}},
    };
    EXPECT_NO_THROW(DecodeFrame(good));
    for (const auto& c : cases) EXPECT_THROW(DecodeFrame(c.bytes), HartError) << c.what;
}

TEST(PackedAscii, TagOfTheUniversalCommands) {
    // Six bits a character: T E S T is 010100 000101 010011 010100, regrouped as 0x50 0x54 0xD4.
    // The four fill blanks (100000 each) give 0x82 0x08 0x20.
    EXPECT_EQ(PackAscii("TEST", 8), (Bytes{0x50, 0x54, 0xD4, 0x82, 0x08, 0x20}));
    EXPECT_EQ(PackAscii("test", 8), PackAscii("TEST", 8));
    EXPECT_EQ(UnpackAscii(PackAscii("TEST", 8)), "TEST    ");
    const std::string all = "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_ !\"#$%&'()*+,-./0123456789:;<=>?";
    EXPECT_EQ(UnpackAscii(PackAscii(all, 64)), all);
    EXPECT_THROW(PackAscii("TOO LONG!", 8), HartError);
    EXPECT_THROW(PackAscii("tab\t", 8), HartError);
    EXPECT_THROW(PackAscii("{", 8), HartError);
    EXPECT_THROW(UnpackAscii(Bytes{0x01, 0x02}), HartError);
}

}  // namespace
}  // namespace dd::hart
