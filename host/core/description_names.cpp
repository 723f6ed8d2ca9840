/*
 * Asks the component for a standard menu's name, with trace recording paused until the answer is
 * back.
 */
#include "host/core/description_names.h"

#include "host/core/reference_host.h"

namespace dd::host {

std::string StandardMenu(ReferenceHost& host, StandardMenuPlace place) {
    CallTrace::Pause pause(host.trace());
    return host.NewKernelInformation()->StdMenuEntry(static_cast<std::int32_t>(place));
}

}  // namespace dd::host
