// The serial link against a device that answers out of turn: late, once
// for each copy of a repeated request, or with a stray reply to another
// command first. A reply is taken only for the request it can belong to.
// The fake device and the link hand each other the turn through promises:
// the device holds its second late reply until the link either listens for
// late replies or sends its next request, so a link that would take the
// late reply for the next answer does so on every run.

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <future>

#include "hart/frame_codec.h"
#include "hart/frame_scan.h"
#include "links/serial_link.h"
#include "tests/links/pty_pair.h"

namespace dd::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

// Command 174 for one parameter index, and its reply with one value byte:
// the reply does not say which index it answers.
Bytes ReadIndex(std::uint8_t index) {
    hart::Frame request;
    request.address = hart::Address::Short(0);
    request.command = 174;
    request.data = {0, index};
    return hart::EncodeFrame(request);
}

Bytes IndexValue(std::uint8_t value, std::uint8_t command = 174) {
    hart::Frame reply;
    reply.type = hart::FrameType::Reply;
    reply.address = hart::Address::Short(0);
    reply.command = command;
    reply.data = {0, 0, value};
    return hart::EncodeFrame(reply);
}

// The far end of the pty, read one whole frame at a time.
class FarEnd {
public:
    explicit FarEnd(int fd) : fd_(fd) {}

    // The next whole frame; empty when none came within `limit`.
    Bytes NextFrame(std::chrono::milliseconds limit = 10s) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            const auto scan = hart::ScanForFrame(heard_);
            if (scan.outcome == hart::FrameScan::Outcome::Whole) {
                Bytes frame(heard_.begin() + static_cast<long>(scan.start),
                            heard_.begin() + static_cast<long>(scan.end));
                heard_.erase(heard_.begin(), heard_.begin() + static_cast<long>(scan.end));
                return frame;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return {};
            pollfd ready{fd_, POLLIN, 0};
            if (::poll(&ready, 1, static_cast<int>(std::min<long>(left.count(), 20))) <= 0) continue;
            std::uint8_t chunk[256];
            const auto got = ::read(fd_, chunk, sizeof chunk);
            if (got > 0) heard_.insert(heard_.end(), chunk, chunk + got);
        }
    }

    void Write(const Bytes& bytes) { [[maybe_unused]] const auto written = ::write(fd_, bytes.data(), bytes.size()); }

private:
    int fd_;
    Bytes heard_;
};

TEST(SerialLinkLateReplies, AReplyToARepeatedRequestIsNeverTakenForTheNextOne) {
    PtyPair pty;
    ASSERT_FALSE(pty.path().empty());
    std::promise<void> draining;
    links::SerialOptions options;
    options.path = pty.path();
    options.replyTimeout = 500ms;  // how soon the request is repeated, and the quiet time after
    options.gapTimeout = 30ms;
    options.retries = 2;
    options.onDrainingLateReplies = [&] { draining.set_value(); };
    links::SerialLink link(options);

    auto device = std::async(std::launch::async, [&] {
        FarEnd far(pty.far());
        if (far.NextFrame() != ReadIndex(1)) throw std::runtime_error("no first request");
        if (far.NextFrame() != ReadIndex(1)) throw std::runtime_error("the request was not repeated");
        far.Write(IndexValue(10));  // the first copy's answer, late
        // The repeat's answer comes once the link listens for it, or, where
        // it would not, right after the next request went out.
        auto drained = draining.get_future();
        Bytes next;
        while (next.empty() && drained.wait_for(0ms) != std::future_status::ready) next = far.NextFrame(20ms);
        far.Write(IndexValue(10));
        if (next.empty()) next = far.NextFrame();
        if (next != ReadIndex(2)) throw std::runtime_error("no second request");
        far.Write(IndexValue(20));
    });

    EXPECT_EQ(link.Exchange(ReadIndex(1)), IndexValue(10));
    EXPECT_EQ(link.Exchange(ReadIndex(2)), IndexValue(20)) << "the late reply for index 1 taken for index 2";
    EXPECT_NO_THROW(device.get());
}

TEST(SerialLinkLateReplies, AStrayReplyToAnotherCommandOrDeviceIsPassedOver) {
    hart::Frame otherDevice;
    otherDevice.type = hart::FrameType::Reply;
    otherDevice.address = hart::Address::Short(3);
    otherDevice.command = 174;
    otherDevice.data = {0, 0, 99};
    for (const auto& stray : {IndexValue(99, 1), hart::EncodeFrame(otherDevice)}) {
        PtyPair pty;
        links::SerialOptions options;
        options.path = pty.path();
        links::SerialLink link(options);
        auto device = std::async(std::launch::async, [&] {
            FarEnd far(pty.far());
            if (far.NextFrame() != ReadIndex(1)) throw std::runtime_error("no request");
            far.Write(stray);
            far.Write(IndexValue(10));
        });
        EXPECT_EQ(link.Exchange(ReadIndex(1)), IndexValue(10));
        EXPECT_NO_THROW(device.get());
    }
}

}  // namespace
}  // namespace dd::testing
