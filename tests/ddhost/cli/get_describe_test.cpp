// ddhost get and describe: single parameters as a person asks for them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/ddhost_in_process.h"

namespace dd {
namespace {

using Json = nlohmann::json;
using testing::ErrorStream;
using ::testing::HasSubstr;
using testing::RunDdhostHere;

// Asks for single variables with get and describe, mostly on the built-in simulated device, and
// checks the JSON, the text form and the exit code. --device-set prepares values in the simulated
// device before the command reads them, while --set supplies values to a describe that has no
// device at all. Exit code 0 means everything was answered, 1 that a value could not be read from
// the device, and 2 that the call itself was wrong.
TEST(DdhostGet, ReadsEachNameWithItsTextAndTheUnitOfItsUnitVariable) {
    const auto run = RunDdhostHere(
        "get parEmptyCalibration parTankShape --device sim --device-set parTankShape=3 --device-set parDistanceUnit=ft "
        "--lang de");
    ASSERT_EQ(run.exitCode, 0);
    const Json values = Json::parse(run.out)["values"];
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0]["variable"], "parEmptyCalibration");
    EXPECT_EQ(values[0]["label"], "Abgleich leer");
    // The padding of the formatted value is kept: 10.000 stands right-aligned in nine characters.
    EXPECT_EQ(values[0]["text"], "   10.000");
    EXPECT_EQ(values[0]["unit"], "ft") << "the unit variable is read although it was not asked for";
    EXPECT_EQ(values[1]["value"], 3);
    EXPECT_EQ(values[1]["text"], "Schwallrohr");
}

// A value no command of the device reads is the host's, not the device's:
// it is marked, in JSON and in text, and the exit code says so.
TEST(DdhostGet, AValueNoCommandReadsIsMarkedNotRead) {
    const auto json = RunDdhostHere("get tag burst_mode_select --device sim");
    EXPECT_EQ(json.exitCode, 1);
    const Json values = Json::parse(json.out)["values"];
    ASSERT_EQ(values.size(), 2u);
    // The read key appears when it is false; a value that did come from the device goes without
    // it, so a consumer has to take a missing key as read.
    EXPECT_FALSE(values[0].contains("read")) << "the tag came from the device";
    EXPECT_EQ(values[1]["read"], false);

    const auto text = RunDdhostHere("get tag burst_mode_select --device sim --text");
    ASSERT_EQ(text.Lines().size(), 2u) << text.out;
    EXPECT_THAT(text.Lines()[0], ::testing::Not(HasSubstr("not read")));
    EXPECT_THAT(text.Lines()[1], HasSubstr("(not read)"));
}

TEST(DdhostGet, MistakesAreUsageErrorsThatSayWhatIsWrong) {
    struct Case {
        const char* words;
        const char* message;
    };
    for (const auto& c : {Case{"get parTankShapes --device sim", "no variable of this device is named 'parTankShapes'"},
                          Case{"get parTankShape", "--device sim is needed"},
                          Case{"get --device sim", "expected one or more variable names"},
                          Case{"describe", "expected one variable name"},
                          Case{"describe nothing", "no variable of this device is named 'nothing'"},
                          Case{"describe parTankShape --lang xx", "unknown language 'xx'"}}) {
        const auto run = RunDdhostHere(c.words, ErrorStream::Merge);
        EXPECT_EQ(run.exitCode, 2) << c.words;
        EXPECT_THAT(run.out, HasSubstr(c.message)) << c.words;
        // With both streams merged, a single line means that the message stands alone, with no
        // usage text or partial result around it.
        EXPECT_EQ(run.Lines().size(), 1u) << run.out;
    }
}

TEST(DdhostDescribe, LabelHelpTypeRangeEntriesAndHandlingInTheLanguage) {
    const auto run = RunDdhostHere("describe parTankShape --lang de");
    ASSERT_EQ(run.exitCode, 0);
    const Json json = Json::parse(run.out);
    EXPECT_EQ(json["label"], "Tankgeometrie");
    EXPECT_EQ(json["type"], "enumerated");
    EXPECT_EQ(json["size"], 1);
    ASSERT_EQ(json["entries"].size(), 6u);
    EXPECT_EQ(json["entries"][3], (Json{{"value", 3}, {"text", "Schwallrohr"}}));
    EXPECT_EQ(json["handling"], (Json{{"read", true}, {"write", false}})) << "locked under the default values";

    // No device is involved: the operation code given with --set is enough to turn write from
    // false to true.
    const auto unlocked = Json::parse(RunDdhostHere("describe parTankShape --set parOperationCode=412").out);
    EXPECT_EQ(unlocked["handling"]["write"], true);
}

TEST(DdhostDescribe, RangeAndUnitFollowTheDevicesValues) {
    const auto run = RunDdhostHere(
        "describe parEmptyCalibration --device sim --device-set parAbsMaxMessDist=8 --device-set parDistanceUnit=ft");
    ASSERT_EQ(run.exitCode, 0);
    const Json json = Json::parse(run.out);
    EXPECT_EQ(json["type"], "float");
    EXPECT_EQ(json["min"], 0);
    // The upper limit follows parAbsMaxMessDist, set to 8 above; the text run below leaves it
    // alone and prints 0 to 20. The value of 10 exceeds this limit and is still reported as the
    // device holds it, neither clamped nor refused.
    EXPECT_EQ(json["max"], 8.0);
    EXPECT_EQ(json["unit"], "ft");
    EXPECT_EQ(json["value"], 10.0);
    EXPECT_THAT(json["help"].get<std::string>(), HasSubstr("distance"));

    const auto text = RunDdhostHere("describe parEmptyCalibration --device sim --text");
    // Without --lang the label comes out in English, followed by the variable's name in brackets.
    EXPECT_THAT(text.out, HasSubstr("empty calibr. (parEmptyCalibration)\n"));
    EXPECT_THAT(text.out, HasSubstr("  range: 0 to 20\n"));
}

}  // namespace
}  // namespace dd
