// Values changed in the simulated transmitter as a host does it online.

#include "host/jobs/variable_edit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "base/utf8.h"
#include "device/device_state.h"
#include "device/simulated_link.h"
#include "host/core/reference_host.h"
#include "host/jobs/data_set_file.h"
#include "host/jobs/online_session.h"
#include "host/jobs/response_codes.h"
#include "tests/support/ddhost_process.h"
#include "tests/support/temporary_folder.h"
#include "tests/support/variant_printer.h"

namespace dd::host {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Device texts come padded with blanks; what counts is the text.
std::string Text(const Variant& value) {
    // A value that is not text is shown as a whole number, so this helper suits codes and entries,
    // not measured values.
    std::string text = value.IsString() ? value.AsString() : std::to_string(value.ToInteger());
    // For a text of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // result is empty. 'TANK7   ' finds its last character at 4 and keeps 5.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// Runs a session against a simulated transmitter and logs each transaction as a short string.
// Tests compare three places: the device's memory, the host's values and the log of what was sent.
class Editing : public ::testing::Test {
protected:
    explicit Editing(device::DeviceOptions options = {})
        : sim(std::make_shared<device::SimulatedLink>(std::move(options))), session(sim) {
        session.Connect();
        // The recorder is set after Connect, so what connecting sends does not appear in the log.
        session.master().onTransaction = [this](const host::TransactionRecord& record) {
            // The form is command, slash, transaction: '174/1' for a numbered transaction, '18/-'
            // for a command without one.
            sent.push_back(std::to_string(record.command) + "/" +
                           (record.transaction ? std::to_string(*record.transaction) : std::string("-")));
        };
        editor = std::make_unique<VariableEditor>(session.host(), session.master(), session.reader());
    }

    device::DeviceMemory& memory() { return sim->device().memory(); }
    ReferenceHost& host() { return session.host(); }

    // Keeps the order of the log but drops reads such as '174/1', so a test can state exactly
    // which writes went out, however many reads surround them.
    std::vector<std::string> Writes() const {
        std::vector<std::string> writes;
        for (const auto& command : sent) {
            // Command 175 counts with whatever transaction number it has; 6, 17 and 18 count only
            // without one.
            if (command.rfind("175/", 0) == 0 || command == "6/-" || command == "17/-" || command == "18/-") {
                writes.push_back(command);
            }
        }
        return writes;
    }

    // The session is built from sim and the editor from parts of the session, so this order of
    // declaration has to stay. It also destroys the editor before the session it works on.
    std::shared_ptr<device::SimulatedLink> sim;
    OnlineSession session;
    std::unique_ptr<VariableEditor> editor;
    std::vector<std::string> sent;
};

TEST_F(Editing, AcceptedValueReachesTheDeviceAndWhatItRefreshesIsReadAgain) {
    // The operation code comes first because parTankShape is read-only while the code is 0.
    ASSERT_TRUE(editor->Edit("parOperationCode", Variant("412")).written);
    // Set straight in the device's memory, so the host still holds the old damping. Only a read
    // after the write can bring 7.5 into the host's values.
    memory().Set("parOutputDamping", 7.5);  // the device moved it; the host has not read it yet
    // Drops the transactions of the unlocking, so that the checks on the log concern the edit
    // alone.
    sent.clear();

    const auto result = editor->Edit("parTankShape", Variant("stilling well"));

    EXPECT_TRUE(result.written) << result.refusal;
    // The entry was given by its text; the result carries the number it stands for, 3, which is
    // also what the device must hold.
    EXPECT_EQ(result.value, Variant(3));
    EXPECT_EQ(memory().Integer("parTankShape"), 3);
    ASSERT_EQ(result.writes.size(), 1u);
    EXPECT_EQ(result.writes[0].command, 175);
    EXPECT_EQ(result.writes[0].transaction, 1);
    EXPECT_THAT(result.refreshed, ElementsAre("parOutputDamping"));
    EXPECT_EQ(host().values().Get("parOutputDamping").ToReal(), 7.5);
    EXPECT_EQ(sent.back(), "174/1") << "the refreshed variable is read after the write";
}

TEST_F(Editing, StandardItemGoesWithItsUniversalCommandAndKeepsWhatTheCommandCarriesBeside) {
    ASSERT_TRUE(editor->Edit("parOperationCode", Variant("412")).written);
    // Both are taken before the edit, because command 18 carries them along with the tag. If the
    // host sent anything but their current values, changing the tag would overwrite them.
    const auto descriptor = memory().Get("descriptor");
    const auto date = memory().Get("date");
    sent.clear();

    const auto result = editor->Edit("tag", Variant("TANK7"));

    EXPECT_TRUE(result.written) << result.refusal;
    EXPECT_THAT(Writes(), ElementsAre("18/-"));
    EXPECT_EQ(Text(memory().Get("tag")), "TANK7");
    EXPECT_EQ(Text(memory().Get("descriptor")), Text(descriptor));
    EXPECT_EQ(Text(memory().Get("date")), Text(date));
    // The tag shows up in parTagNumber as well, so the edit has to read that variable again; the
    // next check sees the new text in the host.
    EXPECT_THAT(result.refreshed, ElementsAre("parTagNumber"));
    EXPECT_EQ(Text(host().values().Get("parTagNumber")), "TANK7");
}

// The description takes a tag number of 16 characters; the device answers
// its first 8 as the HART tag. The edit says so instead of leaving the cut
// to be found later.
TEST_F(Editing, ATextTheDeviceKeepsShorterElsewhereIsSaid) {
    ASSERT_TRUE(editor->Edit("parOperationCode", Variant("412")).written);

    const auto longer = editor->Edit("parTagNumber", Variant("LT-1010-TANK7"));
    EXPECT_TRUE(longer.written) << longer.refusal;
    // The text has 13 characters, and the first 8 of them are 'LT-1010-'. The check looks at the
    // host's value, so the edit must also have brought the host's tag up to date.
    EXPECT_EQ(Text(host().values().Get("tag")), "LT-1010-");
    EXPECT_THAT(longer.notes,
                ElementsAre("tag holds only the first 8 characters of 'LT-1010-TANK7': the device reads it as 'LT-1010-'"));

    // With 7 characters this one fits in the tag whole, so no note may appear.
    const auto fits = editor->Edit("parTagNumber", Variant("LT-1010"));
    EXPECT_TRUE(fits.written) << fits.refusal;
    EXPECT_THAT(fits.notes, ::testing::IsEmpty());
}

TEST_F(Editing, DeviceValuesTheEditActionsChangeAreWrittenToo) {
    ASSERT_TRUE(editor->Edit("parOperationCode", Variant("412")).written);
    sent.clear();
    const auto result = editor->Edit("parProcessCondition", Variant(3));  // agitator: damping 5

    EXPECT_TRUE(result.written) << result.refusal;
    // One write is for the process condition and one for the damping its edit action sets. Both go
    // as transaction 1 of command 175, so the log alone cannot tell them apart and the memory is
    // checked below.
    EXPECT_THAT(Writes(), ElementsAre("175/1", "175/1"));
    EXPECT_EQ(memory().Integer("parProcessCondition"), 3);
    EXPECT_DOUBLE_EQ(memory().Real("parOutputDamping"), 5.0);
}

// One row of the table below: the operation code the device starts with, the edit to try, and a
// part of the refusal expected. The name becomes the end of the test's name.
struct Refusal {
    const char* name;
    std::int64_t unlockCode;
    const char* variable;
    const char* value;
    const char* because;
};

// Joins the editing fixture with the table, so each row runs through both parameterised tests,
// once online and once against a data set.
class RefusedEdit : public Editing, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedEdit, WritesNothingAndSaysWhy) {
    const auto& c = GetParam();
    // The code is put into the device's memory without an edit. For the rows with 412 to get past
    // the read-only check, the editor has to learn the code from the device itself.
    memory().Set("parOperationCode", c.unlockCode);
    const Variant before = memory().Get(c.variable);
    sent.clear();

