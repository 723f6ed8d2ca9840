#pragma once

// A reference host connected to a simulated transmitter and ready to work
// online: the catalogue registered, the device identified, the actions of
// what identification brought run (the host now knows it is online).

#include <memory>

#include "hart/device_options.h"
#include "host/device_connection.h"
#include "host/device_reads.h"
#include "host/reference_host.h"

namespace dd::host {

class OnlineSession {
public:
    explicit OnlineSession(hart::DeviceOptions options = {});

    // A HostError when the device does not answer.
    void Connect();

    ReferenceHost& host() { return *host_; }
    SimulatedConnection& connection() { return *connection_; }
    hart::SimulatedDevice& device() { return connection_->device(); }
    hart::HartMaster& master() { return connection_->master(); }
    HartDeviceLink& link() { return connection_->link(); }
    DeviceReader& reader() { return *reader_; }

private:
    std::unique_ptr<ReferenceHost> host_;
    std::unique_ptr<SimulatedConnection> connection_;
    std::unique_ptr<DeviceReader> reader_;
};

}  // namespace dd::host
