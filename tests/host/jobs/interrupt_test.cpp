// Ctrl-C during a transfer: the stop flag is set while a transaction is on
// the wire; nothing more is sent after it and the data set file stays as
// it was.

#include <gtest/gtest.h>

#include <atomic>

#include "host/core/services_call.h"
#include "host/jobs/download.h"
#include "host/jobs/upload.h"
#include "tests/host/jobs/transfer_fixture.h"

namespace dd::host {
namespace {

using testing::Station;
using testing::TemporaryFolder;

// Transactions are counted from 1, so atTransaction is also the number of commands that may have
// been sent when the upload ends.
struct StopPoint {
    const char* name;
    int atTransaction;  // the flag is set while this transaction runs
    const char* where;  // a part of the message
};

class InterruptedUpload : public ::testing::TestWithParam<StopPoint> {
protected:
    InterruptedUpload() {
        control.stop = &stop;
        // The flag is raised from inside a transaction, as a signal would do it. The transaction
        // still ends normally and the upload notices the flag at its next check. The hook and
        // control both point into this fixture, so they share one flag.
        station.afterTransaction = [this](int transactions) {
            if (transactions == GetParam().atTransaction) stop = true;
        };
    }
    std::atomic<bool> stop{false};
    TransferControl control;
    Station station;
    TemporaryFolder folder;
};

TEST_P(InterruptedUpload, SendsNothingMoreAndLeavesTheFileAsItWas) {
    const std::string path = folder.File("dataset.json");
    testing::WriteText(path, "the data set of yesterday\n");
    try {
        UploadToFile(station.host, station.connection, path, control);
        FAIL() << "the upload was not stopped";
    } catch (const TransferInterrupted& stopped) {
        EXPECT_NE(std::string(stopped.what()).find(GetParam().where), std::string::npos) << stopped.what();
    }
    // Equality checks both directions: the running transaction is not cut off, and no further one
    // is started.
    EXPECT_EQ(static_cast<int>(station.sent.size()), GetParam().atTransaction);
    EXPECT_EQ(testing::ReadAll(path), "the data set of yesterday\n");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"dataset.json"}) << "no temporary file is left";
}

// "before" means that the flag was noticed between two steps, "interrupted in" that a method was
// already running. Transaction 1 is the identification, so the stop is reported before the first
// method. For transaction 100 the step that would have come next is left open.
INSTANTIATE_TEST_SUITE_P(Points, InterruptedUpload,
                         ::testing::Values(StopPoint{"InIdentification", 1, "before __ZEB__init_upload"},
                                           StopPoint{"InInitUpload", 2, "before __ZEB__pre_upload"},
                                           StopPoint{"InPreUploadTable", 10, "interrupted in __ZEB__pre_upload"},
                                           StopPoint{"InTheHostsReads", 100, "before"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InterruptedUploadAction, EndsTheActionAtItsSend) {
    // Where the first pre-read action of read_MaxDist sends: the second
    // read of index 85.
    Station probe;
    // An undisturbed upload shows at which position the send comes. This holds for the second
    // station because both start from the same settings and send the same sequence.
    Upload(probe.host, probe.connection);
    int actionSend = 0, seen = 0;
    for (std::size_t i = 0; i < probe.sent.size() && actionSend == 0; ++i) {
        // seen rises only on a match, since && does not evaluate its right side otherwise. The
        // index is turned into a number counted from 1: a match at index 40 gives 41.
        if (probe.sent[i] == testing::Sent{174, 1, {0x00, 85}} && ++seen == 2) actionSend = static_cast<int>(i) + 1;
    }
    ASSERT_GT(actionSend, 0);

    Station station;
    std::atomic<bool> stop{false};
    TransferControl control;
    control.stop = &stop;
    // Ctrl-C while the action runs, before its send.
    station.host.methods().observer = [&](const ServicesCall& call) {
        // AssignLong comes before the send, so the action itself has to notice the flag when it
        // wants to send. That send must not go out, hence actionSend - 1 below.
        if (call.method == "read_MaxDist" && call.call == "AssignLong") stop = true;
    };
    try {
        Upload(station.host, station.connection, control);
        FAIL() << "the upload was not stopped";
    } catch (const TransferInterrupted& stopped) {
        EXPECT_EQ(std::string(stopped.what()), "interrupted in read_MaxDist");
    }
    EXPECT_EQ(static_cast<int>(station.sent.size()), actionSend - 1);
}

TEST(UploadToFile, ReplacesTheFileOnlyWhenTheUploadIsDone) {
    Station station;
    TemporaryFolder folder;
    const std::string path = folder.File("dataset.json");
    testing::WriteText(path, "old\n");
    const auto report = UploadToFile(station.host, station.connection, path);
    // Read back from the disk, so the count and the device number prove that the new file is
    // complete and readable, not just that "old" is gone.
    const DataSetFile written = ReadDataSetFile(path);
    EXPECT_EQ(written.values.size(), report.dataSet.values.size());
    EXPECT_EQ(written.device.deviceId, 0x0A17C3);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"dataset.json"});
}

TEST(InterruptedDownload, StopsBetweenTheWrites) {
    Station source;
    source.memory().Set("parOperationCode", 412);
    const DataSetFile file = Upload(source.host, source.connection).dataSet;

    Station target;
    std::atomic<bool> stop{false};
    TransferControl control;
    control.stop = &stop;
    int stoppedAt = 0;
    target.afterTransaction = [&](int transactions) {
        // stoppedAt == 0 keeps the first match. If the download went on, a later match would
        // otherwise move the expected count along with the error.
        if (target.sent.back().command == 175 && target.sent.back().transaction == 1 && stoppedAt == 0) {
            stop = true;
            stoppedAt = transactions;
        }
    };
    EXPECT_THROW(Download(target.host, target.connection, file, control), TransferInterrupted);
    EXPECT_EQ(static_cast<int>(target.sent.size()), stoppedAt) << "nothing after the first parameter";
}

}  // namespace
}  // namespace dd::host
