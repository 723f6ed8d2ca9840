#pragma once

// A reference host connected to a simulated transmitter: the device, the
// in-process transport between them, the HART master and the device link
// through which method sends go. Connecting identifies the device with
// command 0 at its polling address and then talks to its long address.

#include <memory>

#include "hart/device_options.h"
#include "hart/hart_master.h"
#include "hart/simulated_device.h"
#include "hart/transport.h"
#include "host/hart_device_link.h"

namespace dd::host {

class ReferenceHost;

class SimulatedConnection {
public:
    // The host must have registered the catalogue.
    SimulatedConnection(ReferenceHost& host, hart::DeviceOptions options = {});

    // Command 0 at the device's polling address; false when it does not
    // answer. Installs the link for method sends either way.
    bool Connect();
    // The reply to the identification of the last Connect.
    const hart::SendResult& identification() const { return identification_; }

    // Processor time the simulated device spent answering, in seconds: the
    // device runs in this process, and hosts that measure their own time
    // take it out.
    double deviceCpuSeconds() const { return deviceCpuSeconds_; }

    hart::SimulatedDevice& device() { return *device_; }
    hart::HartMaster& master() { return *master_; }
    HartDeviceLink& link() { return *link_; }
    const std::shared_ptr<HartDeviceLink>& linkRef() const { return link_; }

private:
    ReferenceHost& host_;
    hart::DeviceOptions options_;
    std::unique_ptr<hart::SimulatedDevice> device_;
    std::unique_ptr<hart::InProcessTransport> transport_;
    std::unique_ptr<hart::HartMaster> master_;
    std::shared_ptr<HartDeviceLink> link_;
    hart::SendResult identification_;
    double deviceCpuSeconds_ = 0;
};

}  // namespace dd::host
