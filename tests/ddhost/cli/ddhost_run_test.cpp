// ddhost run as a script sees it: JSON lines on standard output and the exit
// code.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ddhost_process.h"

namespace dd::test {
namespace {

using Json = nlohmann::ordered_json;
using ::testing::ElementsAre;

// Starts the ddhost program as a process of its own and checks the JSON lines it prints and the
// code it exits with. Ddhost() makes one run, parses its output line by line and hands back an
// Outcome, from which Calls() and End() pick the service calls and the closing line. In these
// tests 0 stands for a run that ended ok, 1 for an aborted run or an unknown method, 2 for a usage
// error and 130 for Ctrl-C at a prompt. The Ctrl-C test drives a RunningDdhost step by step
// instead, because its signal has to arrive while the method is waiting.
struct Outcome {
    // No process can exit with -1, so an Outcome that was never filled in cannot pass for a
    // success.
    int exitCode = -1;
    std::vector<Json> lines;

    // Joins method and call into one text such as "Restart_Device SendCommand", so a test can look
    // for a call without its arguments or its position. Lines without a "call" key, such as the
    // closing line, are skipped.
    std::vector<std::string> Calls() const {
        std::vector<std::string> calls;
        for (const auto& line : lines) {
            if (line.contains("call"))
                calls.push_back(line["method"].get<std::string>() + " " + line["call"].get<std::string>());
        }
        return calls;
    }
    // Needs at least one line: back() on an empty vector is undefined.
    const Json& End() const { return lines.back(); }
};

// Runs ddhost with the arguments, feeding `input` to its standard input.
Outcome Ddhost(const std::string& arguments, const std::string& input = "") {
    const auto output = dd::testing::RunDdhostProcess(arguments, dd::testing::ErrorStream::Discard, input);
    Outcome outcome;
    outcome.exitCode = output.exitCode;
    // A line that is not JSON makes parse throw and so fails the test.
    for (const auto& line : output.Lines()) outcome.lines.push_back(Json::parse(line));
    return outcome;
}

TEST(DdhostRun, PrintsEveryServicesCallWithAbortMethodsInlineAndTheAssignedValues) {
    const auto run = Ddhost("run ReadTableFromDevice_StdLin --abort-at-send 1");
    ASSERT_EQ(run.exitCode, 1) << "an aborted run does not end as a success";
    // Asserted before the lines are picked by index, since lines[15] must exist.
    ASSERT_EQ(run.lines.size(), 19u);
    // Json is the ordered kind, which compares objects with their keys in order, so these
    // expectations also fix the order in which the keys are printed.
    EXPECT_EQ(run.lines[0],
              Json::parse(R"({"method":"ReadTableFromDevice_StdLin","call":"AssignInt","args":["Lin2index",212]})"));
    EXPECT_EQ(run.lines[12],
              Json::parse(R"({"method":"ReadTableFromDevice_StdLin","call":"SendCommandTrans","args":[174,1]})"));
    EXPECT_EQ(run.lines[13],
              Json::parse(R"({"method":"ReadTableFromDevice_StdLin","call":"Aborted","args":[],"result":true})"));
    EXPECT_EQ(
        run.lines[15],
        Json::parse(
            R"({"method":"abort_ReadTableFromDevice_StdLin","call":"AssignLong","args":["StatusCallback_StdLin",21]})"));
    // The closing values are the ones left at the end: Lin2index is the 212 of the first line,
    // StatusCallback_StdLin the 21 that the abort method assigned.
    EXPECT_EQ(run.End(), Json::parse(R"({"end":"aborted","values":{"Lin2index":212,"ProgressCallback_StdLin":0,
                                          "StatusCallback_StdLin":21,"variable_array_index":26},
                                          "device":"none","sends":1,"by":"communication"})"));
}

TEST(DdhostRun, GetCallsPrintTheirResultAndSetValuesReachTheMethod) {
    const auto run = Ddhost("run tag_post_edit_action --set IsOnline=0 --set tag=ABC");
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.lines[0],
              Json::parse(R"({"method":"tag_post_edit_action","call":"GetInt","args":["IsOnline"],"result":0})"));
    // The tag arrives under parTagNumber, so the method has read the value and assigned it.
    // IsOnline and tag themselves were only set from outside and are not listed.
    EXPECT_EQ(run.End(), Json::parse(R"({"end":"ok","values":{"parTagNumber":"ABC"}})"));
}

TEST(DdhostRun, InAbortGoesOnAfterAnAbortedSend) {
    const auto run = Ddhost("run ReadTableFromDevice_StdLin --abort-at-send 1 --in-abort");
    ASSERT_EQ(run.exitCode, 0);
    // The same send fails as in the first test, but the status ends as 8 and not as the 21 of the
    // abort method.
    EXPECT_EQ(run.End()["values"]["StatusCallback_StdLin"], 8);
}

TEST(DdhostRun, ResponseCodeGoesIntoTheStatusBytesOfSend) {
    const auto run = Ddhost("run __ZEB__ResetCCFMethod --response-code 7");
    ASSERT_EQ(run.exitCode, 0);
    // The 7 is the first of the three status bytes, and two lines later it is handed to
    // DisplayResponseStatus as the second argument.
    EXPECT_EQ(run.lines[4],
              Json::parse(R"({"method":"__ZEB__ResetCCFMethod","call":"Send","args":[38],"status":[7,0,0]})"));
    EXPECT_EQ(run.lines[6],
              Json::parse(R"({"method":"__ZEB__ResetCCFMethod","call":"DisplayResponseStatus","args":[38,7]})"));
}

