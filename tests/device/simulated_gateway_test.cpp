// The simulated gateway as a host meets it: through a master on an
// in-process link, with the codec of hart/io_system and, for command 77,
// the sub-device link.

#include "device/simulated_gateway.h"

#include <gtest/gtest.h>

#include "hart/in_process_link.h"
#include "hart/master.h"
#include "hart/packed_ascii.h"
#include "hart/sub_device_link.h"

namespace dd::device {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Joins gateway, link and master without a network: what the master sends goes straight into the
// gateway's Handle, and the returned frame is the answer.
class GatewayTest : public ::testing::Test {
protected:
    // Declared before the link and the master, which both lead back to it. The 3 is the number of
    // devices behind the gateway.
    SimulatedGateway gateway{3};
    // Shared, because a SubDeviceLink takes the link as a shared pointer. The lambda captures the
    // fixture, so the link must not be used after the test has ended.
    std::shared_ptr<hart::InProcessLink> link = std::make_shared<hart::InProcessLink>(
        [this](std::span<const std::uint8_t> request) { return gateway.Handle(request).frame; });
    hart::Master master{*link};

    // Counts from 0, while sub-device indexes and tags count from 1: Behind(1) is LT-002.
    hart::Address Behind(std::size_t index) { return gateway.devices()[index]->LongAddress(); }
};

TEST_F(GatewayTest, ItIsAHart7IoSystemThatListsTheDevicesBehindIt) {
    const auto identity = master.Ask(hart::Address::Short(0), hart::kReadUniqueIdentifier);
    ASSERT_TRUE(identity);
    EXPECT_EQ(hart::DecodeIdentity(*identity).protocolRevision, 7);
    const hart::Address at = gateway.identity().LongAddress();
    const auto capabilities = master.Ask(at, hart::kReadIoSystemCapabilities);
    ASSERT_TRUE(capabilities);
    EXPECT_EQ(hart::DecodeIoSystemCapabilities(*capabilities).SubDevices(), 3);

    std::vector<std::string> ids;
    // Index 0 and index 4 are both refused further down, so the valid range is exactly 1 to 3.
    for (std::uint16_t index = 1; index <= 3; ++index) {
        const auto data = master.Ask(at, hart::kReadSubDeviceIdentitySummary, hart::EncodeSubDeviceIndex(index));
        ASSERT_TRUE(data) << index;
        const auto summary = hart::DecodeSubDeviceSummary(*data);
        EXPECT_EQ(summary.index, index);
        // Card and channel count from 0, so index 3 is card 0, channel 2.
        EXPECT_EQ(summary.route, (hart::SubDeviceRoute{0, static_cast<std::uint8_t>(index - 1)}));
        EXPECT_EQ(summary.longTag, "LT-00" + std::to_string(index));
        EXPECT_EQ(summary.identity.LongAddress().unique, Behind(index - 1u).unique) << "the address it routes by";
        ids.push_back(summary.identity.UniqueId());
    }
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_NE(ids[1], ids[2]);
    for (const std::uint16_t wrong : {0, 4}) {
        hart::Frame request;
        request.address = at;
        request.command = hart::kReadSubDeviceIdentitySummary;
        request.data = hart::EncodeSubDeviceIndex(wrong);
        // Transact is used in place of Ask because the response code itself is wanted; it is the
        // first data byte.
        EXPECT_EQ(master.Transact(request)->data[0], 2) << "index " << wrong << ": invalid selection";
    }
}

TEST_F(GatewayTest, RequestsGoToTheDeviceTheirAddressNames) {
    // By unique address, as a HART-IP gateway routes pass-through requests.
    const auto tag = master.Ask(Behind(1), hart::kReadTagDescriptorDate);
    ASSERT_TRUE(tag);
    EXPECT_EQ(hart::DecodeTag(*tag), "LT-002");
    // By tag, to the broadcast address: only the device of that tag answers.
    hart::Frame find;
    // The all-zero unique address is the broadcast; the tag in the data then decides who answers.
    find.address = hart::Address::Long(0, 0, 0);
    find.command = hart::kReadUniqueIdentifierWithTag;
    // Packs the tag as a field of 8 characters, which takes 6 bytes.
    find.data = hart::PackAscii("LT-003", 8);
    const auto found = master.Transact(find);
    ASSERT_TRUE(found);
    // Transact leaves the two status bytes in place, so they are skipped before decoding; data
    // from Ask is decoded as it comes.
    EXPECT_EQ(hart::DecodeIdentity(std::span(found->data).subspan(2)).LongAddress().unique, Behind(2).unique);
    // Nothing answers at other polling addresses or unknown unique addresses.
    EXPECT_FALSE(master.Ask(hart::Address::Short(1), hart::kReadUniqueIdentifier));
    // An address that belongs to no device yields an empty result, not an exception.
    EXPECT_FALSE(master.Ask(hart::Address::Long(0x23, 0x5D, 0xFFFFFF), hart::kReadUniqueIdentifier));
}

TEST_F(GatewayTest, Command77ReachesTheDeviceOnACardAndChannel) {
    // Wraps the gateway's link for one route. A master on top works as on a direct connection, and
    // address 0 now means the device on that channel, not the gateway.
    hart::SubDeviceLink third(link, {0, 2});
    hart::Master throughIt(third);
    const auto tag = throughIt.Ask(hart::Address::Short(0), hart::kReadTagDescriptorDate);
    ASSERT_TRUE(tag);
    EXPECT_EQ(hart::DecodeTag(*tag), "LT-003");

    // A device that stays silent on its channel: the reply holds the card
    // and channel alone, and the link reports silence.
    EXPECT_FALSE(throughIt.Ask(hart::Address::Short(7), hart::kReadUniqueIdentifier));

    struct Case {
        hart::SubDeviceRoute route;
        const char* message;
    };
    // The message depends on how far the route leads: card 1 does not exist at all, while card 0
    // exists but ends at channel 2.
    for (const Case& each : {Case{{1, 0}, "the I/O system has no I/O card 1"},
                             Case{{0, 3}, "the I/O system has no I/O card 0, channel 3"}}) {
        hart::SubDeviceLink wrong(link, each.route);
        hart::Master throughWrong(wrong);
        try {
            throughWrong.Ask(hart::Address::Short(0), hart::kReadUniqueIdentifier);
            // Reached only when the request returns without an exception, which would otherwise
            // pass unnoticed.
            ADD_FAILURE() << each.message;
        } catch (const hart::LinkError& error) {
            EXPECT_STREQ(error.what(), each.message);
        }
    }
}

TEST(SubDeviceLink, WithoutAnIoSystemAtAddressZeroItSaysSo) {
    // An empty reply is how this link expresses silence.
    auto silent = std::make_shared<hart::InProcessLink>([](std::span<const std::uint8_t>) { return Bytes{}; });
    hart::SubDeviceLink link(silent, {0, 0});
    hart::Master master(link);
    // Silence of the I/O system is an error, unlike silence of a device behind it, which gives an
    // empty result.
    EXPECT_THROW(master.Ask(hart::Address::Short(0), hart::kReadUniqueIdentifier), hart::LinkError);
}

}  // namespace
}  // namespace dd::device
