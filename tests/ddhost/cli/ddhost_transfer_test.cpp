// ddhost upload and download as a script sees them: the summary on
// standard output, one line on standard error when something is wrong, the
// exit code, and the data set file.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ddhost_process.h"
#include "tests/host/jobs/transfer_fixture.h"

namespace dd::host {
namespace {

using Json = nlohmann::ordered_json;
using testing::ReadAll;
using testing::TemporaryFolder;
using testing::WriteText;

// Runs ddhost upload and download on the simulated device and checks the summary, the messages,
// the exit code and the data set file. The fixture gives each test a temporary folder and two ways
// to call the program. Uploaded() makes a good data set, which a test then edits as JSON, writes
// back and hands to a download, so the file is what carries the settings from one call to the
// next. A download that is refused ends with 1, a call with wrong words with 2.
struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
    // Parses standard output as one JSON text. It throws when the output is empty, so it is only
    // for runs that are expected to print a summary.
    Json Summary() const { return Json::parse(out); }
};

// Standard error is kept in a string of its own: the tests look into the messages, and mixed into
// the output they would break Summary().
constexpr auto Keep = dd::testing::ErrorStream::Keep;

// Fills the members of Outcome by position, so the order here has to follow their order there.
Outcome Kept(const dd::testing::ProcessOutput& run) { return {run.exitCode, run.out, run.err}; }

class DdhostTransfer : public ::testing::Test {
protected:
    // Runs ddhost with the words and an empty standard input.
    static Outcome Ddhost(const std::string& words) { return Kept(dd::testing::RunDdhostProcess(words, Keep)); }
    // Takes the arguments one by one, for values that contain a space, such as the device name in
    // the Latin-1 test.
    static Outcome Ddhost(const std::vector<std::string>& arguments) {
        return Kept(dd::testing::RunDdhost(arguments, Keep));
    }

    // Writes a data set of the simulated device as it starts, which is locked, and returns its
    // path. The checks are EXPECT because ASSERT works only in functions that return nothing;
    // after a failed upload the calling test therefore goes on.
    std::string Uploaded() {
        const std::string path = folder.File("dataset.json");
        const auto upload = Ddhost("upload --device sim --out " + path);
        EXPECT_EQ(upload.exitCode, 0) << upload.err;
        EXPECT_FALSE(upload.Summary().contains("minimum")) << "worked out only with --minimum";
        return path;
    }

    // GoogleTest builds a new fixture for each test, so each has its own folder and the same file
    // names never meet.
    TemporaryFolder folder;
};

TEST_F(DdhostTransfer, UploadWritesTheFileAndPrintsTheFigures) {
    const std::string path = folder.File("dataset.json");
    const auto upload = Ddhost("upload --device sim --minimum --out " + path);
    ASSERT_EQ(upload.exitCode, 0) << upload.err;
    EXPECT_EQ(upload.err, "") << "no progress line when standard error is no terminal";
    const Json summary = upload.Summary();
    EXPECT_EQ(summary["upload"], "ok");
    EXPECT_EQ(summary["file"], path);
    EXPECT_EQ(summary["device"]["deviceId"], 0x0A17C3);
    // The upload takes 164 transactions, three more than the 161 of the minimum, so its time on
    // the wire has to be the longer one too.
    EXPECT_EQ(summary["transactions"], 164);
    EXPECT_EQ(summary["minimum"]["transactions"], 161);
    EXPECT_GT(summary["wireSeconds"].get<double>(), summary["minimum"]["wireSeconds"].get<double>());
    EXPECT_GT(summary["hostCpuMicrosecondsPerTransaction"].get<double>(), 0.0);

    const Json file = Json::parse(ReadAll(path));
    EXPECT_EQ(file["format"], "ddhost-dataset");
    EXPECT_EQ(file["device"]["deviceName"], "Velomir M / KVT 2xx / V2.00");
    // Each variable counted in the summary is in one of the two objects, the device's values or
    // the host's own, so their sizes add up to the count.
    EXPECT_EQ(file["values"].size() + file["host"].size(), summary["variables"].get<std::size_t>());
    EXPECT_EQ(file["host"]["IsOnline"], 1) << "the host's own values apart";
    EXPECT_EQ(file["values"]["parTankShape"], 0);
    // Nothing else may stay in the folder, such as a file used on the way.
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"dataset.json"});
}

