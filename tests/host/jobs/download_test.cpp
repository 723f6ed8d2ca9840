// The download of a data set into the simulated transmitter: the round trip
// from one device into another, and the refusals of the download methods.

#include "host/jobs/download.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "hart/link.h"
#include "host/jobs/upload.h"
#include "tests/host/jobs/transfer_fixture.h"

namespace dd::host {
namespace {

using testing::Station;

// Looks for command 175, which carries the parameter writes. It sees attempts, not successes: an
// unlock the device refuses stands in sent as well.
bool WroteAnything(const Station& station) {
    return std::any_of(station.sent.begin(), station.sent.end(), [](const auto& sent) { return sent.command == 175; });
}

// A data set taken from an unlocked transmitter.
DataSetFile UnlockedDataSet() {
    // The code goes straight into the simulated memory before the upload, so the data set is taken
    // in the unlocked state. The default Station is locked with code 0, and a data set whose code
    // is 0 is refused in the verdict cases below.
    Station source;
    source.memory().Set("parOperationCode", 412);
    return Upload(source.host, source.connection).dataSet;
}

TEST(Downloading, WritesTheChangedDataSetIntoAnotherDeviceAndLocksItAgain) {
    DataSetFile file = UnlockedDataSet();
    file.values["parTankShape"] = 5;
    file.values["parEmptyCalibration"] = 12.5;
    file.values["parOutputDamping"] = 7.0;
    file.values["LEInputLevelManual_1_3"] = 2.75;
    file.values["LE_InputVolume_1_3"] = 800.0;

    Station target;  // factory settings, locked
    ASSERT_EQ(target.memory().Integer("parOperationCode"), 0);
    // The target starts locked, so the download has to unlock it, write, and put the lock back.
    // The checks below follow that whole path.
    const auto report = Download(target.host, target.connection, file);

    ASSERT_FALSE(report.refused) << report.verdictText;
    EXPECT_TRUE(report.refusedByDevice.empty());
    EXPECT_EQ(target.memory().Integer("parTankShape"), 5);
    EXPECT_DOUBLE_EQ(target.memory().Real("parEmptyCalibration"), 12.5);
    EXPECT_DOUBLE_EQ(target.memory().Real("parOutputDamping"), 7.0);
    EXPECT_DOUBLE_EQ(target.memory().Real("LEInputLevelManual_1_3"), 2.75) << "__ZEB__post_download writes the table";
    EXPECT_DOUBLE_EQ(target.memory().Real("LE_InputVolume_1_3"), 800.0);
    // Both sides are narrowed to float, so a difference beyond single precision does not count as
    // a wrong write. values.at() throws if the report names something the data set does not hold.
    for (const auto& name : report.written) {
        EXPECT_EQ(static_cast<float>(target.memory().Real(name)), static_cast<float>(file.values.at(name).ToReal()))
            << name;
    }
    EXPECT_EQ(target.memory().Integer("parOperationCode"), 0) << "the lock the device had before";
    // The host's own marker must be back at 0 after a finished download.
    EXPECT_EQ(target.host.values().Get("DownloadActive").ToInteger(), 0);
    // The order of the methods is part of the contract: __ZEB__init_download opens the run and
    // __ZEB__post_download closes it, after the parameter writes.
    EXPECT_EQ(report.methodsRun.front(), "__ZEB__init_download");
    EXPECT_EQ(report.methodsRun.back(), "__ZEB__post_download");
}

// Tag, descriptor, date and message are no device parameters: the
// download writes them with their universal commands where the device holds
// other values, so that the device holds the whole data set afterwards.
TEST(Downloading, WritesTheStandardItemsWhereTheDeviceHoldsOthers) {
    Station device;
    device.memory().Set("parOperationCode", 412);
    // Taken before the changes below, so the data set holds the old texts while the device holds
    // the new ones.
    const DataSetFile asFound = Upload(device.host, device.connection).dataSet;
    const std::vector<std::pair<std::string, Variant>> changes{{"tag", Variant("NEWTAG  ")},
                                                               {"descriptor", Variant("NEW DESCRIPTOR  ")},
                                                               {"message", Variant("CHANGED MESSAGE")}};
    for (const auto& [name, value] : changes) device.memory().Set(name, value);
    // The upload has filled the list of sent commands; without clearing it, the counts below would
    // cover more than the download.
    device.sent.clear();

    const auto report = Download(device.host, device.connection, asFound);

    ASSERT_FALSE(report.refused) << report.verdictText;
    EXPECT_TRUE(report.refusedByDevice.empty());
    EXPECT_EQ(device.Count(18), 1) << "tag, descriptor and date with one command";
    EXPECT_EQ(device.Count(17), 1) << "the message";
    // The date was not changed, yet it is reported as written, because it shares command 18 with
    // the tag and the descriptor and goes out with them.
    for (const char* name : {"tag", "descriptor", "date", "message"}) {
        EXPECT_NE(std::find(report.written.begin(), report.written.end(), name), report.written.end()) << name;
    }
    // The result is read back with a second upload, so both sides of the comparison have come
    // through the same reading path.
    const DataSetFile asLeft = Upload(device.host, device.connection).dataSet;
    for (const auto& [name, value] : changes) EXPECT_EQ(asLeft.values.at(name), asFound.values.at(name)) << name;

    // Nothing differs any more: read, not written again.
    device.sent.clear();
    const auto again = Download(device.host, device.connection, asFound);
    EXPECT_EQ(device.Count(18), 0);
    EXPECT_EQ(device.Count(17), 0);
    EXPECT_EQ(std::count(again.written.begin(), again.written.end(), "tag"), 0);
}

TEST(Downloading, LeavesWhatTheUploadListMarksReadOnlyAndWhatTheHandlingLocks) {
    DataSetFile file = UnlockedDataSet();
    Station target;
    const auto report = Download(target.host, target.connection, file);
    ASSERT_FALSE(report.refused);
    // Asks the report, not the device memory: a parameter written with the value it already had
    // would leave no trace there.
    auto written = [&](const std::string& name) {
        return std::find(report.written.begin(), report.written.end(), name) != report.written.end();
    };
    for (const char* name : {"parOperationCode", "parOperationMode", "parCommAddress", "parMeasuredLevel",
                             "parSerialNumber", "parHystereseWidth"}) {
        EXPECT_FALSE(written(name)) << name;
    }
    for (const char* name : {"parDistanceUnit", "parTankShape", "parCustomerUnit", "parTagNumber", "par20mAValue"}) {
        EXPECT_TRUE(written(name)) << name;
    }
    // The unit goes before the lengths measured in it.
    const auto unit = std::find(report.written.begin(), report.written.end(), "parDistanceUnit");
    const auto empty = std::find(report.written.begin(), report.written.end(), "parEmptyCalibration");
    // Iterators into one vector compare by position, so this asks that the unit was written
    // earlier. The loop above has already made sure that the unit is in the list.
    EXPECT_LT(unit, empty);
}

TEST(Downloading, AnEarlierStoppedDownloadDoesNotBlockTheNextOne) {
    DataSetFile file = UnlockedDataSet();
    // These two values are what a stopped download leaves behind in a data set. They must not be
    // taken over as the state of the new download, or it would count as running or aborted from
    // the start.
    file.values["DownloadActive"] = 1;
    file.values["__ZEB__abort_process"] = 2;
    Station target;
    const auto report = Download(target.host, target.connection, file);
    EXPECT_FALSE(report.refused) << report.verdictText;
    // A report without a refusal does not yet prove that something was sent, so the writes are
    // looked for too.
    EXPECT_TRUE(WroteAnything(target));
}

// The two numbers after the name set the scene, one in the data set and one in the device. The
// rest is expected: the verdict number, the method after which the download gives up, and the text
// shown.
struct Refusal {
    const char* name;
    std::int64_t operationCodeInDataSet;
    std::int64_t operatingModeOfDevice;
    std::int64_t verdict;
    const char* after;
    const char* text;
};

class RefusedDownload : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusedDownload, ShowsTheVerdictAndWritesNothing) {
    const Refusal& refusal = GetParam();
    DataSetFile file = UnlockedDataSet();
    file.values["parOperationCodeOffP"] = refusal.operationCodeInDataSet;
    Station target;
    target.memory().Set("parOperationMode", refusal.operatingModeOfDevice);
    // Copied after the operating mode is set, so the comparison at the end covers the device's
    // whole memory and that preparation does not show up as a change.
    const auto before = target.memory().values().values();

