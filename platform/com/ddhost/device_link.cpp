// --device for the Windows build: the simulated transmitter in this
// process. The links over the wire are not part of this build.

#include "tools/ddhost/cli/device_link.h"

#include "device/simulated_link.h"
#include "hart/sub_device_link.h"
#include "tools/ddhost/cli/device_target.h"

namespace dd::ddhost {

std::shared_ptr<hart::Link> OpenLink(const Arguments& arguments, const std::string& command, const LinkTuning&) {
    const auto device = arguments.Text("--device");
    if (!device) throw UsageError(command + " needs --device sim");
    const auto split = SplitDeviceAddress(*device);
    if (split.link != "sim") throw UsageError("unknown device '" + *device + "' (this build knows only sim)");
    auto link = std::make_shared<device::SimulatedLink>();
    for (const auto& [name, value] : arguments.deviceAssignments) link->device().memory().Set(name, value);
    if (!split.route) return link;
    return std::make_shared<hart::SubDeviceLink>(std::move(link), *split.route);
}

}  // namespace dd::ddhost
