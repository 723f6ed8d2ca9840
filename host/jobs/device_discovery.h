#pragma once

// What answers on a link, whatever its kind: command 0 to each polling
// address (0 to 63; 0 to 15 where every device that answered there is HART
// 5), each device named from its reply in its own HART revision with its tag
// (13) and, from HART 6 on, its long tag (20); and where a device is an I/O
// system (it answers command 74), each device behind it as the I/O system
// names it (84). Nothing of this description is sent to any device.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "hart/identity.h"
#include "hart/io_system.h"
#include "hart/master.h"

namespace dd::host {

struct DiscoveredDevice {
    // Where it was found: at a polling address of the link, or behind an
    // I/O system by index (and card and channel when the summary read).
    std::optional<int> pollingAddress;
    std::optional<int> index;
    std::optional<hart::SubDeviceRoute> route;

    std::optional<hart::Identity> identity;  // none when its reply held none
    std::optional<std::string> tag;
    std::optional<std::string> longTag;
    bool described = false;  // of this description (IsDescribedKind)
    // When it answered with something other than an identity.
    std::optional<int> responseCode;
    std::optional<std::string> error;

    // An I/O system: what it can hold and the devices behind it.
    std::optional<hart::IoSystemCapabilities> ioSystem;
    std::vector<DiscoveredDevice> behind;
};

struct DiscoveryEvents {
    std::function<void(int address)> reaching;                       // before each polling address
    std::function<void(const DiscoveredDevice&)> found;              // a device at a polling address
    std::function<void(int index, int count)> reachingBehind;        // before each device behind
    std::function<void(const DiscoveredDevice&)> foundBehind;        // a device behind an I/O system
};

struct Discovery {
    std::vector<DiscoveredDevice> devices;
    // Where and why the walk ended early when the link failed after
    // something was found; a LinkError before that goes to the caller.
    std::optional<std::string> stopped;
};

Discovery DiscoverDevices(hart::Master& master, const DiscoveryEvents& events = {});

}  // namespace dd::host
