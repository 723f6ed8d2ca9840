#pragma once

// A HART-IP I/O system with simulated transmitters behind it: each on a
// channel of its own (16 channels to an I/O card), at polling address 0
// there. The gateway itself answers at polling address 0 and at its own
// unique address as a HART 7 device of another kind: its identity (0), tag
// (13), long tag (20), capabilities (74), the identity summary of each
// device behind it (84) and commands passed to a device by I/O card and
// channel (77). A request addressed to the unique address of a device
// behind it goes to that device, as gateways route pass-through requests;
// a request for a tag (11) goes to every device, and the one of that tag
// answers.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "device/loop_exchange.h"
#include "device/simulated_device.h"
#include "hart/identity.h"
#include "hart/io_system.h"

namespace dd::device {

class SimulatedGateway {
public:
    static constexpr int kChannelsPerCard = 16;
    static constexpr int kMostDevices = 255 * kChannelsPerCard;

    // `count` transmitters, 1 to kMostDevices, with device ids from
    // `firstDeviceId` on and the tags "LT-001", "LT-002", ...
    explicit SimulatedGateway(int count, std::uint32_t firstDeviceId = DeviceOptions{}.deviceId);

    struct Reply {
        std::vector<std::uint8_t> frame;  // empty when nobody answers
        // The loop a request to a device went over; none for what the
        // gateway answers itself.
        std::optional<LoopExchange> onLoop;
    };
    Reply Handle(std::span<const std::uint8_t> requestFrame);

    std::vector<std::unique_ptr<SimulatedDevice>>& devices() { return devices_; }
    const hart::Identity& identity() const { return identity_; }
    static hart::SubDeviceRoute RouteOf(std::size_t index);

private:
    Reply Answer(const hart::Frame& request);
    Reply PassToDevice(std::size_t index, std::span<const std::uint8_t> requestFrame);
    std::optional<std::size_t> DeviceAt(const hart::Address& address);

    hart::Identity identity_;
    std::vector<std::unique_ptr<SimulatedDevice>> devices_;
    std::vector<hart::Address> addresses_;  // of each device, as last seen
};

}  // namespace dd::device
