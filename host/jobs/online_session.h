#pragma once

// A reference host connected to a device and ready to work online: the
// catalogue registered, the device identified, the actions of what
// identification brought run (the host now knows it is online).

#include <memory>

#include "hart/link.h"
#include "host/core/reference_host.h"
#include "host/jobs/device_connection.h"
#include "host/jobs/device_reads.h"

namespace dd::host {

class OnlineSession {
public:
    explicit OnlineSession(std::shared_ptr<hart::Link> link, DeviceTarget target = {});

    // A HostError when the device does not answer or refuses.
    void Connect();

    // The same device again over a new link (the old one lost it: the
    // device restarted, the gateway dropped the session): the host keeps
    // its values; a HostError as Connect's when the device still does not
    // answer, and the session then holds the new link.
    void Reconnect(std::shared_ptr<hart::Link> link);

    ReferenceHost& host() { return *host_; }
    DeviceConnection& connection() { return *connection_; }
    hart::Link& deviceLink() { return *link_; }
    HartMaster& master() { return connection_->master(); }
    HartDeviceLink& link() { return connection_->link(); }
    DeviceReader& reader() { return *reader_; }

private:
    DeviceTarget target_;
    std::shared_ptr<hart::Link> link_;
    std::unique_ptr<ReferenceHost> host_;
    std::unique_ptr<DeviceConnection> connection_;
    std::unique_ptr<DeviceReader> reader_;
};

}  // namespace dd::host
