// The whole upload against the simulated transmitter: what it sends, in
// which order, and what the data set holds afterwards.

#include "host/jobs/upload.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "host/core/command_layout.h"
#include "host/jobs/upload_plan.h"
#include "tests/host/jobs/transfer_fixture.h"

namespace dd::host {
namespace {

using testing::Sent;
using testing::Station;

bool SameValue(const Variant& device, const Variant& uploaded) {
    if (device.IsString() || uploaded.IsString()) {
        if (!device.IsString() || !uploaded.IsString()) return false;
        auto trimmed = [](std::string text) { return text.erase(text.find_last_not_of(' ') + 1); };
        return trimmed(device.AsString()) == trimmed(uploaded.AsString());
    }
    return static_cast<float>(device.ToReal()) == static_cast<float>(uploaded.ToReal());
}

// The request each step of the plan sends, as the host encodes it.
std::vector<Sent> PlannedRequests(ReferenceHost& host, const UploadPlan& plan) {
    const auto names = *host::CommandNamesByNumber(host);
    std::vector<Sent> requests;
    for (const auto& step : plan.steps) {
        if (!step.indexVariable.empty()) host.values().Set(step.indexVariable, step.indexValue);
        const auto layout = host::DescribeCommand(host, names.at(step.command));
        requests.push_back(
            {step.command, step.transaction, host::EncodeRequest(layout.Transaction(step.transaction), host.values())});
    }
    return requests;
}

class Uploading : public ::testing::Test {
protected:
    Uploading() {
        // A device with something to tell: customer table points, a tank
        // shape, a tag of its own.
        station.memory().Set("parTankShape", 3);
        station.memory().Set("parEmptyCalibration", 12.25);
        station.memory().Set("LEInputLevelManual_1_7", 4.5);
        station.memory().Set("LE_InputVolume_1_7", 1250.0);
        station.memory().Set("tag", "TANK 12");
        report = Upload(station.host, station.connection);
    }

