// Several transmitters on one serial line (multidrop), as a plant wires
// them: scan finds each at its polling address, and --device ...?address=N
// reaches each one alone.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "tests/links/pty_pair.h"
#include "tests/links/serial_device.h"
#include "tests/support/ddhost_process.h"
#include "tests/support/simulator_process.h"

namespace dd::testing {
namespace {

// One pty carries three simulated transmitters at polling addresses 1 to 3, so address 0 stays
// empty, and the last check relies on that. Each ddhost call is a process of its own that opens
// the line anew by its path, while the devices keep answering from this process.
TEST(Multidrop, ThreeTransmittersOnOneLineAreFoundAndReachedOneByOne) {
    PtyPair pty;
    ASSERT_FALSE(pty.path().empty());
    SerialDevice line(pty.far(), 3, 1);
    const std::string device = "serial:" + pty.path();

    const auto scan = RunDdhostProcess("scan --device " + device);
    ASSERT_EQ(scan.exitCode, 0) << scan.out;
    const auto found = nlohmann::json::parse(scan.out)["scan"];
    // Fatal on purpose: the loop below indexes the first three entries.
    ASSERT_EQ(found.size(), 3u) << scan.out;
    std::set<std::string> uniqueIds;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(found[i]["address"], i + 1);
        EXPECT_EQ(found[i]["tag"], "LT-0" + std::to_string(i + 1));
        EXPECT_EQ(found[i]["described"], true);
        uniqueIds.insert(found[i]["uniqueId"].get<std::string>());
    }
    EXPECT_EQ(uniqueIds.size(), 3u) << "each transmitter has a device id of its own";

    for (int address = 1; address <= 3; ++address) {
        const auto get =
            RunDdhostProcess("get tag --device " + device + "?address=" + std::to_string(address), ErrorStream::Merge);
        ASSERT_EQ(get.exitCode, 0) << get.out;
        // The quotes are part of the search, so only the whole tag as a string value matches.
        EXPECT_NE(get.out.find("\"LT-0" + std::to_string(address) + "\""), std::string::npos) << get.out;
    }
    // With no ?address= the host asks at polling address 0.
    const auto nobody = RunDdhostProcess("get tag --device " + device, ErrorStream::Merge);
    EXPECT_EQ(nobody.exitCode, 1) << "nobody answers at polling address 0 on a multidrop line";
}

TEST(Multidrop, SimulateServesSeveralTransmittersAtTheAddressesAskedFor) {
    Simulator simulator({"--devices", "2", "--address", "4"});
    ASSERT_TRUE(simulator.serving()) << simulator.Errors();
    const auto scan = RunDdhostProcess("scan --device " + simulator.Device());
    ASSERT_EQ(scan.exitCode, 0) << scan.out;
    const auto found = nlohmann::json::parse(scan.out)["scan"];
    ASSERT_EQ(found.size(), 2u) << scan.out;
    EXPECT_EQ(found[0]["address"], 4);
    EXPECT_EQ(found[1]["address"], 5);
    // The tag follows the polling address, not the position in the list: the second device sits at
    // 4 + 1 = 5 and is LT-05.
    EXPECT_EQ(found[1]["tag"], "LT-05");

    // Fourteen devices from address 3 on would end at 3 + 14 - 1 = 16, one past the last polling
    // address; thirteen would still fit.
    const auto beyond = RunDdhostProcess("simulate --devices 14 --address 3", ErrorStream::Merge);
    EXPECT_EQ(beyond.exitCode, 2);
    EXPECT_NE(beyond.out.find("beyond polling address 15"), std::string::npos) << beyond.out;
}

}  // namespace
}  // namespace dd::testing
