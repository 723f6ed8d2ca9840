// ddhost show: a data set through the menu tree, in a language.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "host/jobs/data_set_file.h"
#include "tests/support/ddhost_process.h"
#include "tests/support/temporary_folder.h"

namespace dd::host {
namespace {

using Json = nlohmann::json;
using dd::testing::ErrorStream;
using dd::testing::RunDdhost;
using dd::testing::RunDdhostProcess;
using ::testing::HasSubstr;

// The first node of the tree that shows the variable.
const Json* FindVariable(const Json& node, const std::string& name) {
    // The test comes before the descent, so a node nearer the root wins over one below it when a
    // variable appears in several menus. The key is checked first because operator[] on a const
    // json does not add a missing key, and reading one is undefined.
    if (node.contains("variable") && node["variable"] == name) return &node;
    if (node.contains("entries")) {
        for (const auto& entry : node["entries"]) {
            // The pointer leads into the caller's tree and copies nothing, so the tree has to be
            // kept in a variable for as long as the result is used.
            if (const auto* found = FindVariable(entry, name)) return found;
        }
    }
    // Null tells that neither this node nor anything below it shows the variable. Tests use it
    // both ways: as proof that a variable is hidden, and as a guard before they dereference.
    return nullptr;
}

// Each test gets a fresh fixture with its own file, and ddhost reads that file in a process of its
// own. Nothing passes between test and program but the command line, the output and the exit code.
class ShowFromFile : public ::testing::Test {
protected:
    ShowFromFile() {
        DataSetFile file;
        // The identity has to be that of the described device, since show refuses a data set of
        // another one with exit code 1.
        file.device = DescribedDevice();
        file.time = "2026-12-12T10:00:00Z";
        // The values lean on each other: tank shape 3 is what makes the pipe diameter valid, and
        // unit 44 is what puts "ft" behind the calibration. 32.8084 has more decimals than the
        // display format, so the expected text 32.808 also shows the rounding.
        file.values = {{"parTankShape", Variant(3)},       // stilling well
                       {"parTubeDiameter", Variant(4.0)},  // valid in a stilling well
                       {"parDistanceUnit", Variant(44)},   // feet
                       {"parEmptyCalibration", Variant(32.8084)},
                       {"parLevelUllageMode", Variant(0)},
                       {"parLinearisation", Variant(0)},
                       {"parCustomerUnit", Variant(43)},  // m³, English only
                       {"parMaxVolume", Variant(12.5)},
                       {"parDelayTimeOnLostEcho", Variant(60)}};
        path = folder.File("data.json");
        WriteDataSetFile(path, file);
    }

    // The options go into the command line as plain words, and an empty string gives the default
    // view. The exit code is checked with EXPECT because ASSERT needs a function that returns
    // void. Output that is not JSON makes parse throw, which fails the test.
    Json Show(const std::string& options) {
        const auto run = RunDdhostProcess("show --in " + path + " " + options);
        EXPECT_EQ(run.exitCode, 0);
        return Json::parse(run.out);
    }

