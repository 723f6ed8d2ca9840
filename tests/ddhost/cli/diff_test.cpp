// ddhost diff: only what differs, with labels, entry texts and units.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "host/jobs/data_set_file.h"
#include "tests/support/ddhost_in_process.h"
#include "tests/support/temporary_folder.h"

namespace dd {
namespace {

using Json = nlohmann::json;
using ::testing::HasSubstr;
using testing::RunDdhostHere;

// Runs ddhost diff on two data set files, or on a file and the simulated device, and checks which
// settings it lists and how it exits: 0 when nothing differs, 1 when something does, 2 when no
// comparison was possible. Settings() builds a small data set in metres, of which each test
// changes a few values before writing it to a temporary folder. The commands run inside the test's
// own process.
host::DataSetFile Settings(int tankShape, double emptyCalibration) {
    host::DataSetFile file;
    file.device = host::DescribedDevice();
    file.time = "2026-12-12T10:00:00Z";
    // The measured value follows the empty calibration, so two sets that differ in the one differ
    // in both. A comparison that looked at measured values would then list one difference too
    // many.
    file.values = {{"parTankShape", Variant(tankShape)},
                   {"parDistanceUnit", Variant(45)},
                   {"parEmptyCalibration", Variant(emptyCalibration)},
                   {"parMeasuredValue", Variant(emptyCalibration)}};  // measured: never a difference
    return file;
}

TEST(DdhostDiff, TwoFilesShowOnlyTheSettingsThatDifferWithLabelsTextsAndUnits) {
    dd::testing::TemporaryFolder folder;
    host::WriteDataSetFile(folder.File("a.json"), Settings(0, 10.0));
    host::WriteDataSetFile(folder.File("b.json"), Settings(3, 10.0));
    auto c = Settings(0, 12.0);
    // Only c.json has this setting, so it has no counterpart in a.json to be compared with.
    c.values["parFullCalibration"] = Variant(8.0);
    host::WriteDataSetFile(folder.File("c.json"), c);

    const auto same = RunDdhostHere("diff " + folder.File("a.json") + " " + folder.File("a.json"));
    EXPECT_EQ(same.exitCode, 0);
    EXPECT_EQ(Json::parse(same.out)["differences"], Json::array());

    const auto shape = RunDdhostHere("diff " + folder.File("a.json") + " " + folder.File("b.json") + " --lang de");
    EXPECT_EQ(shape.exitCode, 1) << "something differs";
    const Json json = Json::parse(shape.out);
    ASSERT_EQ(json["differences"].size(), 1u) << json.dump();
    // --lang de turns the label and the entry texts into German; the two texts belong to the
    // entries 0 and 3.
    EXPECT_EQ(json["differences"][0]["label"], "Tankgeometrie");
    EXPECT_EQ(json["differences"][0]["left"]["text"], "Kuppeldecke");
    EXPECT_EQ(json["differences"][0]["right"]["text"], "Schwallrohr");

    const auto text = RunDdhostHere("diff " + folder.File("a.json") + " " + folder.File("c.json") + " --text");
    EXPECT_THAT(text.out, HasSubstr("empty calibr. (parEmptyCalibration): 10.000 m -> 12.000 m\n"));
    // The three are the tank shape, the unit and the empty calibration. The measured value is not
    // counted, nor is the full calibration, which is on one side only.
    EXPECT_THAT(text.out, HasSubstr("1 of 3 settings differ"));
    const auto only = Json::parse(RunDdhostHere("diff " + folder.File("a.json") + " " + folder.File("c.json")).out);
    // A setting that one side lacks is listed by name apart from the differences.
    EXPECT_EQ(only["onlyRight"], Json::array({"parFullCalibration"}));
}

TEST(DdhostDiff, TheDeviceAgainstAFile) {
    dd::testing::TemporaryFolder folder;
    host::WriteDataSetFile(folder.File("a.json"), Settings(0, 10.0));
    const auto run = RunDdhostHere("diff " + folder.File("a.json") + " --device sim --device-set parTankShape=2");
    EXPECT_EQ(run.exitCode, 1);
    const Json json = Json::parse(run.out);
    // The device is the left side although the file comes first in the call, so "bypass" below is
    // the device's entry 2.
    EXPECT_EQ(json["left"], "device");
    // The device has many more variables than the four in the file; what the file lacks is no
    // difference.
    ASSERT_EQ(json["differences"].size(), 1u) << json.dump();
    EXPECT_EQ(json["differences"][0]["left"]["text"], "bypass");
    EXPECT_EQ(RunDdhostHere("diff " + folder.File("a.json")).exitCode, 2) << "a second side is needed";
}

// What a comparison looks at: the settings, the linearisation mode and the
// table's points, a length as a length in whatever unit each side holds it,
// and not the device's status.
TEST(DdhostDiff, ComparesTheTableAndLengthsAcrossUnitsButNotTheStatus) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, Variant>> right;  // beside Settings(0, 10.0)
        std::vector<std::string> differ;
    };
    // 10 m are 10 / 0.3048 = 32.808399 ft, so in the first case with feet only the unit differs.
    // 10.0 ft are just 3.048 m, so in the second the length differs too, although both files hold
    // the number 10.
    const Case cases[] = {
        {"a table point", {{"LEInputLevelManual_1_5", Variant(2.5)}}, {"LEInputLevelManual_1_5"}},
        {"the linearisation mode", {{"parLinearisation", Variant(1)}}, {"parLinearisation"}},
        {"the status", {{"device_status", Variant(64)}}, {}},
        {"one length in feet",
         {{"parDistanceUnit", Variant(44)}, {"parEmptyCalibration", Variant(32.808399)}},
         {"parDistanceUnit"}},
        {"another length in feet",
         {{"parDistanceUnit", Variant(44)}, {"parEmptyCalibration", Variant(10.0)}},
         {"parDistanceUnit", "parEmptyCalibration"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dd::testing::TemporaryFolder folder;
        auto left = Settings(0, 10.0);
        auto right = Settings(0, 10.0);
        for (const auto& [name, value] : c.right) {
            // The left side gets a zero for each name it lacks. Without it the name would stand on
            // one side only and not among the differences.
            if (!left.values.count(name)) left.values[name] = name == "device_status" ? Variant(0) : Variant(0.0);
            right.values[name] = value;
        }
        left.values["parDistanceUnit"] = Variant(45);
        left.values["parLinearisation"] = Variant(0);
        // emplace keeps a value that is already there, so the 1 of the linearisation case stays
        // and the other cases get the same 0 as the left side.
        right.values.emplace("parLinearisation", Variant(0));
        host::WriteDataSetFile(folder.File("left.json"), left);
        host::WriteDataSetFile(folder.File("right.json"), right);
        const auto run = RunDdhostHere("diff " + folder.File("left.json") + " " + folder.File("right.json"));
        const Json json = Json::parse(run.out);
        std::vector<std::string> differ;
        for (const auto& difference : json["differences"]) differ.push_back(difference["variable"]);
        // The vectors are compared in order, so the unit has to be listed before the calibration.
        EXPECT_EQ(differ, c.differ) << run.out;
        EXPECT_EQ(run.exitCode, c.differ.empty() ? 0 : 1);
    }
}

// Nothing compared is no difference: a side that cannot be read is trouble
// (2), as diff(1) has it, and says why on one line.
TEST(DdhostDiff, ASideThatCannotBeReadIsTroubleNotADifference) {
    dd::testing::TemporaryFolder folder;
    const std::string good = folder.File("good.json");
    host::WriteDataSetFile(good, Settings(0, 10.0));
    const std::string notJson = folder.File("not.json");
    // The unnamed stream is closed at the end of this statement, so the text is in the file before
    // diff reads it.
    std::ofstream(notJson) << "tank 7";
    auto other = Settings(0, 10.0);
    // The values stay the same as in good.json, so only the type of the device can be the reason
    // for refusing.
    other.device.deviceType = 1;
    const std::string otherDevice = folder.File("other.json");
    host::WriteDataSetFile(otherDevice, other);
    struct Case {
        std::string words;
        const char* says;
    };
    // The side that fails is once the left and otherwise the right, and once a device whose serial
    // line does not exist.
    const Case cases[] = {
        {"diff " + good + " " + folder.File("missing.json"), "missing.json"},
        {"diff " + notJson + " " + good, "not.json"},
        {"diff " + good + " " + otherDevice, "another device"},
        {"diff " + good + " --device serial:" + folder.File("no-such-line"), "no-such-line"},
    };
    for (const auto& c : cases) {
        // Merged, because the reason is a message and not part of the JSON result.
        const auto run = RunDdhostHere(c.words, testing::ErrorStream::Merge);
        EXPECT_EQ(run.exitCode, 2) << c.words << ": " << run.out;
        EXPECT_THAT(run.out, HasSubstr(c.says)) << c.words;
        EXPECT_THAT(run.out, HasSubstr("nothing was compared")) << c.words;
    }
}

}  // namespace
}  // namespace dd
