// The one verdict of a download, whichever front end ran it: "ok" only when
// the device holds every value of the file.

#include "tools/ddhost/app/download_job.h"

#include <gtest/gtest.h>

namespace dd::ddhost::app {
namespace {

// Two parameters written, nothing left out and nothing refused. Each case below takes a fresh copy
// and adds one kind of trouble, so a changed verdict can come only from that addition.
host::DownloadReport Clean() {
    host::DownloadReport report;
    report.written = {"parTankShape", "parEmptyCalibration"};
    return report;
}

TEST(DownloadVerdict, OkOnlyWhenNothingWasLeftOutOrRefused) {
    struct Case {
        const char* name;
        host::DownloadReport report;
        const char* verdict;
        std::vector<std::string> complaints;
    };
    auto leftOut = Clean();
    leftOut.leftOut.push_back({"parAntennaType", Variant(2), Variant(1)});
    // parTankShape now stands both in written and in refusedByDevice. The expected "1 of 3" is two
    // written plus one refused: the lengths of the lists are added, and a name found in both
    // counts twice.
    auto refusedByDevice = Clean();
    refusedByDevice.refusedByDevice.push_back({"parTankShape", 7, "write protected"});
    auto both = leftOut;
    // The total stays 3 here as well, so a value left out is not counted among the parameters
    // sent.
    both.refusedByDevice = refusedByDevice.refusedByDevice;
    auto refused = Clean();
    refused.written.clear();
    refused.refused = true;
    refused.verdictText = "the device is locked";
    const Case cases[] = {
        {"clean", Clean(), "ok", {}},
        {"left out",
         leftOut,
         "incomplete",
         {"1 values of the data set differ from the device's and were not written, because the device does not "
          "allow writing them now: parAntennaType (see leftOut)"}},
        {"refused by the device", refusedByDevice, "incomplete", {"the device refused 1 of 3 parameters (see refusedByDevice)"}},
        {"both", both, "incomplete",
         {"1 values of the data set differ from the device's and were not written, because the device does not "
          "allow writing them now: parAntennaType (see leftOut)",
          "the device refused 1 of 3 parameters (see refusedByDevice)"}},
        {"refused by the description's checks", refused, "refused", {"the device is locked"}},
    };
    // Comparing whole vectors fixes the order too: what was left out is complained of before what
    // the device refused.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(DownloadVerdict(c.report), c.verdict);
        EXPECT_EQ(DownloadComplaints(c.report), c.complaints);
    }
}

}  // namespace
}  // namespace dd::ddhost::app