    dd::testing::TemporaryFolder folder;
    std::string path;
};

// The same file is shown twice. Labels and entry texts change with the language, while numbers and
// units stay. The unit m³ has no German text, so the German view is expected to fall back on the
// English one.
TEST_F(ShowFromFile, LabelsAndEntryTextsInTheChosenLanguageWithUnitsAndFormats) {
    struct Expected {
        const char* variable;
        const char* label;
        // The whole text including its leading blanks. The format pads to a fixed width with three
        // decimals: "   32.808" and "    4.000" both take nine characters, the volume takes ten.
        const char* text;
        const char* unit;
    };
    const std::pair<const char*, std::vector<Expected>> languages[] = {
        {"en",
         {{"parTankShape", "tank shape", "stilling well", ""},
          {"parEmptyCalibration", "empty calibr.", "   32.808", "ft"},
          {"parTubeDiameter", "pipe diameter", "    4.000", "inch"},
          {"parMaxVolume", "max. scale", "    12.500", "m³"}}},
        {"de",
         {{"parTankShape", "Tankgeometrie", "Schwallrohr", ""},
          {"parEmptyCalibration", "Abgleich leer", "   32.808", "ft"},
          {"parTubeDiameter", "Rohrdurchmesser", "    4.000", "inch"},
          {"parMaxVolume", "Max. Skalierung", "    12.500", "m³"}}},
    };
    for (const auto& [language, expectations] : languages) {
        const Json tree = Show(std::string("--lang ") + language);
        EXPECT_EQ(tree["menu"], "offline_root_menu") << "a file is shown through the offline tree";
        for (const auto& e : expectations) {
            const Json* node = FindVariable(tree, e.variable);
            // ASSERT ends the test here, because the lines below dereference the node.
            ASSERT_NE(node, nullptr) << e.variable;
            EXPECT_EQ((*node)["label"], e.label) << language << " " << e.variable;
            EXPECT_EQ((*node)["text"], e.text) << language << " " << e.variable;
            EXPECT_EQ((*node)["unit"], e.unit) << language << " " << e.variable;
        }
    }
}

// A menu name among the words narrows the output to that menu, so its title is the first line
// instead of the root's.
TEST_F(ShowFromFile, TextFormForAPersonAndOneMenuOnly) {
    const auto run = RunDdhostProcess("show --in " + path + " CALIBRATION_OFFLINE --text --lang de");
    ASSERT_EQ(run.exitCode, 0);
    // Up to the first line break. Without one, find gives npos and substr returns the whole
    // output, so the comparison still fails in a readable way.
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "Grundabgleich");
    // The leading line break and the two blanks pin the match to the start of an indented line.
    // The " +" takes up the column gap, whose width the test leaves open, and in the next pattern
    // also the padding of the number.
    EXPECT_THAT(run.out, ::testing::ContainsRegex("\n  Tankgeometrie +Schwallrohr\n"));
    EXPECT_THAT(run.out, ::testing::ContainsRegex("\n  Abgleich leer +32.808 ft\n"));
}

// Validity is worked out from the values in the file, so the same tree is asked for twice: the
// default view leaves invalid variables out, and --all keeps them but marks them.
TEST_F(ShowFromFile, ValidityOfTheValuesDecidesWhatIsShown) {
    const Json valid = Show("");
    EXPECT_NE(FindVariable(valid, "parTubeDiameter"), nullptr) << "valid in a stilling well";
    EXPECT_EQ(FindVariable(valid, "parOutputAtError"), nullptr) << "valid only with a user alarm current";
    const Json all = Show("--all");
    // The same variable that was absent above is now found, so its absence came from validity and
    // not from a wrong name.
    const Json* hidden = FindVariable(all, "parOutputAtError");
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ((*hidden)["valid"], false);
}

TEST(Show, OneValueTheDescriptionCannotComputeFromSpoilsOnlyWhatDependsOnIt) {
    dd::testing::TemporaryFolder folder;
    DataSetFile file;
    file.device = DescribedDevice();
    file.time = "2026-12-12T10:00:00Z";
    // A text where a number is needed. Writing the file does not object, so the fault first shows
    // when the description computes with the value.
    file.values = {{"parTankShape", Variant(3)}, {"parAbsMaxMessDist", Variant("far")}};
    WriteDataSetFile(folder.File("data.json"), file);

    const auto run = RunDdhostProcess("show --in " + folder.File("data.json") + " --all");
    ASSERT_EQ(run.exitCode, 0);
    const Json tree = Json::parse(run.out);
    const Json* tankShape = FindVariable(tree, "parTankShape");
    ASSERT_NE(tankShape, nullptr);
    // A variable that does not depend on the bad value keeps its normal text, and the run still
    // ends with 0.
    EXPECT_EQ((*tankShape)["text"], "stilling well");
    // The offset's range is the negated maximum distance.
    const Json* offset = FindVariable(tree, "parOffsetOfMeasuredDist");
    ASSERT_NE(offset, nullptr);
    // "problem" marks a node that could not be worked out, and names the variable at fault with
    // its value, not just the node that suffers. A value that can be shown but breaks a rule gets
    // "valueProblem" instead, as the next test has it.
    EXPECT_THAT((*offset)["problem"].get<std::string>(), HasSubstr("parAbsMaxMessDist (\"far\") is not a number"));

    // The text form has no keys, so the reason stands in the line where the value would be.
    const auto text = RunDdhostProcess("show --in " + folder.File("data.json") + " --all --text");
    ASSERT_EQ(text.exitCode, 0);
    EXPECT_THAT(text.out, HasSubstr("(cannot be shown: the current value of parAbsMaxMessDist"));
}

TEST(Show, ValuesOutOfRangeOrNoEntryAreMarkedAndShownAsTheFileHoldsThem) {
    dd::testing::TemporaryFolder folder;
    DataSetFile file;
    file.device = DescribedDevice();
    file.time = "2026-12-12T10:00:00Z";
    // Two faults and one good value: 9 is no entry of the tank shape, 20.5 lies above the maximum
    // of 20, and 2.0 lies within it.
    file.values = {{"parTankShape", Variant(9)},
                   {"parDistanceUnit", Variant(45)},  // m
                   {"parAbsMaxMessDist", Variant(20.0)},
                   {"parEmptyCalibration", Variant(20.5)},
                   {"parFullCalibration", Variant(2.0)}};
    WriteDataSetFile(folder.File("data.json"), file);

    const auto run = RunDdhostProcess("show --in " + folder.File("data.json") + " CALIBRATION_OFFLINE");
    ASSERT_EQ(run.exitCode, 0) << "a view, not a check: the file is shown";
    const Json tree = Json::parse(run.out);
    const Json* shape = FindVariable(tree, "parTankShape");
    const Json* empty = FindVariable(tree, "parEmptyCalibration");
    const Json* full = FindVariable(tree, "parFullCalibration");
    // All three pointers are tested at once, since each is dereferenced below.
    ASSERT_TRUE(shape && empty && full);
    EXPECT_THAT((*shape)["valueProblem"].get<std::string>(), HasSubstr("'9' is not an entry of parTankShape"));
    EXPECT_THAT((*empty)["valueProblem"].get<std::string>(), HasSubstr("20.5 is above the maximum 20"));
    // The value comes back as stored and is not clamped to 20.
    EXPECT_EQ((*empty)["value"], 20.5);
    // A good value lacks the key altogether, so a reader can test for its presence.
    EXPECT_FALSE(full->contains("valueProblem"));

    const auto text = RunDdhostProcess("show --in " + folder.File("data.json") + " CALIBRATION_OFFLINE --text");
    // The dots and the bracket are escaped to match literally. The mark "(! " follows the value
    // and its unit on the same line.
    EXPECT_THAT(text.out, ::testing::ContainsRegex("empty calibr\\. +20\\.500 m  \\(! 20\\.5 is above the maximum 20"));
}

// The exit codes separate two kinds of failure: 1 when the data cannot be used, 2 when the command
// line itself is wrong.
TEST(Show, FileOfAnotherDeviceOrNoFileIsAClearError) {
    dd::testing::TemporaryFolder folder;
    DataSetFile other;
    other.device = {38, 12, 1, 5, "another transmitter"};
    other.time = "2026-12-12T10:00:00Z";
    WriteDataSetFile(folder.File("other.json"), other);
    // Merge brings standard error into run.out. One string then proves both that the message
    // appeared and, by the absence of a brace, that no JSON was printed beside it.
    const auto run = RunDdhostProcess("show --in " + folder.File("other.json"), ErrorStream::Merge);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.out, HasSubstr("data set of another device"));
    EXPECT_THAT(run.out, ::testing::Not(HasSubstr("{")));