TEST_F(DdhostTransfer, ALockedDataSetIsRefusedBeforeAnythingIsSentWithWhereTheCodeGoes) {
    const std::string path = Uploaded();
    // Kept to show at the end that a refused download leaves the data set as it was.
    const std::string before = ReadAll(path);
    const auto download = Ddhost("download --device sim --yes --in " + path);
    EXPECT_EQ(download.exitCode, 1);
    EXPECT_NE(download.err.find("unlock code parOperationCodeOffP (menu Offline > "), std::string::npos)
        << download.err;
    EXPECT_NE(download.err.find("is 0, which does not unlock the device: enter 412 (user), 673 (service) or 437"),
              std::string::npos)
        << download.err;
    EXPECT_NE(download.err.find("nothing was sent"), std::string::npos) << download.err;
    // The first line break is also the last character, so the message is a single line. Other
    // tests here use the same check.
    EXPECT_EQ(download.err.find('\n'), download.err.size() - 1) << "one line: " << download.err;
    // A refusal by the check still prints a summary that names the stage. A file that cannot be
    // used at all leaves standard output empty.
    const Json summary = download.Summary();
    EXPECT_EQ(summary["download"], "refused");
    EXPECT_EQ(summary["refusedAfter"], "check");
    EXPECT_EQ(ReadAll(path), before);
}

// The round trip of a device that was locked: the user enters the unlock
// code for the download in the data set (or with --unlock), and the
// parameters are judged as the unlocked device will judge them.
TEST_F(DdhostTransfer, RoundTripWithTheUnlockCodeEnteredWritesTheUsersEdits) {
    const std::string path = Uploaded();
    Json file = Json::parse(ReadAll(path));
    // The upload found the device locked, so the code has to come from the user.
    EXPECT_EQ(file["values"]["parOperationCode"], 0);
    file["values"]["parTankShape"] = 3;
    const std::string edited = folder.File("edited.json");
    // The second pass puts the code in the file back to 0. Otherwise the 412 of the first pass
    // would still be there and --unlock would not be tested.
    for (const bool inFile : {true, false}) {
        SCOPED_TRACE(inFile ? "code in the file" : "code by --unlock");
        file["host"]["parOperationCodeOffP"] = inFile ? 412 : 0;
        WriteText(edited, file.dump(2));
        const auto download = Ddhost("download --device sim --yes --in " + edited + (inFile ? "" : " --unlock 412"));
        ASSERT_EQ(download.exitCode, 0) << download.err;
        const Json summary = download.Summary();
        EXPECT_EQ(summary["download"], "ok");
        // 412 is the user's code, as the message for a locked data set lists it, hence "user" and
        // not "service".
        EXPECT_EQ(summary["deviceLock"], "user");
        EXPECT_GT(summary["written"].get<int>(), 40);
        // The edited set is written in full: no parameter was left out.
        EXPECT_EQ(summary["leftOut"], Json::array());
    }
}

TEST_F(DdhostTransfer, DownloadOfADataSetFromAnUnlockedDeviceWritesIt) {
    const std::string path = folder.File("dataset.json");
    // The simulated device gets the code and the tank shape before the upload reads it, as if
    // someone had unlocked and set it on the spot.
    const auto upload =
        Ddhost("upload --device sim --device-set parOperationCode=412 --device-set parTankShape=3 --out " + path);
    ASSERT_EQ(upload.exitCode, 0) << upload.err;
    const Json file = Json::parse(ReadAll(path));
    EXPECT_EQ(file["values"]["parTankShape"], 3);
    // The upload carries the device's code over into the host's value for the download. That is
    // why the download below needs neither an edit nor --unlock.
    EXPECT_EQ(file["host"]["parOperationCodeOffP"], 412);
    const auto download = Ddhost("download --device sim --yes --in " + path);
    ASSERT_EQ(download.exitCode, 0) << download.err;
    const Json summary = download.Summary();
    EXPECT_EQ(summary["download"], "ok");
    EXPECT_GT(summary["written"].get<int>(), 40);
    EXPECT_EQ(summary["refusedByDevice"], Json::array());
}

// One file that a download has to turn down, how to make it, and a part of the message it must
// cause.
struct BadFile {
    // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
    // or underscores.
    const char* name;
    const char* content;  // nullptr: no file at all; "" keeps the uploaded one and spoils a value
    const char* message;
    const char* path = nullptr;  // a path outside the test's folder instead of a file of its own
};

