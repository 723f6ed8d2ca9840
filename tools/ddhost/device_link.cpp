/*
 * Chooses the link to a device by the form of the --device word: the exact word sim, or a prefix
 * that selects an address parser. A LinkError from parsing an address becomes a UsageError, while
 * one thrown by a link's constructor passes through unchanged.
 */
#include "tools/ddhost/device_link.h"

#include "device/simulated_link.h"
#include "links/hart_ip_link.h"
#include "links/serial_link.h"

namespace dd::ddhost {

std::shared_ptr<hart::Link> OpenLink(const Arguments& arguments, const std::string& command) {
    const auto kind = arguments.Get("--device");
    if (!kind) throw UsageError(command + " needs --device sim");
    if (*kind == "sim") {
        auto link = std::make_shared<device::SimulatedLink>();
        // Set in the order given and before the link is handed out, so the caller's first exchange
        // already meets these values.
        for (const auto& [name, value] : arguments.deviceAssignments) link->device().memory().Set(name, value);
        return link;
    }
    // Tested before the address forms, so settings for the simulated memory are refused instead of
    // being dropped unnoticed.
    if (!arguments.deviceAssignments.empty()) throw UsageError("--device-set needs --device sim");
    if (kind->rfind("hart-ip://", 0) == 0) {
        links::HartIpOptions options;
        try {
            options = links::ParseHartIpAddress(*kind);
        } catch (const hart::LinkError& error) {
            throw UsageError(error.what());
        }
        return std::make_shared<links::HartIpLink>(options);
    }
    if (kind->rfind("serial:", 0) == 0) {
        links::SerialOptions options;
        try {
            options = links::ParseSerialAddress(*kind);
        } catch (const hart::LinkError& error) {
            throw UsageError(error.what());
        }
        return std::make_shared<links::SerialLink>(options);
    }
    throw UsageError("unknown device '" + *kind +
                     "' (sim, hart-ip://HOST[:PORT][?transport=udp|tcp] or serial:PATH[?preambles=N&rts=1])");
}

}  // namespace dd::ddhost