TEST(DdhostRun, AScriptedResponseCodeAbortsAMethodThatAbortsOnIt) {
    // The table write aborts on every error response code; a warning goes on.
    const struct {
        const char* code;
        bool aborts;
    } cases[] = {{"16", true}, {"8", false}, {"0", false}};
    for (const auto& c : cases) {
        const auto run = Ddhost(std::string("run WriteTableToDevice_StdLin --yes --response-code ") + c.code);
        bool abortMethodRan = false;
        for (const auto& line : run.lines) {
            // value() gives "" for a line without a "method", such as the closing one, so no line
            // needs a check of its own.
            abortMethodRan = abortMethodRan || line.value("method", "") == "abort_WriteTableToDevice_StdLin";
        }
        EXPECT_EQ(abortMethodRan, c.aborts) << "response code " << c.code;
    }
}

TEST(DdhostRun, PromptsAskTheTerminalUnlessYesAnswers) {
    struct Case {
        std::string arguments;
        std::string input;
        bool sends;
    };
    // An empty line or "maybe" is no answer and reading goes on, so "\n\ny\n" sends. "\n" alone
    // then meets the end of the input, which stops the run just as "n" and "a" do. The last case
    // shows that --yes does not outweigh --abort-at-acknowledge.
    const Case cases[] = {
        {"", "y\n", true},  {"", "\n", false}, {"", "\n\ny\n", true},
        {"", "n\n", false}, {"", "a\n", false},
        {"", "", false},     {"", "maybe\ny\n", true},
        {"--yes", "", true}, {"--yes --abort-at-acknowledge", "", false},
    };
    for (const auto& c : cases) {
        const auto run = Ddhost("run Restart_Device " + c.arguments, c.input);
        // A run the user stops ends as aborted by the user, not as a success.
        ASSERT_EQ(run.exitCode, c.sends ? 0 : 1) << c.arguments << " / " << c.input;
        EXPECT_EQ(run.End()["end"], c.sends ? "ok" : "aborted") << c.arguments << " / " << c.input;
        if (!c.sends) {
            EXPECT_EQ(run.End()["by"], "user") << c.arguments << " / " << c.input;
        }
        const auto calls = run.Calls();
        // The closing line tells only how the run ended; the list of calls shows whether the
        // command went out.
        const bool sent = std::find(calls.begin(), calls.end(), "Restart_Device SendCommand") != calls.end();
        EXPECT_EQ(sent, c.sends) << c.arguments << " / " << c.input;
    }
}

// Ctrl-C while a method waits at its prompt answers it like "n": the run
// is aborted by the user (its abort path asks for the abort methods and runs
// them), the device is not restarted, and ddhost ends with 130. The signal
// goes once the prompt is out, whether ddhost is already waiting or not.
TEST(DdhostRun, CtrlCAtAPromptAbortsTheMethodAndEndsWith130) {
    dd::testing::RunningDdhost ddhost({"run", "Restart_Device"});
    ASSERT_TRUE(ddhost.started());
    ASSERT_TRUE(ddhost.WaitForError("Continue?"));
    ddhost.Signal(SIGINT);
    const auto output = ddhost.Finish("y\n");  // too late: the method was stopped

    EXPECT_EQ(output.exitCode, 130) << output.err;
    EXPECT_NE(output.err.find("stopped with Ctrl-C at a method's prompt"), std::string::npos) << output.err;
    // Parsed by hand as in Ddhost(), to have End() and Calls(). The exitCode of this Outcome stays
    // -1; the real one is in output.
    Outcome run;
    for (const auto& line : output.Lines()) run.lines.push_back(Json::parse(line));
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.End()["end"], "aborted");
    EXPECT_EQ(run.End()["by"], "user");
    const auto calls = run.Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Restart_Device AbortMethods"), calls.end());
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "Restart_Device SendCommand"), calls.end());
}

TEST(DdhostRun, AnUnknownMethodRunsNothingAndSaysSo) {
    // The name differs from Restart_Device only in its capitals, so names have to match exactly.
    const auto run = Ddhost("run restart_device");
    ASSERT_EQ(run.exitCode, 1);
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_EQ(run.End(), Json::parse(R"({"end":"error","message":"no method named 'restart_device'"})"));
}

TEST(DdhostRun, SendsWithoutADeviceAreMarkedAsSuch) {
    const auto scripted = Ddhost("run Restart_Device --yes");
    ASSERT_EQ(scripted.exitCode, 0);
    EXPECT_EQ(scripted.End()["device"], "none");
    EXPECT_GT(scripted.End()["sends"].get<int>(), 0);

    // With IsOnline=0 this method sends nothing, and the closing line then has no "device" key at
    // all.
    const auto nothingSent = Ddhost("run tag_post_edit_action --set IsOnline=0");
    EXPECT_FALSE(nothingSent.End().contains("device"));
}

TEST(DdhostRun, MistakesInTheCallAreUsageErrors) {
    // In turn: no method, one word too many, a send count below 1, a count that is no number, a
    // code one above the 255 a byte can hold, an unknown option, and a --set without "=".
    for (const char* arguments :
         {"run", "run a b", "run setIsOnline --abort-at-send 0", "run setIsOnline --abort-at-send x",
          "run setIsOnline --response-code 256", "run setIsOnline --frobnicate", "run setIsOnline --set NOVALUE"}) {
        const auto run = Ddhost(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments;
        // A usage error prints no JSON at all, whereas an unknown method still gets its closing
        // line.
        EXPECT_TRUE(run.lines.empty()) << arguments;
    }
}

}  // namespace
}  // namespace dd::test
