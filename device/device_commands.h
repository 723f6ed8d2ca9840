#pragma once

// The commands the simulated transmitter answers, each a handler that reads
// the request data and gives the response code and the reply data that
// follows the two status bytes.

#include <cstdint>
#include <span>
#include <vector>

#include "device/device_state.h"
#include "device/device_wire.h"

namespace dd::device {

struct CommandReply {
    std::uint8_t code = response::kSuccess;
    std::vector<std::uint8_t> data;
    bool answer = true;    // false: the device stays silent
    bool restart = false;  // the device restarts once the reply is out
};

inline CommandReply Refused(std::uint8_t code) { return CommandReply{code, {}}; }
inline CommandReply Answered(WireWriter& writer) { return CommandReply{response::kSuccess, writer.Take()}; }
inline CommandReply Silent() { return CommandReply{response::kSuccess, {}, false, false}; }
inline CommandReply AnsweredThenRestart() { return CommandReply{response::kSuccess, {}, true, true}; }

struct DeviceCommand {
    std::uint8_t number;
    CommandReply (*handle)(DeviceState& device, WireReader& request);
};

// Universal and common-practice commands.
std::span<const DeviceCommand> UniversalCommands();
// The device's own commands: display format and index parameters.
std::span<const DeviceCommand> DeviceSpecificCommands();

}  // namespace dd::device
