#pragma once

// A simulated transmitter reached in the same process: the device and the
// in-process link to it in one object, for `--device sim` and for tests.

#include "device/device_options.h"
#include "device/simulated_device.h"
#include "hart/in_process_link.h"

namespace dd::device {

class SimulatedLink final : public hart::Link {
public:
    explicit SimulatedLink(DeviceOptions options = {})
        : device_(std::move(options)),
          link_([this](std::span<const std::uint8_t> request) { return device_.Handle(request); }) {}

    SimulatedDevice& device() { return device_; }

    std::vector<std::uint8_t> Exchange(std::span<const std::uint8_t> request) override {
        return link_.Exchange(request);
    }
    double peerCpuSeconds() const override { return link_.peerCpuSeconds(); }

private:
    SimulatedDevice device_;
    hart::InProcessLink link_;
};

}  // namespace dd::device