// 100,000 lists inside each other: about 200 kB.
const std::string& DeeplyNestedJson() {
    // Static because BadFile keeps only the pointer from c_str(), which must still be valid when
    // the tests run. Inside a function the text is also built at the first call, before the list
    // of cases uses it.
    static const std::string text = "{\"x\":" + std::string(100000, '[') + std::string(100000, ']') + ",\"a\":1}";
    return text;
}

// Taking either "device" would silently choose between two different devices, the one with type 93
// or the one with type 1. The doubled key itself has to be the error.
constexpr const char* kTwoDevices =
    "{\"format\":\"ddhost-dataset\",\"version\":1,"
    "\"device\":{\"manufacturer\":227,\"deviceType\":93,\"deviceRevision\":2,\"deviceId\":1},"
    "\"device\":{\"manufacturer\":1,\"deviceType\":1,\"deviceRevision\":1,\"deviceId\":1},\"values\":{}}";

// The fixture already derives from Test, so only the parameter is added, through
// WithParamInterface.
class DdhostBadFile : public DdhostTransfer, public ::testing::WithParamInterface<BadFile> {};

TEST_P(DdhostBadFile, IsOneLineAndNothingIsWrittenOrChanged) {
    const BadFile& bad = GetParam();
    // Nothing creates missing.json, so this path stands for a file that is not there.
    std::string path = bad.path ? bad.path : folder.File("missing.json");
    if (bad.content && *bad.content) {
        path = folder.File("bad.json");
        WriteText(path, bad.content);
    } else if (bad.content) {
        path = Uploaded();
        Json file = Json::parse(ReadAll(path));
        // One wrong value in a set that is otherwise good, so the message can only be about this
        // entry.
        file["values"]["parTankShape"] = 17;
        WriteText(path, file.dump(2));
    }
    // Only files with content are read back. A missing file or a folder has none to compare, and
    // /dev/zero would never come to an end.
    const std::string before = bad.content ? ReadAll(path) : "";
    const auto download = Ddhost("download --device sim --yes --in " + path);
    EXPECT_EQ(download.exitCode, 1);
    // No summary, since the file is turned down before there is a transfer to report on.
    EXPECT_EQ(download.out, "");
    EXPECT_NE(download.err.find(bad.message), std::string::npos) << download.err;
    EXPECT_NE(download.err.find("; nothing was written\n"), std::string::npos) << download.err;
    EXPECT_EQ(download.err.find('\n'), download.err.size() - 1) << "one line: " << download.err;
    if (bad.content) {
        EXPECT_EQ(ReadAll(path), before);
    }
}

