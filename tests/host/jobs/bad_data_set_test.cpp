// Data sets that must not reach the device: the download names the problem
// in one line and sends nothing at all.

#include <gtest/gtest.h>

#include <functional>

#include "host/jobs/download.h"
#include "host/jobs/upload.h"
#include "tests/host/jobs/transfer_fixture.h"

namespace dd::host {
namespace {

using testing::Station;

// The upload runs once, on the first call, and later calls return the same object. It is const, so
// a test has to copy it before spoiling a value, and each case starts from the same uploaded
// values whatever ran before it.
const DataSetFile& GoodDataSet() {
    static const DataSetFile file = [] {
        Station source;
        source.memory().Set("parOperationCode", 412);
        return Upload(source.host, source.connection).dataSet;
    }();
    return file;
}

// The spoil function changes a copy of the good data set in place. The message is searched for as
// a part of the error text, so it may stop in the middle of a word, as "horizontal cyl" does
// below.
struct BadDataSet {
    const char* name;
    std::function<void(DataSetFile&)> spoil;
    std::string message;  // a part of the one-line message
};

class BadDataSetDownload : public ::testing::TestWithParam<BadDataSet> {};

TEST_P(BadDataSetDownload, IsRefusedBeforeAnythingIsSent) {
    DataSetFile file = GoodDataSet();
    GetParam().spoil(file);
    Station target;
    // Declared with plain auto, this is a copy taken before the download. A reference would follow
    // later writes, and the comparison at the end would then hold whatever happened.
    const auto before = target.memory().values().values();
    try {
        Download(target.host, target.connection, file);
        // FAIL returns from the test, so the checks below the catch run only after a refusal.
        FAIL() << "the data set was taken";
    } catch (const DataSetFileError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(GetParam().message), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
    // Two separate proofs that the check comes first: no message left the host, and the values in
    // the target's memory are the ones copied before the call.
    EXPECT_TRUE(target.sent.empty());
    EXPECT_EQ(target.memory().values().values(), before);
}

// The name of each case becomes part of the test's name, so it must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Problems, BadDataSetDownload,
    ::testing::Values(
        BadDataSet{"OtherDevice", [](DataSetFile& f) { f.device.deviceType = 94; },
                   "of another device (manufacturer 227, device type 94, device revision 2)"},
        BadDataSet{"OtherRevision", [](DataSetFile& f) { f.device.deviceRevision = 1; }, "of another device"},
        BadDataSet{"UnknownName", [](DataSetFile& f) { f.values["parTankShapes"] = 0; },
                   "'parTankShapes', which is no variable of this device"},
        BadDataSet{"AboveRange", [](DataSetFile& f) { f.values["parEmptyCalibration"] = 20.5; },
                   "parEmptyCalibration: 20.5 is above the maximum 20"},
        BadDataSet{"BelowRange", [](DataSetFile& f) { f.values["parOutputAtError"] = 3.0; },
                   "parOutputAtError: 3 is below the minimum 3.6"},
        BadDataSet{"RangeUnderTheDataSetsOwnValues",
                   [](DataSetFile& f) {
                       // With the uploaded values the maximum is 20, as the AboveRange case shows,
                       // so 9 alone would pass. Lowering the maximum to 8 in the same file makes 9
                       // too large, which shows that limits are worked out from the file's values.
                       f.values["parAbsMaxMessDist"] = 8.0;  // the data set's maximum
                       f.values["parEmptyCalibration"] = 9.0;
                   },
                   "parEmptyCalibration: 9 is above the maximum 8"},
        BadDataSet{"TablePointAboveRange", [](DataSetFile& f) { f.values["LEInputLevelManual_1_3"] = 40000.0; },
                   "LEInputLevelManual_1_3: 40000 is above the maximum 37000"},
        BadDataSet{"NotAnEntry", [](DataSetFile& f) { f.values["parTankShape"] = 9; },
                   "parTankShape: '9' is not an entry of parTankShape (entries: 0 dome ceiling, 245 horizontal cyl"},
        BadDataSet{"NotWhole", [](DataSetFile& f) { f.values["parTankShape"] = 2.5; },
                   "parTankShape: '2.5' is not an entry"},
        BadDataSet{"TextForNumber", [](DataSetFile& f) { f.values["parOutputDamping"] = "fast"; },
                   "parOutputDamping: 'fast' is not a number"},
        BadDataSet{"NumberForText", [](DataSetFile& f) { f.values["descriptor"] = 7; }, "descriptor: 7 is not a text"},
        BadDataSet{"TextTooLong", [](DataSetFile& f) { f.values["parTagNumber"] = std::string(40, 'X'); },
                   "parTagNumber: '" + std::string(40, 'X') + "' is longer than the 16 characters"},
        BadDataSet{"NoDate", [](DataSetFile& f) { f.values["date"] = "17.05.2024"; },
                   "date: '17.05.2024' is not a date YYYY-MM-DD"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file with several mistakes names every one of them at once, with the
// value and what the variable allows, so that one round of fixing suffices.
TEST(DataSetCheck, NamesEveryProblemOfTheFileAtOnce) {
    DataSetFile file = GoodDataSet();
    // Four mistakes of different kinds: an unknown name, a number that is no entry, a value above
    // its range and a number where a text belongs. A check that stopped at the first would report
    // one problem instead of four.
    file.values["parTankShapes"] = 0;
    file.values["parTankShape"] = 9;
    file.values["parEmptyCalibration"] = 20.5;
    file.values["descriptor"] = 7;
    Station target;
    try {
        Download(target.host, target.connection, file);
        FAIL() << "the data set was taken";
    } catch (const DataSetCheckError& error) {
        const auto& problems = error.problems();
        // Asserted, not merely expected, because the next line indexes the first problem.
        ASSERT_EQ(problems.size(), 4u) << error.what();
        // The unknown name must come first. The order of the other three is left open: the loop
        // below starts at 1 and looks each of them up by its variable.
        EXPECT_EQ(problems[0].variable, "parTankShapes");
        const std::map<std::string, std::string> expected{
            {"parTankShape", "parTankShape: '9' is not an entry of parTankShape (entries: 0 dome ceiling"},
            {"parEmptyCalibration", "parEmptyCalibration: 20.5 is above the maximum 20"},
            {"descriptor", "descriptor: 7 is not a text"}};
        for (std::size_t i = 1; i < problems.size(); ++i) {
            const auto it = expected.find(problems[i].variable);
            ASSERT_NE(it, expected.end()) << problems[i].variable;
            EXPECT_NE(problems[i].text.find(it->second), std::string::npos) << problems[i].text;
            // Each problem carries the value as the file gave it, so a caller can show it without
            // taking the text apart.
            EXPECT_EQ(problems[i].value, file.values.at(problems[i].variable));
        }
        // Even with four problems the combined message stays on one line.
        EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos);
    }
    EXPECT_TRUE(target.sent.empty());
}

}  // namespace
}  // namespace dd::host
