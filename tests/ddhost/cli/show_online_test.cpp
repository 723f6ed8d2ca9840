// ddhost show online: the same marks and units as the offline view.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/ddhost_in_process.h"

namespace dd {
namespace {

using Json = nlohmann::json;
using ::testing::ContainsRegex;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::RunDdhostHere;

// Both patterns start with a newline and two blanks, so they match a whole indented row rather
// than a fragment of another line.
TEST(ShowOnline, ASubmenuKeepsTheUnitOfItsValuesAndMarksWhatTheLockedDeviceKeeps) {
    const auto run = RunDdhostHere("show --device sim --text CALIBRATION");
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_THAT(run.out, ContainsRegex("\n  empty calibr\\. +10\\.000 m  \\(read-only\\)\n")) << run.out;

    // With parOperationCode at 412 the row has to end right after the unit: the newline in the
    // pattern leaves no room for a mark.
    const auto unlocked = RunDdhostHere("show --device sim --device-set parOperationCode=412 --text CALIBRATION");
    EXPECT_THAT(unlocked.out, ContainsRegex("\n  empty calibr\\. +10\\.000 m\n")) << unlocked.out;

    const Json tree = Json::parse(RunDdhostHere("show --device sim CALIBRATION").out);
    // Starts false, so a missing parEmptyCalibration entry or a missing readOnly field fails the
    // test too.
    bool marked = false;
    for (const auto& entry : tree["entries"]) {
        if (entry.value("variable", "") == "parEmptyCalibration") marked = entry.value("readOnly", false);
    }
    EXPECT_TRUE(marked);
}

TEST(ShowOnline, MarksFollowTheChosenLanguage) {
    // Checking for the German mark alone would miss an English one printed beside it.
    const auto german = RunDdhostHere("show --device sim --text --lang de CALIBRATION");
    EXPECT_THAT(german.out, HasSubstr("(schreibgeschützt)"));
    EXPECT_THAT(german.out, Not(HasSubstr("(read-only)")));
    const auto menu = RunDdhostHere("menu root_menu --lang fr --all");
    EXPECT_THAT(menu.out, HasSubstr("(non valide)"));
}

}  // namespace
}  // namespace dd
