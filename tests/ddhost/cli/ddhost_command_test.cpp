/*
 * Runs dump for device commands and checks the JSON that comes back, for a command the device has
 * and for a name it lacks. Both tests send their command line through RunDump. Raw text is
 * compared where escaping or the exact bytes matter, parsed JSON where single fields do.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/ddhost_in_process.h"

namespace dd {
namespace {

using dd::testing::ErrorStream;

// Standard error is merged into the text, so a stray warning breaks the parse or the exact
// comparison below.
dd::testing::ProcessOutput RunDump(const std::string& arguments) {
    return dd::testing::RunDdhostHere(arguments, ErrorStream::Merge);
}

TEST(DdhostDumpCommand, PrintsLayoutCodesAndDiagnosticsWithEscapedBackslashes) {
    // Index 39 is not a parameter, and Lin2index 0 is a point number rather
    // than its index: three references fail whatever the host's arrays hold.
    const auto output = RunDump("dump command read_index_parameter --set variable_array_index=39");
    ASSERT_EQ(output.exitCode, 0) << output.out;
    EXPECT_NE(output.out.find(R"("e3\\\\5d\\\\0201\\\\Kvt2xx21.SDK:  46, 37: reference evaluates to Nothing")"),
              std::string::npos)
        << "two backslashes per separator, each escaped";

    // ordered_json keeps keys as printed, so the dump() comparisons below also pin the order of
    // the keys; plain json would sort them.
    const auto json = nlohmann::ordered_json::parse(output.out);
    EXPECT_EQ(json["kind"], "command");
    EXPECT_EQ(json["name"], "read_index_parameter");
    EXPECT_EQ(json["number"], 174);
    EXPECT_EQ(json["operation"], 0);
    // Must stop the test here: indexing a const array past its end is undefined.
    ASSERT_EQ(json["transactions"].size(), 4u);
    const auto& first = json["transactions"][0];
    EXPECT_EQ(first["number"], 1);
    EXPECT_EQ(first["request"][0].dump(),
              R"({"kind":1,"reference":{"name":"variable_array_index","kind":0},"mask":0,"index":true,"info":true})");
    EXPECT_EQ(first["reply"][0].dump(), R"({"kind":1,"reference":{"name":"response_code","kind":0},"mask":0})");
    EXPECT_EQ(first["reply"][2].dump(), R"({"kind":1,"reference":null,"mask":0})");
    EXPECT_EQ(json["transactions"][2]["request"].dump(), R"([{"kind":0,"constant":0},{"kind":0,"constant":46}])");
    EXPECT_EQ(
        json["responseCodes"][1].dump(),
        R"({"code":2,"kind":3,"description":"Invalid selection|fr|Mauvaise sélection|de|Ungültige Wahl|kt|mukouna senntakudesu","help":""})");
    // An ordinary literal, so four backslashes here are two in the parsed value; the raw literal
    // above needs four for the same two.
    const std::string sdk = "e3\\\\5d\\\\0201\\\\Kvt2xx21.SDK:";
    EXPECT_EQ(json["diagnostics"], nlohmann::ordered_json::array({sdk + "  46, 37: reference evaluates to Nothing",
                                                                  sdk + "  60, 61: reference evaluates to Nothing",
                                                                  sdk + "  60, 32: reference evaluates to Nothing"}));
}

TEST(DdhostDumpCommand, UnknownCommandNameIsNoError) {
    const auto output = RunDump("dump command Read_pv");
    ASSERT_EQ(output.exitCode, 0) << output.out;
    // Comparing the whole text shows that no number or transactions key appears and that one
    // newline ends the output.
    EXPECT_EQ(output.out, "{\"kind\":\"command\",\"name\":\"Read_pv\",\"diagnostics\":[]}\n");
}

}  // namespace
}  // namespace dd
