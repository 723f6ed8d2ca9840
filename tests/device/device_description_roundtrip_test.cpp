// The device's hand-written layouts against the host's codec, which builds
// its frames from the component's command descriptions: every command and
// every index of the parameter table must come back with the values the
// device holds.

#include <gtest/gtest.h>

#include <string>

#include "device_fixture.h"
#include "hart/in_process_link.h"
#include "host/core/hart_master.h"
#include "host/core/reference_host.h"

namespace dd::device::testing {
namespace {

// For an empty or all-blank text find_last_not_of returns npos, and npos + 1 wraps to 0, so
// everything is erased. "TANK-7  " has its last other character at 5 and is cut from 6 on.
std::string WithoutTrailingBlanks(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// Registering in the constructor lets the fixture hold a ready host as a plain member, with no
// setup step between the members.
struct RegisteredHost : host::ReferenceHost {
    RegisteredHost() { RegisterCatalogue(); }
};

class DescriptionRoundTrip : public ::testing::Test {
protected:
    // Each test starts from this value, as gtest builds a new fixture for each; the transaction
    // test later replaces it with 412.
    DescriptionRoundTrip() { device.memory().Set("parOperationCode", 437); }

    // The host's data set holds what the device holds, so that every write
    // sends the value already there.
    void MirrorDevice() {
        // Overwrites every host value whose name the device also holds, so tests set an index or a
        // changed value only after this call.
        const auto held = device.memory().DescriptionValues();
        for (const auto& [name, value] : held.values()) host.values().Set(name, value);
    }

    // Sends and checks that the reply carries the device's own values.
    void ExpectRoundTrip(std::int32_t command, std::optional<std::int32_t> transaction, const std::string& what) {
        // The comparison reads device memory after the exchange, so for a write it sees what the
        // device kept. A failed ASSERT leaves only this helper, and the caller's loop goes on with
        // the next command.
        const host::SendResult result = master.Send(command, transaction);
        ASSERT_TRUE(result.answered) << what << ": " << result.error;
        ASSERT_EQ(result.responseCode, 0) << what;
        for (const auto& [variable, value] : result.values) {
            // These two describe the reply itself and are not looked up in device memory.
            if (variable == "response_code" || variable == "device_status") continue;
            const Variant held = device.memory().Get(variable);
            if (held.IsString()) {
                EXPECT_EQ(WithoutTrailingBlanks(value.AsString()), WithoutTrailingBlanks(held.AsString()))
                    << what << ", " << variable;
            } else {
                // Both sides are narrowed to float, so that a double held by the device is
                // compared at single precision.
                EXPECT_FLOAT_EQ(static_cast<float>(value.ToReal()), static_cast<float>(held.ToReal()))
                    << what << ", " << variable;
            }
        }
    }

    RegisteredHost host;  // registered before the master learns its commands
    SimulatedDevice device{FixedClock()};
    // The lambda reaches device through this, and master refers to host and link, so the
    // declaration order matters: each member is built after the ones it uses.
    hart::InProcessLink link{[this](std::span<const std::uint8_t> request) { return device.Handle(request); }};
    host::HartMaster master{host, link};
};

TEST_F(DescriptionRoundTrip, EveryStandardCommand) {
    for (const std::int32_t command :
         {0, 1, 2, 3, 6, 11, 12, 13, 14, 15, 16, 17, 18, 19, 34, 38, 40, 42, 44, 48, 59, 108, 109}) {
        MirrorDevice();
        ExpectRoundTrip(command, std::nullopt, "command " + std::to_string(command));
    }
}

TEST_F(DescriptionRoundTrip, EveryIndexOfTheParameterTable) {
    const auto table = host.ComputeArray("variable_array_val");
    const auto& elements = static_cast<const host::HostArrayElementList&>(*table->elements).elements;
    // Pins the table size, so that an empty or shortened table cannot pass by looping over less.
    ASSERT_EQ(elements.size(), 130u);
    for (const auto& element : elements) {
        const auto index = element->Index();
        MirrorDevice();
        host.values().Set("variable_array_index", index);
        ExpectRoundTrip(174, 1, "reading index " + std::to_string(index));
        // Sent directly because a write may also be answered with code 16 here, while
        // ExpectRoundTrip accepts only 0.
        const host::SendResult write = master.Send(175, 1);
        ASSERT_TRUE(write.answered) << index;
        EXPECT_TRUE(write.responseCode == 0 || write.responseCode == 16) << index << ": " << int{write.responseCode};
    }
}

TEST_F(DescriptionRoundTrip, EveryLinearisationPointAndTheFixedTransactions) {
    // Gives the points distinct values, so that a mixed-up point shows: point 5 holds 1.25 and 15.
    // The multiples of 0.25 are exact in a float. Indices 212 to 243 below cover 243 - 212 + 1 =
    // 32 entries, one per point.
    for (int point = 0; point < 32; ++point) {
        device.memory().Set("LEInputLevelManual_1_" + std::to_string(point), 0.25 * point);
        device.memory().Set("LE_InputVolume_1_" + std::to_string(point), 3.0 * point);
    }
    for (int index = 212; index <= 243; ++index) {
        MirrorDevice();
        host.values().Set("Lin2index", index);
        ExpectRoundTrip(174, 2, "reading point " + std::to_string(index));
        ExpectRoundTrip(175, 2, "writing point " + std::to_string(index));
    }
    for (const std::int32_t transaction : {3, 4}) {
        MirrorDevice();
        const host::SendResult read = master.Send(174, transaction);
        ASSERT_TRUE(read.answered);
        ASSERT_EQ(read.values.size(), 3u);
        const char* variable = transaction == 3 ? "parOperationMode" : "parOperationCode";
        // Checked by position, so the test does not depend on the name the host gives the value.
        EXPECT_EQ(read.values[2].second.ToInteger(), device.memory().Integer(variable)) << transaction;
    }
    // The host variable has another name than the device's; the last check shows that the write
    // still lands in parOperationCode, which held 437 until now.
    host.values().Set("parOperationCode_DIAGNOSTIC", 412);
    EXPECT_EQ(master.Send(175, 4).responseCode, 0);
    EXPECT_EQ(device.memory().Integer("parOperationCode"), 412);
}

TEST_F(DescriptionRoundTrip, DisplayFormats) {
    device.memory().Set("format", 3);
    for (const int entry : {0, 88, 89}) {
        host.values().Set("format_table_index", entry);
        const host::SendResult read = master.Send(142);
        ASSERT_TRUE(read.answered) << read.error;
        ASSERT_EQ(read.values.size(), 4u);
        EXPECT_EQ(read.values[2], (std::pair<std::string, Variant>{"format_table_index", Variant(entry)}));
        EXPECT_EQ(read.values[3], (std::pair<std::string, Variant>{"format", Variant(3)}));
    }
    host.values().Set("format_table_index", 1);
    // A refusal still counts as answered: the reply arrives without a link error, and only its
    // response code tells that entry 1 was not accepted.
    const host::SendResult refused = master.Send(142);
    EXPECT_TRUE(refused.answered) << refused.error;
    EXPECT_EQ(refused.responseCode, 2);
}

}  // namespace
}  // namespace dd::device::testing