    const auto report = Download(target.host, target.connection, file);

    EXPECT_TRUE(report.refused);
    EXPECT_EQ(report.verdict, refusal.verdict);
    EXPECT_EQ(report.refusedAfter, refusal.after);
    EXPECT_EQ(report.verdictText, refusal.text);
    EXPECT_TRUE(report.written.empty());
    EXPECT_FALSE(WroteAnything(target));
    EXPECT_EQ(target.memory().values().values(), before);
    // The refusing method must also be the last one run; in particular, __ZEB__post_download does
    // not follow a refusal.
    EXPECT_EQ(report.methodsRun.back(), refusal.after);
}

// Code 568 gets the same verdict 2 as code 0, so a nonzero code is not enough to pass. The WHG
// case carries the valid 412 and fails on the device's mode instead, already in
// __ZEB__init_download. The blank at the end of the first text belongs to it and is compared.
INSTANTIATE_TEST_SUITE_P(Verdicts, RefusedDownload,
                         ::testing::Values(Refusal{"LockedDataSet", 0, 0, 2, "__ZEB__pre_download",
                                                   "Download aborted, device is locked. "},
                                           Refusal{"ServiceCodeOnly", 568, 0, 2, "__ZEB__pre_download",
                                                   "Download aborted, device is locked. "},
                                           Refusal{"WhgMode", 412, 1, 1, "__ZEB__init_download",
                                                   "Download aborted, device is in WHG Mode."}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Downloading, AWriteTheDeviceRefusesIsReportedAndTheRestGoesOn) {
    // The data set's own maximum distance lets the empty calibration pass
    // the check; the device measures against its own and refuses it.
    DataSetFile file = UnlockedDataSet();
    // The two limits have to differ for this case: 25 lies under the data set's 30, so the host
    // sends it, while the device turns it down by its own limit.
    file.values["parAbsMaxMessDist"] = 30.0;
    file.values["parEmptyCalibration"] = 25.0;
    file.values["parTankShape"] = 4;
    Station target;
    const auto report = Download(target.host, target.connection, file);
    ASSERT_FALSE(report.refused);
    ASSERT_EQ(report.refusedByDevice.size(), 1u);
    EXPECT_EQ(report.refusedByDevice.front().variable, "parEmptyCalibration");
    EXPECT_NE(report.refusedByDevice.front().description.find("response code"), std::string::npos);
    // A refused write leaves the old value; it is not cut down to the device's limit. The tank
    // shape, the closing method and the lock show that the run was completed all the same.
    EXPECT_DOUBLE_EQ(target.memory().Real("parEmptyCalibration"), 10.0);
    EXPECT_EQ(target.memory().Integer("parTankShape"), 4);
    EXPECT_EQ(report.methodsRun.back(), "__ZEB__post_download");
    EXPECT_EQ(target.memory().Integer("parOperationCode"), 0);
}

TEST(Downloading, AWriteProtectedDeviceStopsItInPreDownload) {
    DataSetFile file = UnlockedDataSet();
    device::DeviceOptions options = testing::StillDevice();
    // This refusal comes from the device during the unlock, not from a verdict of a method, so it
    // arrives as a TransferError and not as report.refused.
    options.writeProtected = true;
    Station target(options);
    const auto before = target.memory().values().values();
    try {
        Download(target.host, target.connection, file);
        // FAIL() leaves the test by returning, not by throwing, so the handler below does not
        // catch it.
        FAIL() << "the download went through";
    } catch (const TransferError& error) {
        EXPECT_NE(std::string(error.what()).find("__ZEB__pre_download stopped: command 175"), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(target.memory().values().values(), before);
    EXPECT_EQ(target.Count(175), 1) << "only the unlock, which the device refused";
}

// The line drops in the middle of the writes: the error says which
// parameters the device had taken by then, so that nobody has to guess what
// it holds.
TEST(Downloading, ADownloadThatBreaksOffSaysWhatItHadWritten) {
    DataSetFile file = UnlockedDataSet();
    Station target;
    // The hook runs once a transaction is on record and throws in place of the link. At the third
    // command 175 earlier writes have been answered, so the list of written parameters can be
    // asked to hold something.
    target.afterTransaction = [&target](int) {
        if (target.Count(175) == 3) throw hart::LinkError("the line dropped");
    };
    try {
        Download(target.host, target.connection, file);
        FAIL() << "the download went on without its line";
    } catch (const TransferError& error) {
        ASSERT_FALSE(error.written.empty()) << error.what();
        for (const auto& name : error.written) {
            // The message names the parameter that broke off as " for NAME:". That one must not be
            // listed as written, because its outcome is not known, whereas each listed one must
            // really stand in the device.
            EXPECT_EQ(std::string(error.what()).find(" for " + name + ":"), std::string::npos)
                << name << " is the parameter whose write broke off";
            EXPECT_EQ(static_cast<float>(target.memory().Real(name)), static_cast<float>(file.values.at(name).ToReal()))
                << name;
        }
    }
}

}  // namespace
}  // namespace dd::host
