// A fleet upload's use of the shared history: it is held only while read
// or written, so that one device's transaction on the wire never keeps the
// others from storing theirs. The devices hand each other the turn through
// the history itself, never through sleeps.

#include "tools/ddhost/cli/fleet_jobs.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <stdexcept>
#include <string>
#include <vector>

#include "device/simulated_link.h"
#include "hart/frame_codec.h"
#include "hart/identity.h"
#include "links/reactor.h"

namespace dd::ddhost::fleet {
namespace {

// A history that has no upload to give back and keeps no checks.
class NothingToReadHistory : public host::HistoryStore {
public:
    void RecordCheck(const std::string&, const std::string&, const std::string&) override {}
    int ChecksSinceUpload(const std::string&) override { return 0; }
    std::vector<host::StoredUpload> Uploads(const std::string&) override { return {}; }
    std::optional<host::StoredUpload> LastUpload(const std::string&) override { return std::nullopt; }
    std::vector<host::StoredUpload> Latest() override { return {}; }
    host::DataSetFile Load(std::int64_t) override { throw host::HistoryError("nothing stored"); }
};

// A history that keeps nothing but the count of uploads stored.
class CountingHistory final : public NothingToReadHistory {
public:
    std::int64_t Record(const std::string&, const std::string&, const std::string&, const host::DataSetFile&) override {
        std::lock_guard lock(mutex_);
        ++stored_;
        changed_.notify_all();
        return stored_;
    }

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

// A history that notes how many uploads each write stored together. It
// refuses those that come through the link "refused", or every write when
// told to; its first write waits until `firstMayGo` is set, so that the
// other devices' uploads come while it is written.
class BatchNotingHistory final : public NothingToReadHistory {
public:
    std::int64_t Record(const std::string&, const std::string&, const std::string&, const host::DataSetFile&) override {
        throw std::logic_error("stored one by one");
    }
    std::vector<host::StoreOutcome> RecordEach(const std::vector<host::UploadToStore>& uploads) override {
        if (batches.empty()) firstMayGo.get_future().wait();
        batches.push_back(uploads.size());
        if (failEveryWrite) throw host::HistoryError("the disc is full");
        std::vector<host::StoreOutcome> outcomes;
        for (const auto& upload : uploads) {
            outcomes.push_back(upload.link == "refused" ? host::StoreOutcome{0, "refused by the test"}
                                                        : host::StoreOutcome{++stored_, ""});
        }
        return outcomes;
    }

    std::promise<void> firstMayGo;
    bool failEveryWrite = false;
    std::vector<std::size_t> batches;

private:
    std::int64_t stored_ = 0;
};

// Each device's upload stored by a fiber of one reactor, the last fiber
// letting the first write go on: what each was told.
std::vector<std::string> StoredByFibers(BatchNotingHistory& history, const std::vector<std::string>& links) {
    HistoryWriter writer(history);
    links::Reactor reactor;
    const host::DataSetFile dataSet;
    std::vector<std::string> told(links.size());
    for (std::size_t i = 0; i < links.size(); ++i) {
        reactor.Spawn([&, i] {
            try {
                told[i] = std::to_string(writer.Record("235D0A17C3", "LT-001", links[i], dataSet));
            } catch (const host::HistoryError& error) {
                told[i] = error.what();
            }
        });
    }
    reactor.Spawn([&] { history.firstMayGo.set_value(); });
    reactor.Run();
    return told;
}

TEST(FleetHistory, UploadsThatComeWhileOneIsWrittenAreStoredTogetherEachWithItsOwnOutcome) {
    BatchNotingHistory history;
    const auto told = StoredByFibers(history, {"a", "b", "refused", "c"});
    EXPECT_EQ(history.batches, (std::vector<std::size_t>{1, 3})) << "the three that came meanwhile, one write";
    EXPECT_EQ(told, (std::vector<std::string>{"1", "2", "refused by the test", "3"}));
}

TEST(FleetHistory, AWriteThatFailsAsAWholeTellsEachOfItsUploads) {
    BatchNotingHistory history;
    history.failEveryWrite = true;
    const auto told = StoredByFibers(history, {"a", "b", "c"});
    EXPECT_EQ(told, (std::vector<std::string>(3, "the disc is full")));
}

TEST(FleetHistory, NoMoreUploadsGoIntoOneWriteThanAWriteTakes) {
    BatchNotingHistory history;
    const auto many = HistoryWriter::kUploadsPerWrite + 2;
    const auto told = StoredByFibers(history, std::vector<std::string>(many + 1, "a"));
    EXPECT_EQ(history.batches, (std::vector<std::size_t>{1, HistoryWriter::kUploadsPerWrite, 2}));
    EXPECT_EQ(told.back(), std::to_string(many + 1)) << "every upload stored, in the order they came";
}

}  // namespace
}  // namespace dd::ddhost::fleet
