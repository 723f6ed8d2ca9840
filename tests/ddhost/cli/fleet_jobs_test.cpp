// A fleet upload's use of the shared history: it is held only while read
// or written, so that one device's transaction on the wire never keeps the
// others from storing theirs. The devices hand each other the turn through
// the history itself, never through sleeps.

#include "tools/ddhost/cli/fleet_jobs.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>

#include "device/simulated_link.h"
#include "hart/frame_codec.h"
#include "hart/identity.h"

namespace dd::ddhost::fleet {
namespace {

// A history that keeps nothing but the count of uploads stored.
class CountingHistory final : public host::HistoryStore {
public:
    std::int64_t Record(const std::string&, const std::string&, const std::string&, const host::DataSetFile&) override {
        std::lock_guard lock(mutex_);
        ++stored_;
        changed_.notify_all();
        return stored_;
    }
    void RecordCheck(const std::string&, const std::string&, const std::string&) override {}
    int ChecksSinceUpload(const std::string&) override { return 0; }
    std::vector<host::StoredUpload> Uploads(const std::string&) override { return {}; }
    std::vector<host::StoredUpload> Latest() override { return {}; }
    host::DataSetFile Load(std::int64_t) override { throw host::HistoryError("nothing stored"); }

    // Waits until `count` uploads are stored; false when they are not within
    // a generous time (the wait that would otherwise never end).
    bool WaitForStored(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return stored_ >= count; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int stored_ = 0;
};

// A simulated transmitter whose reset of the configuration changed flag
// (the last transaction of an upload, after it is stored) waits until both
// devices' uploads are stored.
class WaitingForBoth final : public hart::Link {
public:
    explicit WaitingForBoth(CountingHistory& history) : history_(history) {}
    std::vector<std::uint8_t> Exchange(std::span<const std::uint8_t> request) override {
        if (hart::DecodeFrame(request).command == hart::kResetConfigurationChangedFlag && !history_.WaitForStored(2)) {
            waitedInVain = true;
        }
        return device_.Exchange(request);
    }
    bool waitedInVain = false;

private:
    CountingHistory& history_;
    device::SimulatedLink device_;
};

TEST(FleetUpload, OneDeviceOnTheWireNeverKeepsAnotherFromStoringItsUpload) {
    CountingHistory history;
    HistoryWriter writer(history);
    const UploadPolicy policy{.changedOnly = true, .fullEvery = 7};
    WaitingForBoth first(history);
    WaitingForBoth second(history);
    Member member;
    member.name = "LT-001";
    member.link = "sim";
    auto one =
        std::async(std::launch::async, [&] { return UploadOne(writer, policy, nullptr, nullptr, first, member); });
    auto two =
        std::async(std::launch::async, [&] { return UploadOne(writer, policy, nullptr, nullptr, second, member); });
    const Outcome outcomes[] = {one.get(), two.get()};
    for (const auto& outcome : outcomes) {
        EXPECT_EQ(outcome.outcome, "uploaded") << outcome.reason;
        EXPECT_TRUE(outcome.upload.has_value());
    }
    EXPECT_FALSE(first.waitedInVain || second.waitedInVain)
        << "a device's flag reset waited for the other's upload to be stored, and that for the history";
}

}  // namespace
}  // namespace dd::ddhost::fleet