    Station station;
    UploadReport report;
};

TEST_F(Uploading, EveryListedDeviceVariableInTheDataSetIsWhatTheDeviceHolds) {
    const UploadPlan plan = PlanUpload(station.host);
    const auto& values = report.dataSet.values;
    for (const auto& name : plan.listed) {
        ASSERT_TRUE(values.count(name)) << name << " is missing from the data set";
        if (std::find(plan.hostLocal.begin(), plan.hostLocal.end(), name) != plan.hostLocal.end()) continue;
        EXPECT_TRUE(SameValue(station.memory().Get(name), values.at(name)))
            << name << ": device " << testing::Text(station.memory().Get(name)) << ", data set "
            << testing::Text(values.at(name));
    }
    EXPECT_EQ(values.at("parTankShape").ToInteger(), 3);
    EXPECT_DOUBLE_EQ(values.at("LE_InputVolume_1_7").ToReal(), 1250.0);
    EXPECT_EQ(values.at("tag").AsString().substr(0, 7), "TANK 12");
    // Host-local values the post-read actions derive.
    EXPECT_EQ(values.at("parOperationCodeOffP").ToInteger(), station.memory().Integer("parOperationCode"));
    EXPECT_DOUBLE_EQ(values.at("parAbsMaxMessDist_special").ToReal(), 20000.0);
    EXPECT_EQ(values.at("IsOnline").ToInteger(), 1) << "every reply brings device_status and its post-read action";

    EXPECT_EQ(report.dataSet.device.manufacturer, 227);
    EXPECT_EQ(report.dataSet.device.deviceType, 93);
    EXPECT_EQ(report.dataSet.device.deviceRevision, 2);
    EXPECT_EQ(report.dataSet.device.deviceId, 0x0A17C3);
    EXPECT_FALSE(report.dataSet.time.empty());
}

TEST_F(Uploading, SendsEveryReadOfThePlanOnceAndOnlyTheActionsRepeatOne) {
    const UploadPlan plan = PlanUpload(station.host);
    const auto planned = PlannedRequests(station.host, plan);
    std::map<Sent, int> times;
    for (const auto& sent : station.sent) ++times[sent];
    for (const auto& request : planned) {
        EXPECT_GE(times[request], 1) << "command " << request.command << " of the plan was not sent";
    }
    // The pre-read actions of parFefDistanceNear, parFefDistanceFar and
    // parMinLevelBottomDet read parAbsMaxMessDist (index 85) again.
    const Sent maximumDistance{174, 1, {0x00, 85}};
    for (const auto& [sent, count] : times) {
        EXPECT_NE(std::find(planned.begin(), planned.end(), sent), planned.end())
            << "command " << sent.command << " is not a read of the plan";
        EXPECT_EQ(count, sent == maximumDistance ? 4 : 1) << "command " << sent.command;
    }
    EXPECT_EQ(report.figures.transactions, plan.MinimumTransactions() + 3);
    EXPECT_EQ(LeastUploadCost(station.host).transactions, plan.MinimumTransactions());
    EXPECT_EQ(report.stepsSent + 34, plan.MinimumTransactions()) << "identification, address and table came first";
}

TEST_F(Uploading, RunsTheHooksInOrderAroundTheReads) {
    std::vector<std::string> hooks;
    for (const auto& method : report.methodsRun) {
        if (method.rfind("__ZEB__", 0) == 0) hooks.push_back(method);
    }
    EXPECT_EQ(hooks, (std::vector<std::string>{"__ZEB__init_upload", "__ZEB__pre_upload", "__ZEB__post_upload"}));
    EXPECT_EQ(report.methodsRun.front(), "__ZEB__init_upload");
    EXPECT_EQ(report.methodsRun.back(), "__ZEB__post_upload");

    ASSERT_GE(station.sent.size(), 34u);
    EXPECT_EQ(station.sent[0], (Sent{0, std::nullopt, {}})) << "identification";
    EXPECT_EQ(station.sent[1], (Sent{174, 1, {0x00, 13}})) << "__ZEB__init_upload reads the address";
    for (int point = 0; point < 32; ++point) {
        EXPECT_EQ(station.sent[static_cast<std::size_t>(2 + point)].transaction, 2)
            << "__ZEB__pre_upload, point " << point;
    }
    EXPECT_EQ(station.host.values().Get("StatusCallback_StdLin").ToInteger(), 14) << "__ZEB__post_upload ran last";
}

TEST_F(Uploading, ReportsTheWireTimeOfTheTransactionsAndOfTheLeastTheDeviceAllows) {
    const auto& wire = station.connection.master().statistics();
    EXPECT_EQ(report.figures.transactions, wire.transactions);
    EXPECT_EQ(report.figures.bytes, wire.bytes);
    EXPECT_DOUBLE_EQ(report.figures.wireSeconds, static_cast<double>(wire.bytes) * 11.0 / 1200.0);
    // The least: every distinct transaction once, as it went on the wire.
    std::map<Sent, std::size_t> once;
    for (std::size_t i = 0; i < station.sent.size(); ++i) once.emplace(station.sent[i], station.frameBytes[i]);
    std::size_t least = 0;
    for (const auto& [sent, bytes] : once) least += bytes;
    // Identification went to the polling address (one address byte instead
    // of five, each way); the least counts every read at the long address.
    least += 8;
    const WireCost cost = LeastUploadCost(station.host);
    EXPECT_EQ(cost.bytes, least);
    EXPECT_DOUBLE_EQ(cost.Seconds(), static_cast<double>(least) * 11.0 / 1200.0);
    EXPECT_GT(report.figures.hostCpuSeconds, 0.0);
}

TEST(UploadingInDistanceMode, TheTableComesWithPreUploadAndIsNotReadAgain) {
    // The data set of a fresh host says nothing of the mode yet, so the
    // table comes with __ZEB__pre_upload; the host does not read it again.
    Station station;
    station.memory().Set("parLevelUllageMode", 1);
    const auto report = Upload(station.host, station.connection);
    int tableReads = 0;
    for (const auto& sent : station.sent) tableReads += sent.transaction == 2 ? 1 : 0;
    EXPECT_EQ(tableReads, 32);
    EXPECT_EQ(report.dataSet.values.at("parLevelUllageMode").ToInteger(), 1);
}

}  // namespace
}  // namespace dd::host
