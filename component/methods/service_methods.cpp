// Single service commands: clearing the device's "configuration changed"
// status (command 38) and restarting the device (command 42).

#include <string_view>

#include "component/methods/method_bodies.h"
#include "model/method_model.h"

namespace dd::method_bodies {
namespace {

using enum AfterCheck;

constexpr std::int32_t kResetConfigurationChangeFlag = 38;
constexpr std::int32_t kPerformMasterReset = 42;

constexpr std::string_view kResetQuestion = "Do you want to reset the 'Config Changed Flag' ?";
constexpr std::string_view kRestartWarning =
    "Attention !   Device will be restarted !\r\n"
    " \r\n"
    " \r\n"
    " Loss of information possible !";

}  // namespace

void ResetConfigChangedFlag(MethodRun& run) {
    run.SetPromptCollection(run.NewKeyedCollection());
    if (run.Acknowledge(kResetQuestion, 0) == EndRun) return;
    if (run.SendCommand(kResetConfigurationChangeFlag) == EndRun) return;
}

void RestartDevice(MethodRun& run) {
    run.SetPromptCollection(run.NewKeyedCollection());
    if (run.Acknowledge(kRestartWarning, 0) == EndRun) return;
    if (run.SendCommand(kPerformMasterReset) == EndRun) return;
}

// Asks nothing and lets no response code or status bit abort; a refused
// reset shows the command's text for its response code.
void ResetConfigChangedFlagQuietly(MethodRun& run) {
    const auto status = run.NewByteArray(3);
    run.SetAllResponseCodesAction(kActionIgnore);
    run.SetXmtrResponseCodesAction(kActionIgnore);
    run.SetDeviceStatusAction(255, kActionIgnore);
    run.SetXmtrDeviceStatusAction(255, kActionIgnore);
    if (run.Send(kResetConfigurationChangeFlag, status) == EndRun) return;

    const std::int32_t responseCode = status->Item(0);
    if (responseCode != 0) {
        if (run.DisplayResponseStatus(kResetConfigurationChangeFlag, responseCode) == EndRun) return;
    }
}

}  // namespace dd::method_bodies
