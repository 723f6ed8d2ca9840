#pragma once

// Several simulated transmitters on one HART loop (multidrop): every
// request reaches each of them, and the one it is addressed to (by polling
// address, unique address or, for command 11, tag) answers; the others
// keep silent, as on a real loop.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "device/simulated_device.h"

namespace dd::device {

class SimulatedLoop {
public:
    // `count` transmitters at polling addresses first, first + 1, ...; each
    // with a device id of its own, counting up from `firstDeviceId`, and,
    // when there are several, the tag "LT-" and its address ("LT-01").
    SimulatedLoop(int count, std::uint8_t firstAddress, std::uint32_t firstDeviceId = DeviceOptions{}.deviceId);

    // The reply of the device the request is for; empty when none answers.
    std::vector<std::uint8_t> Handle(std::span<const std::uint8_t> requestFrame);

    std::vector<std::unique_ptr<SimulatedDevice>>& devices() { return devices_; }

private:
    std::vector<std::unique_ptr<SimulatedDevice>> devices_;
};

}  // namespace dd::device