// The function at the end names each test after its file, as in
// Files/DdhostBadFile.IsOneLineAndNothingIsWrittenOrChanged/Missing. /dev/zero gives bytes without
// end, so the kind of file has to be checked before its content is read.
INSTANTIATE_TEST_SUITE_P(
    Files, DdhostBadFile,
    ::testing::Values(BadFile{"Missing", nullptr, "cannot read"}, BadFile{"NotJson", "{\"format\": ddhost", "not JSON"},
                      BadFile{"NotADataSet", "{\"values\": {}}", "not a ddhost data set"},
                      BadFile{"NotAnEntry", "", "parTankShape: '17' is not an entry"},
                      BadFile{"DeeplyNested", DeeplyNestedJson().c_str(), "bad.json: nested more than 32 levels deep"},
                      BadFile{"SecondDevice", kTwoDevices, "bad.json: the key \"device\" appears twice in one object"},
                      BadFile{"NotARegularFile", nullptr, "/dev/zero: cannot read: not a regular file", "/dev/zero"},
                      BadFile{"Folder", nullptr, "/tmp: cannot read: a folder", "/tmp"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DdhostTransfer, CalibrationsThatContradictEachOtherAreWrittenWithAWarning) {
    const std::string path = Uploaded();
    Json file = Json::parse(ReadAll(path));
    // With the empty level 10 below the sensor, a filling height of 15 would reach 5 above it.
    file["values"]["parFullCalibration"] = 15.0;  // the empty calibration is 10
    WriteText(path, file.dump(2));
    // The uploaded set holds the code 0, so without --unlock the lock would refuse it and the
    // warning would not be put to the test.
    const auto download = Ddhost("download --device sim --yes --unlock 412 --in " + path);
    EXPECT_EQ(download.exitCode, 0) << download.err;
    const Json summary = download.Summary();
    // The warning is reported twice, in the summary for a script and on standard error for a
    // person, and the exit code stays 0.
    ASSERT_EQ(summary["warnings"].size(), 1u);
    EXPECT_NE(summary["warnings"][0].get<std::string>().find("the full level would lie above the sensor"),
              std::string::npos);
    EXPECT_NE(download.err.find("ddhost download: warning: the full calibration parFullCalibration (15)"),
              std::string::npos)
        << download.err;
}

TEST_F(DdhostTransfer, EveryProblemOfTheFileIsOneLineOfItsOwn) {
    const std::string path = Uploaded();
    Json file = Json::parse(ReadAll(path));
    // Three different kinds of mistake: a number that is no entry, a value above its maximum and a
    // name that does not exist.
    file["values"]["parTankShape"] = 17;
    file["values"]["parEmptyCalibration"] = 20.5;
    file["values"]["parNoSuchThing"] = 1;
    WriteText(path, file.dump(2));
    const auto download = Ddhost("download --device sim --yes --in " + path);
    EXPECT_EQ(download.exitCode, 1);
    EXPECT_EQ(download.out, "");
    std::vector<std::string> lines;
    std::istringstream stream(download.err);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    // Three problems and the closing line with their count.
    ASSERT_EQ(lines.size(), 4u) << download.err;
    // The unknown name comes first although it was added last. The order of the other two is left
    // open, as they are looked up in the whole text.
    EXPECT_NE(lines[0].find("'parNoSuchThing', which is no variable"), std::string::npos) << lines[0];
    EXPECT_NE(download.err.find("parTankShape: '17' is not an entry of parTankShape (entries: "), std::string::npos);
    EXPECT_NE(download.err.find("parEmptyCalibration: 20.5 is above the maximum 20"), std::string::npos);
    EXPECT_EQ(lines[3], "ddhost download: " + path + ": 3 problems; nothing was written");
}

TEST_F(DdhostTransfer, EveryCommandReadingADataSetRefusesADeeplyNestedFile) {
    const std::string path = folder.File("deep.json");
    WriteText(path, DeeplyNestedJson());
    // Each of these commands reads the data set, and the limit on nesting has to hold for all
    // three, with or without a device.
    for (const std::string& words : {"show --in " + path, "download --device sim --yes --in " + path,
                                     "table write --device sim --yes --in " + path}) {
        const auto outcome = Ddhost(words);
        EXPECT_EQ(outcome.exitCode, 1) << words;
        EXPECT_NE(outcome.err.find(path + ": nested more than 32 levels deep"), std::string::npos)
            << words << ": " << outcome.err;
        EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << "one line: " << outcome.err;
    }
}

TEST_F(DdhostTransfer, ACtrlCOnceTheFileIsInPlaceStillEndsWithTheSummary) {
    const std::string path = folder.File("dataset.json");
    const std::string out = folder.File("summary.json");
    // Forked by hand, since the signal has to go to a process that is still running.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The summary goes into a file, which can be read after the child has ended without
        // emptying a pipe meanwhile. If the program cannot be started, _exit(127) ends the child
        // without the clean-up of the test program it was copied from.
        const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, STDOUT_FILENO);
        ::execl(DDHOST_PATH, DDHOST_PATH, "upload", "--device", "sim", "--out", path.c_str(), nullptr);
        ::_exit(127);
    }
    // The moment the file appears, Ctrl-C.
    struct stat status {};
    // A tenth of a millisecond between two looks. The loop also ends when the child does: an
    // upload that fails before its file appears then fails the waitpid below instead of keeping
    // the test waiting for ever.
    const timespec pause{0, 100'000};
    while (::stat(path.c_str(), &status) != 0 && ::waitpid(child, nullptr, WNOHANG) == 0) ::nanosleep(&pause, nullptr);
    ::kill(child, SIGINT);
    int exit = 0;
    ASSERT_EQ(::waitpid(child, &exit, 0), child);
    // A process ended by SIGINT itself would not count as exited, so this shows that ddhost caught
    // the signal and finished by its own exit.
    ASSERT_TRUE(WIFEXITED(exit)) << "ended by signal " << WTERMSIG(exit);
    EXPECT_EQ(WEXITSTATUS(exit), 0);
    EXPECT_NE(ReadAll(out).find("\"upload\": \"ok\""), std::string::npos) << ReadAll(out);
    EXPECT_NE(ReadAll(path).find("\"values\""), std::string::npos);
}

TEST_F(DdhostTransfer, DownloadAsksFirstAndTheEndOfTheInputDeclines) {
    const std::string path = Uploaded();
    // --yes is missing and the input is empty, so the question meets the end of the input at once.
    // --unlock 412 opens the lock, which leaves the question as the only reason to stop.
    const auto download = Ddhost("download --device sim --unlock 412 --in " + path);
    EXPECT_EQ(download.exitCode, 1);
    EXPECT_EQ(download.out, "");
    // The question goes to standard error, so standard output stays empty even here.
    EXPECT_NE(download.err.find("into the device? [y/N]"), std::string::npos) << download.err;
    EXPECT_NE(download.err.find("not confirmed; nothing was written"), std::string::npos) << download.err;
}

// A device's texts are ISO Latin-1 on the wire: a name with a micro sign
// comes into the file as UTF-8 and goes back as the byte it was. Bytes that
// are no UTF-8 given on the command line cost neither a run nor a dump.
TEST_F(DdhostTransfer, LatinTextsOfTheDeviceRoundTripAndStrayBytesCostNothing) {
    // 0xB5 is the micro sign in Latin-1. The escape ends before the "m", which is no hexadecimal
    // digit.
    const std::string latin1Name = "parDeviceName=Niveau \xB5m";
    const std::string path = folder.File("dataset.json");
    const auto upload = Ddhost({"upload", "--device", "sim", "--device-set", latin1Name, "--out", path});
    ASSERT_EQ(upload.exitCode, 0) << upload.err;
    const Json file = Json::parse(ReadAll(path));
    // The micro sign has become the two bytes C2 B5 of UTF-8. The name has nine characters and is
    // filled up with seven spaces to sixteen.
    EXPECT_EQ(file["values"]["parDeviceName"], "Niveau \xC2\xB5m       ");

    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"run", "Restart_Device", "--yes", "--set", latin1Name},
          std::vector<std::string>{"dump", "variable", "parDeviceName", "--set", latin1Name}}) {
        SCOPED_TRACE(arguments[0]);
        const auto run = Ddhost(arguments);
        ASSERT_FALSE(run.out.empty()) << run.err;
        // Takes the last line: the search starts before the closing line break, finds the one
        // ahead of it and goes one further. With a single line nothing is found, and npos + 1 is
        // 0, the start of the text.
        const std::string last = run.out.substr(run.out.rfind('\n', run.out.size() - 2) + 1);
        // accept also turns down text that is no valid UTF-8, so a bare 0xB5 in the output would
        // fail here.
        EXPECT_TRUE(Json::accept(last)) << last;
    }
}

