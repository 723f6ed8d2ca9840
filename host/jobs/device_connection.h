#pragma once

// A reference host connected to a device over a link of any kind: the HART
// master and the device link through which method sends go. Connecting
// identifies the device with command 0 at its polling address and then
// talks to its long address.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hart/identity.h"
#include "hart/link.h"
#include "hart/master.h"
#include "host/core/hart_device_link.h"
#include "host/core/hart_master.h"
#include "model/host_error.h"

namespace dd::host {

class ReferenceHost;

// Which device of a link a job talks to: the one at a polling address (0
// unless said), the one with a unique address, or the one with a tag.
struct DeviceTarget {
    DeviceTarget(std::uint8_t address = 0) : pollingAddress(address) {}  // NOLINT: a polling address is a target

    std::uint8_t pollingAddress = 0;
    std::optional<std::array<std::uint8_t, 5>> uniqueId;  // found with command 0 at it
    std::optional<std::string> tag;                       // found with command 11

    // "the device at polling address 3", "the device with unique id
    // E35D0A17C3", "the device tagged "LT-101"".
    std::string Describe() const;
};

// The request that identifies a target: command 0 at its polling address or
// unique address, or command 11 with its tag. A HostError for a tag that
// cannot be sent.
struct IdentificationRequest {
    hart::Address address;
    std::uint8_t command = 0;
    std::vector<std::uint8_t> data;
};
IdentificationRequest IdentificationFor(const DeviceTarget& target);

// Whether a device is of this description, by what its command 0 reply
// says in any HART revision.
bool IsDescribedKind(const hart::Identity& identity);

// A device that answers but is not of this description (or tells no
// identity at all): refused, not unreachable.
class OtherKindError : public HostError {
public:
    using HostError::HostError;
};

class DeviceConnection {
public:
    // The host must have registered the catalogue; the link must outlive
    // the connection.
    DeviceConnection(ReferenceHost& host, hart::Link& link, DeviceTarget target = {},
                     hart::MasterOptions options = {});

    // Command 0 at the target's polling address or unique address, or
    // command 11 with its tag; false when the device does not answer or
    // refuses. Installs the link for method sends either way. A
    // device of another kind than this description's is an OtherKindError,
    // so that no job sends it device-specific commands.
    bool Connect();
    // The reply to the identification of the last Connect.
    const SendResult& identification() const { return identification_; }

    // Processor time the device spent answering when it runs in this
    // process, in seconds; hosts that measure their own time take it out.
    double deviceCpuSeconds() const { return link_.peerCpuSeconds(); }

    HartMaster& master() { return *master_; }
    HartDeviceLink& link() { return *deviceLink_; }
    const std::shared_ptr<HartDeviceLink>& linkRef() const { return deviceLink_; }

private:
    void RequireDescribedKind() const;

    ReferenceHost& host_;
    hart::Link& link_;
    DeviceTarget target_;
    std::unique_ptr<HartMaster> master_;
    std::shared_ptr<HartDeviceLink> deviceLink_;
    SendResult identification_;
};

}  // namespace dd::host
