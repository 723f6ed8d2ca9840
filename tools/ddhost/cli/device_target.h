#pragma once

// --device names a link and, in its query, which device of the link a job
// talks to: `address=N` (polling address 0 to 63), `id=HEX` (the device's
// 5-byte unique address, 10 hex digits) or `tag=TAG` (found with command
// 11; %20 for a blank). Without them: the device at polling address 0.
//
// Behind a gateway, `id=` reaches a device directly: the gateway routes a
// request by the unique address it carries. A multiplexer that wants
// command 77 takes `card=C&channel=N` as well: each request goes to the
// I/O system at polling address 0 of the link, wrapped for that I/O card
// and channel, and the keys above pick the device on that channel.

#include <optional>
#include <string>

#include "hart/io_system.h"
#include "host/jobs/device_connection.h"
#include "tools/ddhost/cli/command_line.h"

namespace dd::ddhost {

struct SplitDevice {
    std::string link;  // --device without the keys that pick the device
    host::DeviceTarget target;
    bool picked = false;  // address=, id= or tag= was given
    // card= and channel=: the device is reached through command 77.
    std::optional<hart::SubDeviceRoute> route;
};

// A usage error for a malformed key or for more than one of them.
SplitDevice SplitDeviceAddress(const std::string& device);

// The device --device picks; the one at polling address 0 without --device.
host::DeviceTarget TargetOf(const Arguments& arguments);

}  // namespace dd::ddhost
