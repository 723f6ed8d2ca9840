// Picking one device of a loop with --device: the keys that pick it, and
// each way of reaching the simulated transmitter when it is not at
// polling address 0.

#include "tools/ddhost/cli/device_target.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/links/served_device.h"
#include "tests/support/ddhost_in_process.h"

namespace dd::ddhost {
namespace {

using testing::ErrorStream;
using testing::RunDdhostHere;

// Checks how a --device address is split into the link and the key that picks one device on it,
// and whether ddhost then finds that device. SplitDeviceAddress is first tested alone, with good
// and with malformed keys. The last test serves a simulated device over UDP and TCP and runs scan
// and get in the test's own process. Without a key, the device at polling address 0 is meant.
TEST(DeviceTarget, TheKeysThatPickADeviceLeaveTheLinksOwn) {
    struct Case {
        const char* device;
        const char* link;
        const char* picked;
    };
    // The key is cut out and the rest stays a proper query: "?address=12&preambles=5" becomes
    // "?preambles=5", and a query left empty loses its "?". Of the id's first byte only the lower
    // six bits count, so E3 becomes 23. In a tag, %20 is read as a space.
    for (const Case& c : {
             Case{"hart-ip://h:1?transport=tcp&address=3", "hart-ip://h:1?transport=tcp",
                  "the device at polling address 3"},
             Case{"serial:/dev/x?address=12&preambles=5", "serial:/dev/x?preambles=5",
                  "the device at polling address 12"},
             Case{"sim?id=E35D0A17C3", "sim", "the device with unique id 235D0A17C3"},
             Case{"sim?tag=LT%20101", "sim", "the device tagged \"LT 101\""},
             Case{"hart-ip://h", "hart-ip://h", "the device at polling address 0"},
         }) {
        SCOPED_TRACE(c.device);
        const auto split = SplitDeviceAddress(c.device);
        EXPECT_EQ(split.link, c.link);
        EXPECT_EQ(split.target.Describe(), c.picked);
    }
}

TEST(DeviceTarget, AMalformedPickIsAUsageError) {
    // Polling addresses end at 63. An id needs ten hexadecimal digits, and a tag has at most eight
    // characters, where TOOLONGTAG has ten. Two keys at once are refused as well.
    for (const char* device : {"sim?address=64", "sim?address=x", "sim?address=", "sim?id=E35D0A17", "sim?id=E35D0A17CZ",
                               "sim?tag=", "sim?tag=TOOLONGTAG", "sim?address=1&tag=X"}) {
        EXPECT_THROW(SplitDeviceAddress(device), UsageError) << device;
    }
}

// The transmitter at polling address 5, reached by that address, by the
// unique address scan shows and by its tag; asked at 0, nobody answers.
TEST(DeviceTarget, EachKeyReachesTheDeviceAwayFromAddressZero) {
    testing::ServedDevice served;
    served.device().memory().Set("polling_address", Variant(5));
    const auto scan = RunDdhostHere("scan --device " + served.Address("udp"));
    ASSERT_EQ(scan.exitCode, 0);
    const auto found = nlohmann::json::parse(scan.out)["scan"];
    ASSERT_EQ(found.size(), 1u) << scan.out;
    ASSERT_EQ(found[0]["address"], 5);
    // Taken from the output of scan, so the id has to be accepted just as scan prints it.
    const std::string uniqueId = found[0]["uniqueId"];

    // The keys are joined on with "&", so Address() has to give an address that already has a
    // query.
    for (const std::string& pick : {std::string("&address=5"), "&id=" + uniqueId, std::string("&tag=VELOMIR")}) {
        SCOPED_TRACE(pick);
        // Merged, so that the reason is in get.out when the call fails.
        const auto get = RunDdhostHere("get tag --device " + served.Address("tcp") + pick, ErrorStream::Merge);
        ASSERT_EQ(get.exitCode, 0) << get.out;
        EXPECT_NE(get.out.find("VELOMIR"), std::string::npos) << get.out;
    }
    struct Missed {
        std::string pick;
        const char* says;
    };
    // Both messages describe the device that was looked for, in the words of Describe().
    for (const Missed& c : {Missed{"", "the device at polling address 0 does not answer"},
                            Missed{"&tag=NOBODY", "the device tagged \"NOBODY\" does not answer"}}) {
        const auto get = RunDdhostHere("get tag --device " + served.Address("tcp") + c.pick, ErrorStream::Merge);
        EXPECT_EQ(get.exitCode, 1) << c.pick;
        EXPECT_NE(get.out.find(c.says), std::string::npos) << get.out;
    }
}

}  // namespace
}  // namespace dd::ddhost