    // Each value is passed as text, as a user would type it, so turning it into a number, an entry
    // or a date is part of what can be refused.
    const auto result = editor->Edit(c.variable, Variant(c.value));

    EXPECT_FALSE(result.written);
    EXPECT_THAT(result.refusal, HasSubstr(c.because));
    // Reads may happen while the edit is being checked; what must not appear is a write.
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(memory().Get(c.variable), before);
    EXPECT_EQ(Text(host().values().Get(c.variable)), Text(before)) << "the host keeps the device's value";
}

// Several rows sit at an edge. 412 opens the user level but not the service level, so
// parAntennaType stays read-only. '1e308' is a valid number far too large for an entry and must be
// refused in the same words as 7. 2025 is not a leap year, so its 29 February does not exist. The
// row names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    HostChecks, RefusedEdit,
    ::testing::Values(
        Refusal{"Locked", 0, "parTankShape", "2",
                "parTankShape is read-only under the device's current values "
                "(parOperationCode = 0)"},
        Refusal{"ServiceLevelAtUserLevel", 412, "parAntennaType", "1", "read-only"},
        Refusal{"AboveMaximum", 412, "parEmptyCalibration", "99", "99 is above the maximum 20 of parEmptyCalibration"},
        Refusal{"BelowMinimum", 412, "parOutputDamping", "-1", "below the minimum"},
        Refusal{"NotAnEntry", 412, "parTankShape", "7", "'7' is not an entry of parTankShape"},
        Refusal{"NotAnEntryText", 412, "parTankShape", "igloo", "'igloo' is not an entry of parTankShape"},
        Refusal{"NotANumber", 412, "parEmptyCalibration", "ten", "'ten' is not a number"},
        Refusal{"NotWhole", 412, "parDelayTimeOnLostEcho", "1.5", "not a whole number"},
        Refusal{"OutsideTheSizeShowsTheVariablesOwnRange", 412, "polling_address", "-1",
                "'-1' does not fit polling_address (0 to 15)"},
        Refusal{"FarBeyondAnyEntry", 412, "parTankShape", "1e308", "'1e308' is not an entry of parTankShape"},
        Refusal{"TextTooLong", 412, "message", "A MESSAGE LONGER THAN THIRTY-TWO CHARACTERS", "longer than the 32"},
        Refusal{"NoSuchDay", 412, "date", "2025-02-29", "is not a date"},
        Refusal{"NoSuchVariable", 412, "parNoSuchThing", "1", "no variable parNoSuchThing"}),
    [](const auto& info) { return std::string(info.param.name); });

