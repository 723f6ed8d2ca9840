// The data link master's resends: busy (32) and the delayed-response codes
// (33 to 35) bring the same request again, a bounded number of times; any
// other code, and a reply that answers another request, does not.

#include "hart/master.h"

#include <gtest/gtest.h>

#include "hart/hart_error.h"
#include "hart/in_process_link.h"

namespace dd::hart {
namespace {

// A device that answers command 1 with the next of its response codes and
// keeps answering with the last one.
struct ScriptedDevice {
    std::vector<std::uint8_t> codes;
    std::vector<std::vector<std::uint8_t>> requests;

    std::vector<std::uint8_t> operator()(std::span<const std::uint8_t> bytes) {
        requests.emplace_back(bytes.begin(), bytes.end());
        Frame reply;
        reply.type = FrameType::Reply;
        reply.address = DecodeFrame(bytes).address;
        reply.command = DecodeFrame(bytes).command;
        const auto index = std::min(requests.size(), codes.size()) - 1;
        reply.data = {codes[index], 0};
        return EncodeFrame(reply);
    }
};

Frame Command1() {
    Frame request;
    request.address = Address::Long(227, 93, 0x0A17C3);
    request.command = 1;
    return request;
}

struct ResendCase {
    const char* name;
    std::vector<std::uint8_t> codes;
    std::uint8_t answered;
    std::size_t sends;
};

TEST(MasterResends, BusyAndDelayedResponsesAreSentAgainABoundedNumberOfTimes) {
    MasterOptions options;
    options.busyRetries = 3;
    options.busyPause = std::chrono::milliseconds(0);
    const std::vector<ResendCase> cases{
        {"answered at once", {0}, 0, 1},
        {"busy once", {32, 0}, 0, 2},
        {"each delayed-response code", {33, 34, 35, 0}, 0, 4},
        {"busy beyond the bound comes back busy", {32, 32, 32, 32, 32, 0}, 32, 4},
        {"an error code is not sent again", {16, 0}, 16, 1},
        {"a warning is not sent again", {8, 0}, 8, 1},
        {"device status bits are not busy", {64, 0}, 64, 1},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        ScriptedDevice device{test.codes, {}};
        InProcessLink link([&device](std::span<const std::uint8_t> bytes) { return device(bytes); });
        Master master(link, options);
        const auto reply = master.Transact(Command1());
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->data[0], test.answered);
        EXPECT_EQ(device.requests.size(), test.sends);
        for (const auto& request : device.requests) EXPECT_EQ(request, device.requests.front()) << "the same request";
        EXPECT_EQ(master.statistics().transactions, static_cast<int>(test.sends));
    }
}

TEST(MasterResends, AReplyToAnotherRequestIsAnErrorAndNotSentAgain) {
    int sends = 0;
    InProcessLink link([&sends](std::span<const std::uint8_t> bytes) {
        ++sends;
        Frame reply;
        reply.type = FrameType::Reply;
        reply.address = DecodeFrame(bytes).address;
        reply.command = 2;  // not the command asked
        reply.data = {32, 0};
        return EncodeFrame(reply);
    });
    Master master(link, {3, std::chrono::milliseconds(0)});
    EXPECT_THROW(master.Transact(Command1()), HartError);
    EXPECT_EQ(sends, 1);
}

}  // namespace
}  // namespace dd::hart
