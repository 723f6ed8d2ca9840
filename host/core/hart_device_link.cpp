/*
 * Sends a method's command through the HART master and turns the reply into status bytes, an abort
 * decision and its cause. ReplyAborts settles a missing answer first, then a communication error,
 * and only then weighs the response code and the device status.
 */
#include "host/core/hart_device_link.h"

namespace dd::host {
namespace {

constexpr std::int32_t kReadAdditionalStatus = 48;

bool Aborts(const std::optional<std::int32_t>& action, bool byDefault) {
    return action ? *action == kActionAbort : byDefault;
}

// Without a setting the default decides for a nonzero byte; with an abort setting a bit must lie
// under its mask, so bits 0x41 abort under mask 0x40 but not under 0x02.
bool BitsAbort(const std::optional<OutcomeSetting>& setting, std::uint8_t bits, bool byDefault) {
    if (!setting) return byDefault && bits != 0;
    return setting->action == kActionAbort && (bits & setting->mask) != 0;
}

}  // namespace

bool ReplyAborts(std::int32_t command, const host::SendResult& result, const OutcomeSettings& settings) {
    if (!result.answered) return Aborts(settings.noDevice, true);
    if (result.communicationError) {
        return BitsAbort(settings.commStatus, static_cast<std::uint8_t>(result.responseCode & 0x7F), true);
    }
    const bool error = result.responseCode != 0 && !host::IsWarningResponseCode(result.responseCode);
    const auto& codes = command == kReadAdditionalStatus ? settings.xmtrResponseCodes : settings.allResponseCodes;
    if (error && Aborts(codes, true)) return true;
    return BitsAbort(settings.deviceStatus, result.deviceStatus, false);
}

SendOutcome HartDeviceLink::Send(const SendRequest& request) {
    last_ = master_.Send(request.command, request.transaction);
    SendOutcome outcome;
    outcome.status = {last_.responseCode, last_.deviceStatus, 0};
    outcome.abort = ReplyAborts(request.command, last_, request.settings);
    // The cause is filled in even when the run does not abort.
    outcome.cause =
        last_.answered && !last_.communicationError ? AbortCause::DeviceResponse : AbortCause::Communication;
    return outcome;
}

}  // namespace dd::host