// Offline, a data set is edited by the same rule: what the host refuses
// online for the values it holds, it refuses offline under the same values,
// with the same words; only a read-only one speaks of the data set's values,
// and a locked one points to where a data set keeps its unlock code.
TEST_P(RefusedEdit, OfflineUnderTheSameValuesIsRefusedAlike) {
    const auto& c = GetParam();
    memory().Set("parOperationCode", c.unlockCode);
    // The online edit comes first, so that the values copied to the offline host are those under
    // which the device's edit was refused. Copied earlier, they could lack the operation code set
    // just above.
    const auto online = editor->Edit(c.variable, Variant(c.value));
    ReferenceHost offline;
    offline.RegisterCatalogue();
    offline.values() = host().values();
    const Variant before = offline.values().Get(c.variable);

    const auto result = EditOffline(offline, c.variable, Variant(c.value));

    EXPECT_FALSE(result.written);
    // A read-only refusal is worded differently offline, with a further hint when the data set is
    // locked. In the remaining cases the two texts must be identical, so a change to the online
    // wording has to reach the offline one too.
    if (result.reason.kind == RefusalKind::ReadOnlyLockedDataSet) {
        EXPECT_THAT(result.refusal, HasSubstr("is read-only under the data set's values ("));
        EXPECT_THAT(result.refusal, HasSubstr("the data set is locked: an unlock code in parOperationCodeOffP (menu "
                                              "Offline > "));
        EXPECT_THAT(result.refusal, HasSubstr("for example set parOperationCodeOffP=412 first"));
        // No device takes part in an offline edit, so the hint must not send the reader to one.
        EXPECT_THAT(result.refusal, ::testing::Not(HasSubstr("device")));
    } else if (online.reason.kind == RefusalKind::ReadOnlyUnder) {
        EXPECT_EQ(result.reason.kind, RefusalKind::ReadOnlyUnderDataSet);
        EXPECT_THAT(result.refusal, HasSubstr("is read-only under the data set's values ("));
    } else {
        EXPECT_EQ(result.refusal, online.refusal);
    }
    EXPECT_EQ(offline.values().Get(c.variable), before);
}

