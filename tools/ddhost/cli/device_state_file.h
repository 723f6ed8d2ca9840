#pragma once

// The simulated transmitter's memory kept in a file between runs of
// `ddhost simulate`: every value by variable name, written through a
// temporary file in the same folder and a rename, so that a run stopped
// at any moment leaves either the old state or the new one.
//
// The device holds its texts as ISO Latin-1 bytes; the file holds them as
// UTF-8 text, one character for each byte.

#include <optional>
#include <string>
#include <vector>

#include "device/device_memory.h"

namespace dd::device {
class SimulatedDevice;
}

namespace dd::ddhost {

// The whole memory into the file, in time linear in the number of values;
// the problem (one line naming the file) when it could not be written, and
// then the file is as it was.
std::optional<std::string> SaveDeviceState(const std::string& path, const device::DeviceMemory& memory);

// Puts the file's values into the device's memory, all of them or none: a
// HostError naming the file, and the value and why where one is to blame,
// when it is not a state file, names a variable the device does not have,
// or holds a value its variable cannot hold (a text for a number, a number
// beyond its field, a text longer than its field). A missing file leaves the
// memory as it is and returns false.
bool LoadDeviceState(const std::string& path, device::SimulatedDevice& device);

// The same for several devices, in the order they are served: a file of
// one device is as above; a file of several keeps each one's values. A file
// of one device fills the first of several; a file of more devices than
// `devices` is refused (saving would lose the others).
std::optional<std::string> SaveDeviceStates(const std::string& path,
                                            const std::vector<const device::DeviceMemory*>& memories);
bool LoadDeviceStates(const std::string& path, const std::vector<device::SimulatedDevice*>& devices);

// Removes the temporary files that saves of a simulator killed in the middle
// of one left beside the state file: only files of this user named as the
// saves name them, and only when the process that wrote them is gone. The
// number removed.
int RemoveLeftTemporaries(const std::string& path);

}  // namespace dd::ddhost
