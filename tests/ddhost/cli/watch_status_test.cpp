// ddhost watch and ddhost status: the observed values sample by sample, and
// the device's status decoded with "no error" where nothing is set.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "host/jobs/device_observation.h"
#include "tests/support/ddhost_process.h"
#include "tests/support/temporary_folder.h"
#include "tests/host/jobs/transfer_fixture.h"

namespace dd {
namespace {

using Json = nlohmann::json;
using ::testing::ElementsAre;
using testing::ErrorStream;
using ::testing::HasSubstr;
using testing::RunDdhostProcess;

// Runs the real program for three samples and reads its output line by line, each line parsed as a
// JSON document of its own.
TEST(DdhostWatch, PrintsOneLineASampleWithEveryObservedValueAndItsUnit) {
    const auto run = RunDdhostProcess("watch --device sim --interval 0.01 --count 3");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const auto lines = run.Lines();
    ASSERT_EQ(lines.size(), 3u) << run.out;
    // Below any possible start, so a first sample at 0 seconds passes; later samples may share a
    // time but not go back.
    double last = -1;
    for (const auto& line : lines) {
        const Json sample = Json::parse(line);
        // The dots match any character: this pins the shape, twenty characters such as
        // 2000-01-01T00:00:00Z with no fraction of a second, and not the date itself.
        EXPECT_THAT(sample["time"].get<std::string>(), ::testing::MatchesRegex("....-..-..T..:..:..Z"));
        EXPECT_GE(sample["seconds"].get<double>(), last);
        last = sample["seconds"].get<double>();
        std::vector<std::string> names;
        for (const auto& value : sample["values"]) names.push_back(value["variable"]);
        // The observation menu of the description, in its order.
        EXPECT_THAT(names, ElementsAre("parMeasuredValue", "parMeasuredDistance", "parMeasuredLevel", "parEchoQuality",
                                       "parUnfilteredDistance", "parCurrentFirstEchoFactor", "parCurrentOutput"));
        // Indexes 1 and 6 rest on the order checked just above: parMeasuredDistance and
        // parCurrentOutput. A change of the menu's order has to be followed here.
        EXPECT_EQ(sample["values"][1]["unit"], "m");
        EXPECT_EQ(sample["values"][6]["unit"], "mA");
        EXPECT_FALSE(sample["values"][1]["text"].get<std::string>().empty());
    }
}

// An interval of 0 is the lower end of the accepted range, so the accepted run here covers that
// limit and the first refused case, -1, lies just beyond it.
TEST(DdhostWatch, TextLinesWhenNotATerminalAndUsageErrors) {
    const auto run = RunDdhostProcess("watch --device sim --interval 0 --count 2 --text --lang de");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const auto lines = run.Lines();
    ASSERT_EQ(lines.size(), 2u) << run.out;
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << "no redrawing into a pipe";
    EXPECT_THAT(lines[0], HasSubstr(" m  "));

    struct Case {
        const char* words;
        const char* message;
    };
    // The last row leaves out --device, and its message is matched by the option's name alone. The
    // other rows pin the full wording, including the refused word in quotes.
    const Case cases[] = {
        {"watch --device sim --interval -1",
         "--interval: expected seconds from 0 to 86400 (decimals allowed, e.g. 0.5), not '-1'"},
        {"watch --device sim --interval soon",
         "--interval: expected seconds from 0 to 86400 (decimals allowed, e.g. 0.5), not 'soon'"},
        {"watch --device sim --count 0", "--count: expected a whole number from 1, not '0'"},
        {"watch --device sim --count 2.5", "--count: expected a whole number from 1, not '2.5'"},
        {"watch --count 1", "--device"},
    };
    for (const auto& c : cases) {
        // The error stream is merged into out, so the message can be looked up there. Exit code 2
        // marks wrong usage, as opposed to 0 for --help below.
        const auto refused = RunDdhostProcess(c.words, ErrorStream::Merge);
        EXPECT_EQ(refused.exitCode, 2) << c.words;
        EXPECT_THAT(refused.out, HasSubstr(c.message)) << c.words;
    }
    EXPECT_EQ(RunDdhostProcess("watch --help").exitCode, 0);
}

// Runs a script through sh and returns its standard output followed by "exit N", or an empty
// string when the pipe cannot be opened. The script is wrapped in single quotes, so it must not
// contain one itself; double quotes are fine.
std::string Shell(const std::string& script) {
    FILE* pipe = popen(("sh -c '" + script + "'").c_str(), "r");
    if (pipe == nullptr) return "";
    std::string out;
    char buffer[4096];
    // Appends by the count read, not up to a terminator, so zero bytes in the output are kept. A
    // read of 0 ends the loop.
    for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, read);
    const int status = pclose(pipe);
    // WEXITSTATUS has a meaning only after a normal exit; a shell ended by a signal is reported as
    // -1.
    return out + "exit " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

TEST(DdhostWatch, StopsAtCtrlCWithTheSamplesItTook) {
    dd::testing::TemporaryFolder folder;
    // The samples go to a file so that the script can tell when the first one is written: "-s"
    // becomes true once the file is no longer empty. The signal goes to $!, the process of
    // timeout, which passes it on to the program. The wait before cat lets the program finish
    // writing first.
    const std::string out = folder.File("samples");
    // Ctrl-C once the first sample is out; the time-out only guards the test.
    const std::string result = Shell("timeout 60 " + std::string(DDHOST_PATH) +
                                     " watch --device sim --interval 0.05 > " + out + " & pid=$!; until [ -s " + out +
                                     " ]; do sleep 0.02; done; kill -INT $pid; " + "wait $pid; echo; cat " + out);
    // The newline in front comes from the bare echo in the script; the first sample must follow it
    // directly.
    EXPECT_THAT(result, ::testing::StartsWith("\n{\"time\"")) << result;
    EXPECT_THAT(result, ::testing::EndsWith("exit 0")) << result;
}

// Two samples are needed: the first is drawn fresh, and moving the cursor back up makes sense from
// the second on. The typescript that script(1) writes goes to /dev/null.
TEST(DdhostWatch, RedrawsInPlaceOnATerminal) {
    // script(1) gives the command a terminal of its own.
    const std::string result = Shell("script -qec \"" + std::string(DDHOST_PATH) +
                                     " watch --device sim --interval 0 --count 2 --text\" /dev/null");
    if (result.find("not found") != std::string::npos) GTEST_SKIP() << "no script(1) here";
    EXPECT_THAT(result, HasSubstr("(Ctrl-C ends)")) << result;
    // The 8 is 1 line for the time plus 7 for the values, so it has to follow the length of the
    // observation menu.
    EXPECT_THAT(result, HasSubstr("\x1b[8A")) << "back up over the time and the seven values";
    EXPECT_THAT(result, HasSubstr("  measured dist.    ")) << result;
}

TEST(DdhostStatus, NoErrorWhereNothingIsSet) {
    const auto run = RunDdhostProcess("status --device sim");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const Json json = Json::parse(run.out);
    std::vector<std::string> names;
    for (const auto& item : json["status"]) {
        names.push_back(item["variable"]);
        // device_status is left out of the "no error" check but still has to appear first in the
        // list of names below.
        if (item["variable"] != "device_status") {
            EXPECT_EQ(item["text"], "no error") << item.dump();
            EXPECT_TRUE(item["clear"].get<bool>()) << item.dump();
        }
    }
    EXPECT_THAT(names, ElementsAre("device_status", "xmtr_specific_status_0", "xmtr_specific_status_1",
                                   "xmtr_specific_status_2", "xmtr_specific_status_3", "xmtr_specific_status_4",
                                   "xmtr_specific_status_5", "parActualError", "parLastError"));
}

// The value 5 is 1 + 4, so two bits of one status byte are set. parActualError is given 641, so
// the text of E651 has to come from the status byte.
TEST(DdhostStatus, SetBitsAndErrorsWithTheDescriptionsTexts) {
    const auto run = RunDdhostProcess(
        "status --device sim --device-set xmtr_specific_status_2=5 --device-set parActualError=641 --text");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_THAT(run.out, HasSubstr("E641    no usable echo channel 1 - check calibr.\n"));
    EXPECT_THAT(run.out, HasSubstr("E651    level in safety distance - risk of overspill\n"));
    EXPECT_THAT(run.out, HasSubstr("present error"));
    EXPECT_THAT(run.out, HasSubstr("E641"));

    // This run sets the status byte without parActualError, so "clear" has to turn false because
    // of the bits alone.
    const Json json = Json::parse(RunDdhostProcess("status --device sim --device-set xmtr_specific_status_2=5").out);
    EXPECT_FALSE(json["clear"].get<bool>());
    // Index 3, not 2, because device_status comes before xmtr_specific_status_0.
    const Json& third = json["status"][3];
    EXPECT_EQ(third["variable"], "xmtr_specific_status_2");
    EXPECT_EQ(third["value"], 5);
    ASSERT_EQ(third["bits"].size(), 2u);
    // "bit" holds the bit's value, not its position: 5 gives 1 and 4, where positions would be 0
    // and 2.
    EXPECT_EQ(third["bits"][0]["bit"], 1);
    EXPECT_EQ(third["bits"][1]["bit"], 4);
}

// A bit the description leaves without text is still shown, by its number.
TEST(DeviceStatus, ABitWithoutDescriptionIsNamedByItsNumber) {
    host::testing::Station station;
    // 0x81 is 128 + 1, the highest and the lowest bit of the byte; the names expected below carry
    // these values, "bit 1" and "bit 128".
    station.host.values().Set("xmtr_specific_status_5", 0x81);
    station.host.values().Set("parLastError", 0);
    const auto items = host::DescribeStatus(station.host, {"xmtr_specific_status_5", "parLastError"}, "en");
    ASSERT_EQ(items.size(), 2u);
    ASSERT_EQ(items[0].bits.size(), 2u);
    EXPECT_EQ(items[0].bits[0].text, "bit 1");
    EXPECT_EQ(items[0].bits[1].text, "bit 128");
    EXPECT_FALSE(items[0].clear);
    EXPECT_EQ(items[1].text, "no error");
}

}  // namespace
}  // namespace dd