TEST_F(Editing, OfflineEditRunsTheEditActionsAndNamesWhatTheyChanged) {
    ReferenceHost offline;
    offline.RegisterCatalogue();
    // Both codes are set: parOperationCodeOffP is where a data set keeps its unlock code, and
    // parOperationCode is the one the device uses.
    offline.values().Set("parOperationCodeOffP", Variant(412));
    offline.values().Set("parOperationCode", Variant(412));

    const auto result = EditOffline(offline, "parProcessCondition", Variant(3));  // agitator: damping 5

    ASSERT_TRUE(result.written) << result.refusal;
    EXPECT_EQ(offline.values().Get("parProcessCondition").ToInteger(), 3);
    EXPECT_DOUBLE_EQ(offline.values().Get("parOutputDamping").ToReal(), 5.0);
    // The list names what changed beside the edit, so the damping belongs in it and the variable
    // asked for does not.
    EXPECT_THAT(result.refreshed, ::testing::Contains("parOutputDamping"));
    EXPECT_THAT(result.refreshed, ::testing::Not(::testing::Contains("parProcessCondition")));
}

TEST_F(Editing, ALockedRefusalSaysWhereTheUnlockCodeGoes) {
    memory().Set("parOperationCode", 0);
    const auto result = editor->Edit("parTankShape", Variant("2"));
    // The menu's name is left out of the expected text, so the two checks cover the words before
    // and after it.
    EXPECT_THAT(result.refusal, HasSubstr("the device is locked: an unlock code in parOperationCode (menu "));
    EXPECT_THAT(result.refusal, HasSubstr("unlock parameter) opens it, for example set parOperationCode=412 first"));
}

TEST_F(Editing, AnUnlockCodeIsReadBackFromTheDevice) {
    struct Case {
        const char* code;
        const char* level;
    };
    // The cases run one after another on the same device. '9999' follows the service code, so it
    // shows that a wrong code locks an open device again. The write itself succeeds in all four
    // cases; only the level read back tells them apart.
    for (const auto& c : {Case{"412", "user"}, Case{"673", "service"}, Case{"9999", "locked"}, Case{"0", "locked"}}) {
        const auto result = editor->Edit("parOperationCode", Variant(c.code));
        EXPECT_TRUE(result.written) << c.code;
        // Stops the test when there is no level, since the next line dereferences the optional.
        ASSERT_TRUE(result.lockLevel) << c.code;
        EXPECT_EQ(*result.lockLevel, c.level) << c.code;
    }
}

class WriteProtectedDevice : public Editing {
protected:
    // Static because its result is an argument for the base class, which is built before this
    // object's own part exists.
    static device::DeviceOptions Protected() {
        device::DeviceOptions options;
        options.writeProtected = true;
        return options;
    }
    WriteProtectedDevice() : Editing(Protected()) {}
};

TEST_F(WriteProtectedDevice, RefusalCarriesTheDescriptionsTextOfTheResponseCode) {
    const auto result = editor->Edit("parOperationCode", Variant("412"));

    EXPECT_FALSE(result.written);
    const std::string meaning = ResponseCodeText(host(), 175, 7);
    // With an empty text the next check would match on the code number alone and prove nothing
    // about the description's wording.
    ASSERT_FALSE(meaning.empty());
    EXPECT_THAT(result.refusal, HasSubstr("command 175 answered response code 7: " + meaning));
    // The refused value must not stay behind: the device still holds 0.
    EXPECT_EQ(memory().Integer("parOperationCode"), 0);
    EXPECT_EQ(host().values().Get("parOperationCode").ToInteger(), 0) << "read back after the refusal";
}

