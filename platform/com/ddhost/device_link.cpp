// --device for the Windows build: the simulated transmitter in this
// process. The links over the wire are not part of this build.

#include "tools/ddhost/cli/device_link.h"

#include "device/simulated_link.h"

namespace dd::ddhost {

std::shared_ptr<hart::Link> OpenLink(const Arguments& arguments, const std::string& command, const LinkTuning&) {
    const auto kind = arguments.Text("--device");
    if (!kind) throw UsageError(command + " needs --device sim");
    if (*kind != "sim") throw UsageError("unknown device '" + *kind + "' (this build knows only sim)");
    auto link = std::make_shared<device::SimulatedLink>();
    for (const auto& [name, value] : arguments.deviceAssignments) link->device().memory().Set(name, value);
    return link;
}

}  // namespace dd::ddhost
