#pragma once

// The simulated transmitter's memory kept in a file between runs of
// `ddhost simulate`: every value by variable name, written through a
// temporary file in the same folder and a rename, so that a run stopped
// at any moment leaves either the old state or the new one.

#include <string>

#include "device/device_memory.h"

namespace dd::ddhost {

void SaveDeviceState(const std::string& path, const device::DeviceMemory& memory);

// Puts the file's values into the memory; a HostError naming the file when
// it is not a state file. A missing file leaves the memory as it is and
// returns false.
bool LoadDeviceState(const std::string& path, device::DeviceMemory& memory);

}  // namespace dd::ddhost