// Of the four assignments the third is refused, since 99 exceeds the maximum of 20. Three records
// are expected: the unlocking, the tank shape and the refusal. parFullCalibration gets none,
// because nothing is tried after a refusal.
TEST(DdhostSet, UnlocksThenWritesAndStopsAtTheFirstRefusal) {
    const auto run = dd::testing::RunDdhostProcess(
        "set parOperationCode=412 parTankShape=bypass parEmptyCalibration=99 "
        "parFullCalibration=5 --device sim",
        dd::testing::ErrorStream::Merge);
    EXPECT_EQ(run.exitCode, 1);
    std::vector<nlohmann::json> lines;
    std::istringstream out(run.out);
    for (std::string line; std::getline(out, line);) {
        // Both streams are merged, so plain messages stand between the records; only lines that
        // begin with a brace are parsed.
        if (!line.empty() && line[0] == '{') lines.push_back(nlohmann::json::parse(line));
    }
    ASSERT_EQ(lines.size(), 3u) << "nothing after the refusal";
    EXPECT_EQ(lines[1]["text"], "bypass");
    EXPECT_EQ(lines[1]["refreshed"].size(), 1u);
    EXPECT_EQ(lines[2]["written"], false);
    EXPECT_EQ(lines[2]["unit"], "m");
    EXPECT_THAT(run.out, HasSubstr("parEmptyCalibration not written: 99 is above the maximum 20"));
}

// Offline, set changes a data set file by the same rules: what the edit
// actions change goes in too, and the file is written whole or not at all.
TEST(DdhostSet, ChangesADataSetFileWholeOrNotAtAll) {
    dd::testing::TemporaryFolder folder;
    const std::string asFound = folder.File("as-found.json");
    const std::string asLeft = folder.File("as-left.json");
    // The data set is taken from a device already set to 412, so that the file holds values under
    // which the later edits are accepted.
    ASSERT_EQ(dd::testing::RunDdhost({"upload", "--device", "sim", "--device-set", "parOperationCode=412", "--out",
                                      asFound})
                  .exitCode,
              0);
    const std::string original = dd::testing::ReadAll(asFound);

    const auto taken = dd::testing::RunDdhost(
        {"set", "parProcessCondition=3", "message=COMMISSIONED", "--in", asFound, "--out", asLeft},
        dd::testing::ErrorStream::Keep);
    ASSERT_EQ(taken.exitCode, 0) << taken.err;
    EXPECT_EQ(dd::testing::ReadAll(asFound), original) << "--out leaves the file it read alone";
    const auto lines = taken.Lines();
    ASSERT_EQ(lines.size(), 2u);
    // Here refreshed is an object of names and values, and comparing it whole also shows that
    // nothing besides the damping changed.
    EXPECT_EQ(nlohmann::json::parse(lines[0])["refreshed"], nlohmann::json({{"parOutputDamping", 5.0}}));
    const auto written = ParseDataSetFile(dd::testing::ReadAll(asLeft));
    EXPECT_EQ(written.values.at("parProcessCondition").ToInteger(), 3);
    EXPECT_DOUBLE_EQ(written.values.at("parOutputDamping").ToReal(), 5.0) << "the edit action's change is kept";
    EXPECT_EQ(Text(written.values.at("message")), "COMMISSIONED");
    // Editing keeps the time of the upload: it tells when the device was read, not when the file
    // was changed.
    EXPECT_EQ(written.time, ParseDataSetFile(original).time);

    // The second assignment is refused: the first, though taken, is not
    // written either.
    const std::string before = dd::testing::ReadAll(asLeft);
    // Without --out the file named by --in is the one to change, so it is compared with its
    // content from before the call.
    const auto refused = dd::testing::RunDdhost(
        {"set", "parEmptyCalibration=11", "parEmptyCalibration=999", "--in", asLeft}, dd::testing::ErrorStream::Keep);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_THAT(refused.err, HasSubstr("parEmptyCalibration not taken: 999 is above the maximum 20"));
    EXPECT_THAT(refused.err, HasSubstr("was left as it was"));
    EXPECT_EQ(dd::testing::ReadAll(asLeft), before);

    // A file and a device cannot both be the target, and --out makes no sense with a device. Such
    // calls end with 2, which sets them apart from a refused value, which ends with 1.
    for (const std::vector<std::string>& misuse :
         {std::vector<std::string>{"set", "tag=A", "--in", asLeft, "--device", "sim"},
          std::vector<std::string>{"set", "tag=A", "--device", "sim", "--out", asLeft}}) {
        EXPECT_EQ(dd::testing::RunDdhost(misuse).exitCode, 2) << misuse.back();
    }
}