    EXPECT_EQ(RunDdhostProcess("show --in " + folder.File("missing.json")).exitCode, 1);
    EXPECT_EQ(RunDdhostProcess("show").exitCode, 2) << "a source is needed";
    // No file x is written here, yet the answer is 2 and not 1: the two sources are refused before
    // the file is looked at.
    EXPECT_EQ(RunDdhostProcess("show --in x --device sim").exitCode, 2) << "one source only";
}

TEST(Show, UnknownNamesValuesAndLanguagesAreRefusedWithWhatIsAllowed) {
    struct Case {
        const char* words;
        const char* message;
    };
    // Each element names its type because the loop deduces an initializer_list from the braces,
    // which bare inner braces would not allow.
    for (const auto& c :
         {Case{"show --device sim --device-set parDistanceUnit=banana",
               "--device-set parDistanceUnit: 'banana' is not an entry of parDistanceUnit (entries: "},
          Case{"show --device sim --device-set parNoSuchThing=1", "--device-set parNoSuchThing: no variable"},
          Case{"show --device sim --lang xx", "unknown language 'xx': the description has texts in de, en, "}}) {
        const auto run = RunDdhostProcess(c.words, ErrorStream::Merge);
        EXPECT_EQ(run.exitCode, 2) << c.words;
        // One line and no more, so the message is not followed by a usage text.
        EXPECT_EQ(run.Lines().size(), 1u) << run.out;
        // The expected texts are beginnings: the lists of entries and languages that follow are
        // left open.
        EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
    }
}

