// What `ddhost dump variable` prints for the variables: the inspection
// contract of the command-line host.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/ddhost_in_process.h"

namespace {

using nlohmann::json;

// Runs `dump variable` with the given words and turns the printed output into JSON for the tests
// to pick apart; a non-zero exit code comes back as JSON null instead. The tests then compare
// whole subtrees with literal JSON, so an added, lost or renamed key fails them just as a wrong
// value does. The order of keys plays no part in that comparison.
json Dump(const std::string& words) {
    const auto output = dd::testing::RunDdhostHere("dump variable " + words);
    if (output.exitCode != 0) return nullptr;
    return json::parse(output.out);
}

TEST(DumpVariable, PrintsEveryAttributeWritten) {
    auto document = Dump("polling_address");
    ASSERT_FALSE(document.is_null());
    ASSERT_TRUE(document.contains("help"));
    EXPECT_TRUE(document["help"].get<std::string>().starts_with("Polling Address - "));
    // The help text is checked by its prefix and then taken out, so that the rest of the document
    // can be compared for exact equality.
    document.erase("help");
    EXPECT_EQ(document, json::parse(R"({"kind":"variable","name":"polling_address","valid":true,"validity":true,
        "classFlags":[7],"handling":{"read":false,"write":true},
        "label":"Poll addr|fr|Adresse interrog|de|Abfrageadresse|kt|poringu adoresu",
        "type":{"code":3,"size":1,"scalingFactor":1,"numericOption":0,"displayFormat":"%G","editFormat":"%G","max":15},
        "actions":{"postEdit":["address_post_edit_action"],"postRead":["address_post_edit_action"]},
        "diagnostics":[]})"));
}

TEST(DumpVariable, HandlingFollowsTheValuesSet) {
    // The same variable reports write as false without --set, so the handling is worked out from
    // the values given on the command line. For tag the key is left out altogether.
    EXPECT_EQ(Dump("message --set parOperationCode=412")["handling"], json::parse(R"({"read":true,"write":true})"));
    EXPECT_EQ(Dump("message")["handling"], json::parse(R"({"read":true,"write":false})"));
    EXPECT_FALSE(Dump("tag").contains("handling"));
}

TEST(DumpVariable, StatusBitsWithTheirClasses) {
    const auto bits = Dump("device_status")["type"]["bits"];
    // A failed dump would arrive here as null, with size 0, and this assertion ends the test
    // before the entries are indexed.
    ASSERT_EQ(bits.size(), 8u);
    EXPECT_EQ(bits[3]["statusClasses"], json::array());
    EXPECT_EQ(bits[3]["outputClasses"], json::parse(R"([{"kind":2,"flag0":true,"flag1":false}])"));
    EXPECT_EQ(bits[6]["statusClasses"], json::parse("[5,15]"));
    EXPECT_EQ(bits[6]["outputClasses"], json::array());
    const auto empty = Dump("xmtr_specific_status_5")["type"]["bits"][7];
    EXPECT_EQ(empty,
              json::parse(R"({"value":128,"description":"","help":"","statusClasses":[15],"outputClasses":[]})"));
}

TEST(DumpVariable, FloatsKeepTheirOwnFormatsAndUnit) {
    const auto document = Dump("percent_range");
    EXPECT_EQ(document["unit"], "%");
    EXPECT_EQ(document["type"], json::parse(R"({"code":0,"scalingFactor":1,"numericOption":0,"displayFormat":"6.1f",
        "editFormat":"%G"})"));
}

}  // namespace