TEST(DdhostSet, AWrongUnlockCodeIsAFailureNotASuccess) {
    struct Case {
        const char* code;
        int exitCode;
        bool unlocked;
    };
    // 9999 and 0 both leave the device locked, but 0 asks for that and so succeeds, while 9999 was
    // meant to unlock and fails. The record says written for all three, so a caller has to look at
    // unlocked or at the exit code.
    for (const auto& c : {Case{"412", 0, true}, Case{"9999", 1, false}, Case{"0", 0, false}}) {
        const auto run = dd::testing::RunDdhostProcess(std::string("set parOperationCode=") + c.code + " --device sim");
        EXPECT_EQ(run.exitCode, c.exitCode) << c.code;
        const auto line = nlohmann::json::parse(run.Lines().at(0));
        EXPECT_EQ(line["written"], true) << c.code;
        EXPECT_EQ(line["unlocked"], c.unlocked) << c.code;
    }
}

// A value the edit actions write beside the one asked for is part of the
// edit: the device refusing it fails the call, though the first was written.
TEST(DdhostSet, AValueWrittenBesideThatTheDeviceRefusesIsAFailure) {
    const auto run =
        dd::testing::RunDdhostProcess("set polling_address=5 --device sim", dd::testing::ErrorStream::Merge);
    EXPECT_EQ(run.exitCode, 1) << run.out;
    const auto line = nlohmann::json::parse(run.Lines().at(0));
    EXPECT_EQ(line["written"], true);
    // The first write is the address asked for, the second is parCommAddress, which the device
    // refuses with code 16. The count is asserted because the next lines use the second entry.
    ASSERT_EQ(line["writes"].size(), 2u) << line;
    EXPECT_EQ(line["writes"][1]["variable"], "parCommAddress");
    EXPECT_EQ(line["writes"][1]["responseCode"], 16);
    EXPECT_THAT(run.out, HasSubstr("polling_address was written but the device refused parCommAddress"));
}

// What ddhost prints is UTF-8 throughout: a character the field cannot
// take is named whole in the error.
TEST(DdhostSet, ACharacterThePackedTextHasNoCodeForIsNamedWhole) {
    // The arguments are passed one by one because the message contains a blank. Each of its three
    // umlauts takes two bytes in UTF-8.
    const auto run = dd::testing::RunDdhost(
        {"set", "message=\xC3\x84\xC3\x96\xC3\x9C test", "--device", "sim", "--device-set", "parOperationCode=412"},
        dd::testing::ErrorStream::Merge);
    EXPECT_EQ(run.exitCode, 1) << run.out;
    // Both bytes of the first umlaut must appear. Naming only \xC3 would cut the character in half
    // and leave output that is not valid UTF-8.
    EXPECT_THAT(run.out, HasSubstr("character '\xC3\x84' has no packed ASCII code"));
    EXPECT_TRUE(IsUtf8(run.out)) << run.out;
}

TEST(DdhostSet, AFullCalibrationBeyondTheEmptyOneIsWrittenWithAWarning) {
    // The factory empty calibration is 10 m: a span of 12 m reaches above
    // the sensor; 9 m does not.
    const auto run = dd::testing::RunDdhostProcess(
        "set parOperationCode=412 parFullCalibration=12 parFullCalibration=9 --device sim",
        dd::testing::ErrorStream::Merge);
    // A warning does not stop the run or change its exit code: both values are written.
    EXPECT_EQ(run.exitCode, 0) << run.out;
    std::vector<nlohmann::json> lines;
    for (const auto& line : run.Lines()) {
        if (!line.empty() && line[0] == '{') lines.push_back(nlohmann::json::parse(line));
    }
    // The records are the unlocking, then 12 with one warning, then 9 with none, as 9 lies within
    // the 10 m of the empty calibration.
    ASSERT_EQ(lines.size(), 3u) << run.out;
    EXPECT_EQ(lines[1]["written"], true);
    ASSERT_EQ(lines[1]["warnings"].size(), 1u);
    EXPECT_THAT(lines[1]["warnings"][0].get<std::string>(),
                HasSubstr("parFullCalibration (12) spans more than the empty calibration parEmptyCalibration (10)"));
    EXPECT_FALSE(lines[2].contains("warnings"));
    // The warning also appears as a plain line for a reader who does not parse the records.
    EXPECT_THAT(run.out, HasSubstr("ddhost set: warning: the full calibration"));
}

}  // namespace
}  // namespace dd::host