// --device-set fills the device as a write would: each range under the
// device's own values with every setting applied, texts as the device's
// Latin-1 characters.
TEST(DeviceSet, ValuesAreJudgedTogetherWithTheDevicesOwnAndKeptAsTheDeviceHoldsThem) {
    struct Case {
        const char* settings;
        int exitCode;
        const char* variable;
        // Json as the type lets one table hold numbers, texts and, for the refused case, null.
        Json value;
    };
    // Each character takes two bytes in UTF-8, so the argument is 18 bytes long and would not fit
    // a field of sixteen if the bytes were counted before conversion.
    const std::string nine = "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";
    // 25 is refused alone because the maximum is then 20, but passes with
    // parEditRangeMaxSampleDist=30 on either side of it, so the order of the settings does not
    // matter. "bypass" shows that an entry can be given by its text and is held as its number, 2.
    // "ABC" comes back filled up with blanks.
    const Case cases[] = {
        {"--device-set parBlockingDistance=5", 0, "parBlockingDistance", 5.0},
        {"--device-set parEditRangeMaxSampleDist=30 --device-set parBlockingDistance=25", 0, "parBlockingDistance",
         25.0},
        {"--device-set parBlockingDistance=25 --device-set parEditRangeMaxSampleDist=30", 0, "parBlockingDistance",
         25.0},
        {"--device-set parBlockingDistance=25", 2, "", nullptr},
        {"--device-set parTankShape=bypass --device-set parBlockingDistance=5", 0, "parTankShape", 2},
        {"--device-set parTagNumber=ABC", 0, "parTagNumber", "ABC             "},
    };
    for (const auto& c : cases) {
        const auto run = RunDdhostProcess(
            std::string("get parBlockingDistance parTankShape parTagNumber --device sim ") + c.settings,
            ErrorStream::Merge);
        ASSERT_EQ(run.exitCode, c.exitCode) << c.settings << "\n" << run.out;
        if (c.exitCode != 0) {
            // A refused setting prints a message instead of JSON, so the case ends here before
            // anything is parsed.
            EXPECT_THAT(run.out, HasSubstr("--device-set parBlockingDistance: 25 is above the maximum 20"));
            continue;
        }
        // Without this flag a variable missing from the output would pass unnoticed, as the
        // comparison in the loop would not run.
        bool found = false;
        const Json printed = Json::parse(run.out);
        for (const auto& value : printed["values"]) {
            if (value["variable"] != c.variable) continue;
            found = true;
            EXPECT_EQ(value["value"], c.value) << c.settings;
        }
        EXPECT_TRUE(found) << c.settings;
    }
    // Nine characters of a field of sixteen, each one byte in the device.
    const auto run =
        RunDdhost({"get", "parTagNumber", "--device", "sim", "--device-set", "parTagNumber=" + nine}, ErrorStream::Merge);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // Nine characters and seven blanks make sixteen. The output is UTF-8 again, so the text
    // compares equal to what was passed in.
    EXPECT_EQ(Json::parse(run.out)["values"][0]["value"], nine + std::string(7, ' '));
}

TEST(Show, FromTheDeviceReadsWhatTheTreeShows) {
    const auto run = RunDdhostProcess("show --device sim --lang de --device-set parTagNumber=TANK7");
    ASSERT_EQ(run.exitCode, 0);
    const Json tree = Json::parse(run.out);
    // A device is shown through the online tree, where a file gets offline_root_menu.
    EXPECT_EQ(tree["menu"], "root_menu");
    const Json* tag = FindVariable(tree, "parTagNumber");
    ASSERT_NE(tag, nullptr);
    // The display text comes without the trailing blanks that get prints for the same kind of
    // value.
    EXPECT_EQ((*tag)["text"], "TANK7");
    const Json* unit = FindVariable(tree, "parEmptyCalibration");
    ASSERT_NE(unit, nullptr);
    // This value is not set on the command line, so it is what the simulated device holds from the
    // start.
    EXPECT_EQ((*unit)["text"], "   10.000");
    EXPECT_EQ((*unit)["unit"], "m");
}

}  // namespace
}  // namespace dd::host
