// Devices behind a HART-IP gateway, as a user meets them: `simulate
// --gateway` in a process of its own with three transmitters behind it,
// and the command line's jobs against it.

#include <gtest/gtest.h>

#include <set>
#include <nlohmann/json.hpp>

#include "tests/support/ddhost_in_process.h"
#include "tests/support/simulator_process.h"
#include "tests/support/temporary_folder.h"

namespace dd::testing {
namespace {

using Json = nlohmann::json;

// Runs scan, get and set against a simulated gateway with three devices and checks that a link
// suffix picks the right one: ?id= by unique id, ?card=&channel= by position. A scan comes first
// where ids are needed, since the tests take them from its JSON instead of assuming them. Values
// are read back through get, here for the tag and in a lambda further down for another parameter;
// both return an empty string when the command fails, after recording the failure.
std::string TagOf(const std::string& device) {
    const auto run = RunDdhostHere("get tag --device " + device, ErrorStream::Merge);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    if (run.exitCode != 0) return {};
    return Json::parse(run.out)["values"][0]["text"].get<std::string>();
}

class Gateway : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test talks to a simulator
    // that is not serving.
    void SetUp() override { ASSERT_TRUE(simulator.serving()) << simulator.Errors(); }

    TemporaryFolder folder;
    // The order of these members matters: they are initialised as declared, so the folder exists
    // before the path is made in it, and the path before the simulator receives it. Destruction
    // runs backwards, which ends the simulator before its folder goes.
    const std::string state = folder.File("plant.json");
    Simulator simulator{{"--gateway", "--devices", "3", "--state", state}};
};

TEST_F(Gateway, ScanListsTheGatewayAndTheDevicesBehindIt) {
    const auto scan = RunDdhostHere("scan --device " + simulator.Device(), ErrorStream::Keep);
    ASSERT_EQ(scan.exitCode, 0) << scan.err;
    const Json found = Json::parse(scan.out)["scan"];
    ASSERT_EQ(found.size(), 1u) << scan.out;
    EXPECT_EQ(found[0]["hartRevision"], 7);
    EXPECT_EQ(found[0]["described"], false) << "the gateway is no transmitter";
    const Json& behind = found[0]["ioSystem"]["subDevices"];
    ASSERT_EQ(behind.size(), 3u) << scan.out;
    std::set<std::string> ids;
    // The index counts from 1 but the channel from 0: for i = 1 the scan gives index 2, channel 1
    // and long tag LT-002, the same device that the progress text below calls device 2 on channel
    // 1.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(behind[i]["index"], i + 1);
        EXPECT_EQ(behind[i]["ioCard"], 0);
        EXPECT_EQ(behind[i]["channel"], i);
        EXPECT_EQ(behind[i]["longTag"], "LT-00" + std::to_string(i + 1));
        EXPECT_EQ(behind[i]["described"], true);
        ids.insert(behind[i]["uniqueId"].get<std::string>());
    }
    // A set drops duplicates, so two devices sharing an id would leave fewer than three entries.
    EXPECT_EQ(ids.size(), 3u) << "each device has an id of its own";
    EXPECT_NE(scan.err.find("behind it, device 2 on I/O card 0, channel 1: HART 5"), std::string::npos) << scan.err;
}

// A value written to one device through the gateway lands in that device
// alone, is read back by command 77 on its card and channel, and is still
// there when the simulator starts again from its state file.
TEST_F(Gateway, EveryJobReachesOneDeviceByItsUniqueIdOrItsChannel) {
    const auto scan = RunDdhostHere("scan --device " + simulator.Device());
    ASSERT_EQ(scan.exitCode, 0);
    const Json behind = Json::parse(scan.out)["scan"][0]["ioSystem"]["subDevices"];
    // Entry 1 of the list is the device on channel 1. It is written by its id here and read back
    // by card and channel below, which shows that both forms of the link lead to the same device.
    const std::string second = simulator.Device() + "?id=" + behind[1]["uniqueId"].get<std::string>();
    EXPECT_EQ(TagOf(second), "LT-002");

    const auto set = RunDdhostHere("set parOperationCode=412 parTagNumber=SECOND --yes --device " + second,
                                   ErrorStream::Merge);
    ASSERT_EQ(set.exitCode, 0) << set.out;
    const auto read = [&](const std::string& device) {
        const auto run = RunDdhostHere("get parTagNumber --device " + device, ErrorStream::Merge);
        EXPECT_EQ(run.exitCode, 0) << run.out;
        return run.exitCode == 0 ? Json::parse(run.out)["values"][0]["text"].get<std::string>() : std::string();
    };
    EXPECT_EQ(read(simulator.Device() + "?card=0&channel=1"), "SECOND");
    EXPECT_NE(read(simulator.Device() + "?card=0&channel=0"), "SECOND") << "the first device is untouched";
    // The first simulator has to end before another starts from the same state file, and its exit
    // code must be 0.
    EXPECT_EQ(simulator.Stop(), 0);

    Simulator again({"--gateway", "--devices", "3", "--state", state});
    ASSERT_TRUE(again.serving()) << again.Errors();
    EXPECT_EQ(read(again.Device() + "?card=0&channel=1"), "SECOND") << "kept in the state file";
    // This id was scanned before the restart, so finding LT-003 with it shows that the unique ids
    // stay the same as well.
    EXPECT_EQ(TagOf(again.Device() + "?id=" + behind[2]["uniqueId"].get<std::string>()), "LT-003");
}

TEST_F(Gateway, TheGatewayItselfAndMissingChannelsAreRefusedWithWhatTheyAre) {
    struct Case {
        std::string device;
        int exitCode;
        std::string message;
    };
    // Exit code 1 stands for a well-formed link that leads to no usable device; the last case, a
    // channel without its card, is a mistake in the call and gives 2.
    const Case cases[] = {
        {simulator.Device(), 1,
         "the device at polling address 0 is a HART 7 device (id 15728641, tag \"GW-1\") of manufacturer 227, "
         "device type 58366, not a Velomir M / KVT 2xx / V2.00"},
        {simulator.Device() + "?card=0&channel=5", 1, "the I/O system has no I/O card 0, channel 5"},
        {simulator.Device() + "?card=1&channel=0", 1, "the I/O system has no I/O card 1"},
        {simulator.Device() + "?id=235D000001", 1, "the device with unique id 235D000001"},
        {simulator.Device() + "?channel=1", 2, "card= and channel= name a device behind a multiplexer together"},
    };
    for (const auto& each : cases) {
        const auto run = RunDdhostHere("get tag --device " + each.device, ErrorStream::Merge);
        EXPECT_EQ(run.exitCode, each.exitCode) << each.device << "\n" << run.out;
        EXPECT_NE(run.out.find(each.message), std::string::npos) << each.device << "\n" << run.out;
    }
}

}  // namespace
}  // namespace dd::testing
