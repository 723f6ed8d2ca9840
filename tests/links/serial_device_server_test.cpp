// The simulated device's side of a serial line, with a master that sends
// and never reads: the device must keep hearing and its event loop must
// stay free for everything else it serves.

#include "links/serial_device_server.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <asio.hpp>
#include <atomic>
#include <future>
#include <thread>

#include "hart/frame_codec.h"
#include "tests/links/link_test_frames.h"
#include "tests/links/pty_pair.h"

namespace dd::testing {
namespace {

using namespace std::chrono_literals;

TEST(SerialDeviceServer, AMasterThatNeverReadsHoldsUpNothingButItsOwnReplies) {
    PtyPair pty;
    ASSERT_FALSE(pty.path().empty());
    asio::io_context io;
    asio::serial_port port(io);
    port.assign(::dup(pty.far()));

    // Each reply is far larger than what a pty buffers, so that the first
    // one cannot leave until the master reads, which it never does.
    constexpr int kRequests = 40;
    std::atomic<int> heard = 0;
    std::promise<void> allHeard;
    links::SerialDeviceServer server(io, std::move(port), "the far end", [&](std::span<const std::uint8_t>) {
        if (++heard == kRequests) allHeard.set_value();
        return std::vector<std::uint8_t>(256 * 1024, 0xFF);
    });
    std::thread loop([&] { io.run(); });

    const auto request = Command0Request();
    const int master = ::open(pty.path().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    for (int i = 0; i < kRequests; ++i) {
        ASSERT_EQ(::write(master, request.data(), request.size()), static_cast<ssize_t>(request.size()));
    }

    // The bound only keeps a regression from hanging the run; a server
    // that writes in place blocks after its first reply and never gets here.
    auto heardAll = allHeard.get_future();
    const bool served = heardAll.wait_for(30s) == std::future_status::ready;
    std::promise<void> otherWork;
    asio::post(io, [&] { otherWork.set_value(); });
    const bool loopFree = otherWork.get_future().wait_for(30s) == std::future_status::ready;

    EXPECT_TRUE(served) << "heard " << heard << " of " << kRequests << " requests";
    EXPECT_TRUE(loopFree);

    // Now the master reads, so that even a server stuck in a write ends.
    std::atomic<bool> ended = false;
    std::thread reader([&] {
        std::vector<char> sink(64 * 1024);
        while (!ended) {
            pollfd ready{master, POLLIN, 0};
            if (::poll(&ready, 1, 50) > 0 && ::read(master, sink.data(), sink.size()) <= 0) break;
        }
    });
    asio::post(io, [&] { server.Stop(); });
    loop.join();
    ended = true;
    reader.join();
    ::close(master);
}

}  // namespace
}  // namespace dd::testing
