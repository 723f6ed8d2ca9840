// A device that stops answering the page's host (it restarted and its
// HART-IP session is gone, a gateway dropped it) is reached again over a
// new link, and the pages hear it.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>

#include "device/simulated_link.h"
#include "tests/ddhost/serve/serve_fixture.h"

namespace dd::serve_testing {
namespace {

// One transmitter and the links to it. A restart ends every link opened
// before it; while the device is down, no link reaches it.
class RestartingDevice {
public:
    class Wire final : public hart::Link {
    public:
        Wire(RestartingDevice& device, int generation) : device_(device), generation_(generation) {}
        std::vector<std::uint8_t> Exchange(std::span<const std::uint8_t> request) override {
            std::lock_guard lock(device_.mutex_);
            if (device_.down_ || generation_ != device_.generation_) return {};
            return device_.device_.Exchange(request);
        }

    private:
        RestartingDevice& device_;
        int generation_;
    };

    std::shared_ptr<hart::Link> Open() {
        std::lock_guard lock(mutex_);
        ++opened_;
        return std::make_shared<Wire>(*this, generation_);
    }
    void GoDown() {
        std::lock_guard lock(mutex_);
        down_ = true;
        ++generation_;
    }
    void ComeBack() {
        std::lock_guard lock(mutex_);
        down_ = false;
    }
    int opened() {
        std::lock_guard lock(mutex_);
        return opened_;
    }

private:
    std::mutex mutex_;
    device::SimulatedLink device_;
    bool down_ = false;
    int generation_ = 0;
    int opened_ = 0;
};

TEST(Reconnect, ADeviceThatStopsAnsweringIsReachedAgainAndThePagesHearIt) {
    RestartingDevice device;
    auto session = std::make_unique<host::OnlineSession>(device.Open());
    session->Connect();
    ddhost::serve::ServiceOptions options;
    options.trendInterval = std::chrono::milliseconds(10);
    options.reopenLink = [&device] { return device.Open(); };
    RunningServer server(std::move(session), options);
    EventReader events(server);
    ASSERT_TRUE(events.WaitListening());
    ASSERT_FALSE(events.Take("trend").is_null());
    EXPECT_EQ(JsonOf(server.Get("/api/identity"))["connected"], true);

    device.GoDown();
    // The trend's next read goes unanswered: the pages hear it, and every
    // try to reach the device again says why it failed.
    ASSERT_FALSE(events.Take("connection", [](const Json& e) { return e["state"] == "reconnecting"; }).is_null());
    ASSERT_FALSE(events.Take("connection", [](const Json& e) { return e.contains("reason"); }).is_null());
    EXPECT_EQ(JsonOf(server.Get("/api/identity"))["connected"], false);

    device.ComeBack();
    ASSERT_FALSE(events.Take("connection", [](const Json& e) { return e["state"] == "online"; }).is_null());
    EXPECT_EQ(JsonOf(server.Get("/api/identity"))["connected"], true);
    EXPECT_GE(device.opened(), 2);
    // The device answers over the new link: the trend goes on, and the
    // connection stays as it is.
    EXPECT_FALSE(events.Take("trend").is_null());
    EXPECT_FALSE(events.Take("trend").is_null());
    EXPECT_TRUE(events.Take("connection", nullptr, std::chrono::milliseconds(0)).is_null());
    const auto read = server.Post("/api/read", Json{{"menu", "CALIBRATION"}});
    ASSERT_TRUE(read);
    EXPECT_EQ(read->status, 200) << read->body;
}

}  // namespace
}  // namespace dd::serve_testing
