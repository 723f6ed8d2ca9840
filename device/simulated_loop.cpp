/*
 * Offers a request to the transmitters in the order they were built and returns the first
 * non-empty reply, so those after the answering one are not asked.
 */
#include "device/simulated_loop.h"

#include <string>

namespace dd::device {

SimulatedLoop::SimulatedLoop(int count, std::uint8_t firstAddress, std::uint32_t firstDeviceId) {
    for (int i = 0; i < count; ++i) {
        DeviceOptions options;
        options.pollingAddress = static_cast<std::uint8_t>(firstAddress + i);
        // Device ids take three bytes on the wire, so counting past 0xFFFFFF wraps to 0.
        options.deviceId = (firstDeviceId + static_cast<std::uint32_t>(i)) & 0xFFFFFF;
        auto& device = devices_.emplace_back(std::make_unique<SimulatedDevice>(options));
        if (count == 1) continue;  // one transmitter keeps its own tag
        const int address = options.pollingAddress;
        // Address 7 gives "LT-07", 12 gives "LT-12".
        device->memory().Set("tag", Variant(std::string("LT-") + (address < 10 ? "0" : "") + std::to_string(address)));
    }
}

std::vector<std::uint8_t> SimulatedLoop::Handle(std::span<const std::uint8_t> requestFrame) {
    for (auto& device : devices_) {
        auto reply = device->Handle(requestFrame);
        if (!reply.empty()) return reply;
    }
    return {};
}

}  // namespace dd::device
