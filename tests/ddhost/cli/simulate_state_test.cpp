// ddhost simulate --state: the simulated transmitter's memory kept between
// runs, its texts as the device's Latin-1 characters, files it cannot take
// refused, and saves that fail while it serves.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/output_file.h"
#include "tests/support/ddhost_process.h"
#include "tests/support/simulator_process.h"
#include "tests/support/temporary_folder.h"
#include "tools/ddhost/cli/state_saves.h"

namespace dd::testing {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using ::testing::HasSubstr;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string StateFile(const std::string& values) {
    return "{\"format\": \"ddhost simulated device state\", \"version\": 1, \"values\": {" + values + "}}\n";
}

class SimulatedState : public ::testing::Test {
protected:

    std::string Get(const Simulator& simulator, const std::string& variable) {
        const auto run = RunDdhostProcess("get " + variable + " --device " + simulator.Device());
        EXPECT_EQ(run.exitCode, 0) << variable;
        if (run.exitCode != 0) return {};
        return Json::parse(run.out)["values"][0]["text"].get<std::string>();
    }

    testing::TemporaryFolder temporary;
    const fs::path folder = temporary.path();
    const std::string state = (folder / "state.json").string();
};

TEST_F(SimulatedState, LatinTextsComeBackAsTheyWereWrittenAfterARestart) {
    const std::string tag = "\xC3\x84\xC3\x96\xC3\x9C \xC3\xA9\xC3\x9F";  // "ÄÖÜ éß"
    {
        Simulator simulator({"--state", state});
        ASSERT_TRUE(simulator.serving()) << simulator.Errors();
        const auto set =
            RunDdhost({"set", "parOperationCode=412", "parTagNumber=" + tag, "--device", simulator.Device()});
        ASSERT_EQ(set.exitCode, 0) << set.out;
        EXPECT_EQ(Get(simulator, "parTagNumber"), tag);
        EXPECT_EQ(simulator.Stop(), 0);
    }
    // The field's sixteen characters, as the device holds them.
    const std::string saved = "\"parTagNumber\": \"" + tag + std::string(10, ' ') + "\"";
    EXPECT_THAT(ReadText(state), HasSubstr(saved));

    Simulator again({"--state", state});
    ASSERT_TRUE(again.serving()) << again.Errors();
    EXPECT_EQ(Get(again, "parTagNumber"), tag);
    EXPECT_EQ(again.Stop(), 0);
    EXPECT_THAT(ReadText(state), HasSubstr(saved)) << "read and written again";
}

TEST_F(SimulatedState, TextsOfTheCommandLineGoIntoTheDeviceAsItsCharacters) {
    const std::string tag = "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";  // nine é
    Simulator simulator({"--state", state, "--device-set", "parTagNumber=" + tag});
    ASSERT_TRUE(simulator.serving()) << simulator.Errors();
    EXPECT_EQ(Get(simulator, "parTagNumber"), tag);
    EXPECT_EQ(simulator.Stop(), 0);
    EXPECT_THAT(ReadText(state), HasSubstr("\"parTagNumber\": \"" + tag + "\""));
}

// The file's values go into the device only when the device has them and
// can hold them; else the simulator does not start and says what is wrong.
TEST_F(SimulatedState, FilesTheDeviceCannotHoldAreRefusedNamingTheValueAndWhy) {
    std::string manyNames;
    for (int i = 0; i < 200000; ++i) manyNames += (i ? ",\"n" : "\"n") + std::to_string(i) + "\": 1";
    const struct {
        const char* what;
        std::string values;
        std::string message;
    } cases[] = {
        {"a name the device does not have", "\"parEmptyCalibration\": 5.0, \"parNoSuchValue\": 1",
         "values.parNoSuchValue: the simulated device has no value of this name"},
        {"200,000 names", manyNames, "values.n0: the simulated device has no value of this name"},
        {"2^64 - 1", "\"parTankShape\": 18446744073709551615",
         "values.parTankShape: 18446744073709551615 does not fit an unsigned field of 1 byte"},
        {"a text for a number", "\"parEmptyCalibration\": \"abc\"",
         "values.parEmptyCalibration: the text 'abc' is no number"},
        {"a number for a text", "\"parTagNumber\": 5", "values.parTagNumber: 5 is no text"},
        {"a text longer than its field", "\"parTagNumber\": \"" + std::string(17, 'x') + "\"",
         "values.parTagNumber: a text of 17 characters for a field of 16"},
        {"a character beyond Latin-1", "\"parTagNumber\": \"\xE2\x82\xAC\"",
         "values.parTagNumber: '\xE2\x82\xAC' is no ISO Latin-1 character"},
        {"a real beyond the device's floats", "\"parEmptyCalibration\": 1e39",
         "values.parEmptyCalibration: 1e+39 does not fit the device's single-precision float"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(state, std::ios::trunc) << StateFile(c.values);
        Simulator simulator({"--state", state});
        EXPECT_FALSE(simulator.serving());
        const std::string errors = simulator.Errors();
        EXPECT_EQ(simulator.Stop(), 1);
        EXPECT_THAT(errors, HasSubstr("ddhost simulate: " + state + ": " + c.message));
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    }
}

// Files written before texts were kept as UTF-8 hold U+FFFD for each
// character that was no UTF-8: they still load, one '?' for each.
TEST_F(SimulatedState, FilesOfEarlierRunsStillLoad) {
    std::ofstream(state) << StateFile(
        "\"parTagNumber\": \"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD 1\", "
        "\"parEmptyCalibration\": 7.5");
    Simulator simulator({"--state", state});
    ASSERT_TRUE(simulator.serving()) << simulator.Errors();
    EXPECT_EQ(Get(simulator, "parTagNumber"), "??? 1");
    EXPECT_EQ(Get(simulator, "parEmptyCalibration"), "    7.500");
}

// Several devices keep their values each; a file of more devices than a run
// serves is refused (saving would lose the others), and a bad value of any
// device leaves every one as it was.
TEST_F(SimulatedState, SeveralDevicesKeepTheirValuesEach) {
    const auto several = [](const std::vector<std::string>& tags) {
        std::string devices;
        for (const auto& tag : tags) {
            devices += std::string(devices.empty() ? "" : ",") + "{\"values\": {\"parTagNumber\": \"" + tag + "\"}}";
        }
        return "{\"format\": \"ddhost simulated device state\", \"version\": 2, \"devices\": [" + devices + "]}\n";
    };
    std::ofstream(state, std::ios::trunc) << several({"FIRST", "SECOND"});
    {
        Simulator simulator({"--devices", "3", "--state", state});
        ASSERT_TRUE(simulator.serving()) << simulator.Errors();
        const auto tagAt = [&](int address) {
            const auto run = RunDdhostProcess("get parTagNumber --device " + simulator.Device() +
                                              "?address=" + std::to_string(address));
            return run.exitCode == 0 ? Json::parse(run.out)["values"][0]["text"].get<std::string>() : run.out;
        };
        EXPECT_EQ(tagAt(1), "FIRST");
        EXPECT_EQ(tagAt(2), "SECOND");
        EXPECT_NE(tagAt(3), "SECOND") << "a device the file does not keep starts as new";
        EXPECT_EQ(simulator.Stop(), 0);
    }
    const Json saved = Json::parse(ReadText(state));
    EXPECT_EQ(saved["version"], 2);
    EXPECT_EQ(saved["devices"].size(), 3u);

    Simulator fewer({"--devices", "2", "--state", state});
    EXPECT_FALSE(fewer.serving());
    EXPECT_THAT(fewer.Errors(), HasSubstr("keeps 3 devices and this run serves 2; --devices 3 serves them all"));
    std::ofstream(state, std::ios::trunc) << several({"FINE", std::string(17, 'x')});
    Simulator bad({"--devices", "2", "--state", state});
    EXPECT_FALSE(bad.serving());
    EXPECT_THAT(bad.Errors(), HasSubstr("devices[1].values.parTagNumber: a text of 17 characters for a field of 16"));
}

// A save that fails leaves the device serving; the problem is said as it
// comes up, and again when the last save at the end fails too.
TEST_F(SimulatedState, AFailedSaveIsSaidAndTheDeviceGoesOnServing) {
    {
        Simulator first({"--state", state});
        ASSERT_TRUE(first.serving());
        ASSERT_EQ(first.Stop(), 0);
    }
    fs::permissions(state, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    Simulator simulator({"--state", state});
    ASSERT_TRUE(simulator.serving()) << simulator.Errors();
    const auto problem = simulator.ErrorLine();  // the first save, a moment after the start
    ASSERT_TRUE(problem);
    EXPECT_EQ(*problem, "ddhost simulate: cannot keep the device state: " + state + ": the file is not writable");
    EXPECT_EQ(Get(simulator, "parEmptyCalibration"), "   10.000") << "still serving";
    EXPECT_EQ(simulator.Stop(), 1);
    EXPECT_THAT(simulator.Errors(), HasSubstr("stopped; the last state was not kept in " + state));
}

// Saves of a simulator killed in the middle of one leave a temporary file;
// the next simulator with that state file removes those whose writer is
// gone, and nothing else.
TEST_F(SimulatedState, TemporaryFilesOfSimulatorsThatAreGoneAreRemoved) {
    long pidMax = 0;
    std::ifstream("/proc/sys/kernel/pid_max") >> pidMax;
    ASSERT_GT(pidMax, 0);
    const auto gone = folder / OutputFile::TemporaryName(pidMax, 0);  // no process has this id
    const auto alive = folder / OutputFile::TemporaryName(::getpid(), 0);
    const auto other = folder / ".12345-0.tmp";
    for (const auto& path : {gone, alive, other}) std::ofstream(path) << "half a state";
    Simulator simulator({"--state", state});
    ASSERT_TRUE(simulator.serving()) << simulator.Errors();
    EXPECT_EQ(simulator.Stop(), 0);
    EXPECT_FALSE(fs::exists(gone));
    EXPECT_TRUE(fs::exists(alive));
    EXPECT_TRUE(fs::exists(other));
}

// When saves are tried and what is said of them, step by step.
TEST(StateSaves, EachProblemIsSaidOnceAndTheLastSaveAlways) {
    std::vector<std::optional<std::string>> results;
    std::vector<std::string> said;
    int tries = 0;
    ddhost::StateSaves saves(
        [&]() -> std::optional<std::string> { return results.at(static_cast<std::size_t>(tries++)); },
        [&](const std::string& text) { said.push_back(text); });

    saves.Tick();
    EXPECT_EQ(tries, 0) << "nothing changed, nothing saved";
    saves.Changed();
    results = {"full", "full", "full", "gone", std::nullopt, "full"};
    for (int tick = 0; tick < 5; ++tick) saves.Tick();
    EXPECT_EQ(tries, 5) << "tried at every tick until it went through";
    EXPECT_EQ(said, (std::vector<std::string>{"full", "gone", "the device state is kept again"}));
    saves.Tick();
    EXPECT_EQ(tries, 5) << "kept: nothing more to save";

    saves.Changed();
    said.clear();
    EXPECT_FALSE(saves.Last());
    EXPECT_EQ(said, (std::vector<std::string>{"full"}));

    results.insert(results.end(), {"full", "full"});
    said.clear();
    saves.Changed();
    saves.Tick();
    EXPECT_TRUE(said.empty()) << "the same problem as before";
    EXPECT_FALSE(saves.Last());
    EXPECT_EQ(said, (std::vector<std::string>{"full"})) << "the last save says its problem whatever was said";
}

}  // namespace
}  // namespace dd::testing
