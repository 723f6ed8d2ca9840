#pragma once

// The Velomir M transmitter as a device on the HART loop: it takes request
// frames, answers those addressed to it (its polling address, or its long
// address made of manufacturer, device type and device id) and stays silent
// on anything else, malformed frames included. Its universal and
// common-practice commands are written out by hand; its parameter table,
// lock and ranges follow its device description.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "device/device_description.h"
#include "device/device_memory.h"
#include "device/device_options.h"
#include "hart/frame_codec.h"

namespace dd::device {

class DeviceState;
struct CommandReply;

class SimulatedDevice {
public:
    explicit SimulatedDevice(DeviceOptions options = {});
    ~SimulatedDevice();
    SimulatedDevice(const SimulatedDevice&) = delete;
    SimulatedDevice& operator=(const SimulatedDevice&) = delete;

    // The reply frame to one request frame; empty when the device does not
    // answer.
    std::vector<std::uint8_t> Handle(std::span<const std::uint8_t> requestFrame);

    // The device's parameter memory, by variable name. Measured values are
    // brought up to date by every request and by AdvanceTime.
    DeviceMemory& memory();
    const DeviceMemory& memory() const;

    // What the device knows of its variables from its own description:
    // their wire form, and what a write of each may be.
    DeviceDescription& description();

    // Moves the device's own clock; `seconds` must be finite.
    void AdvanceTime(double seconds);
    double Now() const;

    hart::Address LongAddress() const;
    std::uint8_t PollingAddress() const;

private:
    bool Addressed(const hart::Frame& request) const;
    CommandReply Dispatch(const hart::Frame& request);

    DeviceOptions options_;
    std::unique_ptr<DeviceState> state_;
    double ownSeconds_ = 0;
};

}  // namespace dd::device
