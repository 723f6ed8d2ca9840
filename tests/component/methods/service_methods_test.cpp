// Device service methods: the prompts, the commands and the response-code
// display.

#include "tests/component/methods/method_run_fixture.h"

namespace dd::test {
namespace {

using ::testing::ElementsAreArray;

// Covers the methods that send a single command to the device: two ask the user first, the third
// sends at once and displays a non-zero response code. User and the display callback stand in for
// the person at the screen, and Script for the device's answer; both are installed before Run. The
// call lists then show whether the command was sent and what came after it.
class ServiceMethods : public MethodRunTest {
protected:
    // Answers every prompt with `answer` and keeps the prompts asked.
    void User(host::PromptAnswer answer) {
        // The answer is copied into the callback, which stays installed for later runs until it is
        // replaced. Prompts pile up over those runs, so a test looks at the last one.
        host.methods().prompt = [this, answer](const std::string& prompt) {
            prompts.push_back(prompt);
            return answer;
        };
    }
    std::vector<std::string> prompts;
};

constexpr const char* kResetQuestion = "Do you want to reset the 'Config Changed Flag' ?";
constexpr const char* kRestartWarning =
    "Attention !   Device will be restarted !\r\n \r\n \r\n Loss of information possible !";

const Json kEmptyCollection = Json{{"count", 0}};

TEST_F(ServiceMethods, PromptedMethodsSendTheirCommandWhenTheUserGoesOn) {
    User(host::PromptAnswer::Continue);
    for (const auto& [method, prompt, command] :
         {std::tuple{"Reset_Config_changed_Flag", kResetQuestion, 38}, {"Restart_Device", kRestartWarning, 42}}) {
        Steps s;
        s.Do("SetPromptCollection", kEmptyCollection).Do("Acknowledge", prompt, 0).Check().SendCommand(command);
        EXPECT_THAT(Run(method), ElementsAreArray(s.lines)) << method;
        EXPECT_EQ(prompts.back(), prompt);
    }
}

TEST_F(ServiceMethods, AUserWhoStopsAtThePromptGetsNoCommandSent) {
    User(host::PromptAnswer::Abort);
    for (const auto& [method, prompt] :
         {std::pair{"Reset_Config_changed_Flag", kResetQuestion}, {"Restart_Device", kRestartWarning}}) {
        // The stop appears as an abort at the check after the prompt. No command follows, and with
        // no abort method added the list comes back empty.
        Steps s;
        s.Do("SetPromptCollection", kEmptyCollection).Do("Acknowledge", prompt, 0).Check(true).AbortMethods({});
        EXPECT_THAT(Run(method), ElementsAreArray(s.lines)) << method;
    }
}

TEST_F(ServiceMethods, ScriptedAbortAtTheFirstAcknowledgeAsksNobody) {
    // The user would go on, so a missing command can only come from the scripted abort.
    User(host::PromptAnswer::Continue);
    host.methods().abortAtFirstAcknowledge = true;
    Run("Restart_Device");
    EXPECT_EQ(Count("SendCommand"), 0);
    // The scripted abort takes effect before the callback is reached.
    EXPECT_TRUE(prompts.empty());
}

Steps QuietReset(int responseCode) {
    Steps s;
    s.Do("SetAllResponseCodesAction", 0)
        .Do("SetXmtrResponseCodesAction", 0)
        .Do("SetDeviceStatusAction", 255, 0)
        .Do("SetXmtrDeviceStatusAction", 255, 0);
    // This line is built by hand because the three status bytes follow the call text. Code 7 gives
    // Send(38) status [7,0,0].
    s.lines.push_back(CallText("Send", 38) + " status " + Json::array({responseCode, 0, 0}).dump());
    s.Check();
    // Displaying the response is followed by a second abort check, so a non-zero code adds two
    // lines and 0 adds none.
    if (responseCode != 0) s.Do("DisplayResponseStatus", 38, responseCode).Check();
    return s;
}

TEST_F(ServiceMethods, QuietResetShowsTheTextOnlyForANonZeroResponseCode) {
    for (const int code : {0, 7, 16}) {
        std::vector<std::pair<int, int>> shown;
        // `shown` is new in each round, so the callback is installed again to refer to the current
        // one.
        host.methods().display = [&shown](std::int32_t command, std::int32_t c) { shown.emplace_back(command, c); };
        // The empty first value means that no send is aborted; the second is the response code the
        // device returns.
        Script({std::nullopt, static_cast<std::uint8_t>(code)});
        EXPECT_THAT(Run("__ZEB__ResetCCFMethod"), ElementsAreArray(QuietReset(code).lines)) << "code " << code;
        const std::vector<std::pair<int, int>> expected =
            code == 0 ? std::vector<std::pair<int, int>>{} : std::vector{std::pair{38, code}};
        EXPECT_EQ(shown, expected);
    }
}

TEST_F(ServiceMethods, QuietResetMakesItsStatusBytesBeforeItAsksForServices) {
    host.trace().Enable(true);
    Run("__ZEB__ResetCCFMethod");
    const auto& trace = host.trace().calls();
    const auto at = [&trace](const std::string& call) {
        // A call that is absent gets the length of the trace as its position.
        return std::find(trace.begin(), trace.end(), call) - trace.begin();
    };
    EXPECT_LT(at("new ByteArray"), at("IByteArray.Resize(3)"));
    EXPECT_LT(at("IByteArray.Resize(3)"), at("IComponentModel.GetMethodServices(\"__ZEB__ResetCCFMethod\")"));
    // Without this check a missing request for services would satisfy the comparison above, since
    // its position would be the end. With it, all three calls are known to be present and in
    // order.
    EXPECT_LT(at("IComponentModel.GetMethodServices(\"__ZEB__ResetCCFMethod\")"), static_cast<long>(trace.size()));
}

}  // namespace
}  // namespace dd::test
