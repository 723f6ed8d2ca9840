#pragma once

// --device names a link and, in its query, which device of the link a job
// talks to: `address=N` (polling address 0 to 63), `id=HEX` (the device's
// 5-byte unique address, 10 hex digits) or `tag=TAG` (found with command
// 11; %20 for a blank). Without them: the device at polling address 0.

#include <string>

#include "host/jobs/device_connection.h"
#include "tools/ddhost/cli/command_line.h"

namespace dd::ddhost {

struct SplitDevice {
    std::string link;  // --device without the keys that pick the device
    host::DeviceTarget target;
};

// A usage error for a malformed key or for more than one of them.
SplitDevice SplitDeviceAddress(const std::string& device);

// The device --device picks; the one at polling address 0 without --device.
host::DeviceTarget TargetOf(const Arguments& arguments);

}  // namespace dd::ddhost