// The words are a std::string because one case joins a path of 300 letters at run time.
struct Misuse {
    std::string words;
    const char* message;
};

class DdhostTransferMisuse : public DdhostTransfer, public ::testing::WithParamInterface<Misuse> {};

TEST_P(DdhostTransferMisuse, IsAUsageError) {
    const auto outcome = Ddhost(GetParam().words);
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_NE(outcome.err.find(GetParam().message), std::string::npos) << outcome.err;
}

// The name of 300 letters is longer than the 255 a file name may have. /dev/null could be opened
// for writing, but upload and table read both want a regular file.
INSTANTIATE_TEST_SUITE_P(Words, DdhostTransferMisuse,
                         ::testing::Values(Misuse{"upload", "upload needs --device sim"},
                                           Misuse{"upload --device usb", "unknown device 'usb'"},
                                           Misuse{"upload --device sim --out /no/such/folder/x.json",
                                                  "no folder /no/such/folder"},
                                           Misuse{"upload --device sim --out /dev/null", "not a regular file"},
                                           Misuse{"upload --device sim --out /tmp/" + std::string(300, 'n'),
                                                  "longer than the 255 characters"},
                                           Misuse{"table read --device sim --out /dev/null", "not a regular file"},
                                           Misuse{"download --device sim", "download needs --in FILE"},
                                           Misuse{"download --in x.json", "download needs --device sim"}));

TEST_F(DdhostTransfer, HelpTellsWhatTheCommandsDo) {
    for (const char* command : {"upload", "download"}) {
        const auto help = Ddhost(std::string(command) + " --help");
        EXPECT_EQ(help.exitCode, 0);
        // rfind from position 0 can only match at the very start, so the help has to begin with
        // the usage line.
        EXPECT_EQ(help.out.rfind(std::string("usage: ddhost ") + command, 0), 0u) << help.out;
    }
}

}  // namespace
}  // namespace dd::host
