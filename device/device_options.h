#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace dd::device {

// How one simulated transmitter is set up.
struct DeviceOptions {
    // Last three bytes of the long address, unique per device.
    std::uint32_t deviceId = 0x0A17C3;
    std::uint8_t pollingAddress = 0;
    // The write-protection jumper: every write is refused with code 7.
    bool writeProtected = false;
    // Seconds on a clock of the caller's choosing; without one the device
    // keeps its own, moved only by AdvanceTime and, when trafficMovesClock
    // is set, by the time each transaction takes on the loop.
    std::function<double()> clock;
    bool trafficMovesClock = true;
    // The component whose description the device follows; empty for the one
    // built with this host.
    std::string componentPath;
};

}  // namespace dd::device
