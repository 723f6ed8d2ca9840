#pragma once

// Method sends that really go to a device: each send is one HART
// transaction through the host's HART master, and the run's outcome
// settings decide from the reply whether the run aborts.
//
// Where a run made no setting, this host's defaults apply: a device that
// does not answer, a communication error and an error response code abort
// the run; warnings and the device status bits do not.

#include <string>

#include "host/core/hart_master.h"
#include "host/core/method_services.h"

namespace dd::host {

class HartDeviceLink final : public DeviceLink {
public:
    explicit HartDeviceLink(host::HartMaster& master) : master_(master) {}
    SendOutcome Send(const SendRequest& request) override;

    const host::SendResult& lastResult() const { return last_; }

private:
    host::HartMaster& master_;
    host::SendResult last_;
};

// Whether a reply aborts a run with these outcome settings.
bool ReplyAborts(std::int32_t command, const host::SendResult& result, const OutcomeSettings& settings);

}  // namespace dd::host
