#pragma once

// What the subcommands that talk to a device share: the --device option,
// prompts of the description's methods answered on the terminal or by
// --yes, response codes a method displays, and JSON printed for people's
// terminals whatever bytes a device sent.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "device/device_memory.h"
#include "host/core/method_services.h"
#include "host/jobs/data_set_file.h"
#include "host/jobs/download.h"
#include "host/jobs/online_session.h"
#include "tools/ddhost/cli/command_line.h"

namespace dd::ddhost {

// "--device sim": a connected session with a new simulated transmitter,
// its memory holding the values of --device-set. A usage error for any
// other device or none, and for --set (host values are read from the
// device here).
std::unique_ptr<host::OnlineSession> OpenDevice(const Arguments& arguments);

// The values of --device-set read as ddhost set reads a value (see
// Setting): each names a variable of this device and its VALUE suits it
// under the values of `memory` with every one of the settings applied (a
// range may follow from a value set beside it). Each becomes the value as
// the device holds it: a number text its number, an entry's text its
// value, a text its ISO Latin-1 bytes. A usage error names the first that
// does not suit, with what is allowed.
void CheckDeviceSettings(std::vector<Setting>& settings, const device::DeviceMemory& memory);

// The same under the values a new simulated transmitter holds.
void CheckDeviceSettings(std::vector<Setting>& settings);

// A VALUE of --set as the host holds it: a whole decimal number as an
// integer ("412", "-3", " 5"), another number text as a real ("22.5",
// "1e3"; decimal, no 0x), anything else as the text itself.
Variant HostValueFromText(const std::string& text);

// Each VALUE of --set as the host holds it (HostValueFromText), whatever the
// variable: the host computes the description under any values, nothing is
// written to a device. A name that is no variable, or a value its variable
// would refuse or read otherwise (an entry's text), is warned of on standard
// error under `command`'s name; none is refused.
void CheckHostSettings(std::vector<Setting>& settings, const std::string& command);

// A usage error when the description has no texts in the language, listing
// those it has.
void RequireDescribedLanguage(host::ReferenceHost& host, const std::string& language);

// Prompts answered by --yes or on the terminal; response codes a method
// shows go to standard error with the description's text.
void AnswerPrompts(host::ReferenceHost& host, bool yes);

// A data set file of this device kind; a HostError naming what is wrong
// (missing, not JSON, not a data set, another device) otherwise.
host::DataSetFile ReadDeviceDataSet(const std::string& path);

// Every problem of a data set file on standard error, one line each, the
// last ending with the aftermath ("nothing was written"); returns exit code 1.
int DataSetRefused(const char* command, const std::string& path, const std::vector<host::DataSetProblem>& problems,
                   const std::string& aftermath);

// One JSON document on one line; text that is not UTF-8 is replaced, not
// refused.
std::string JsonLine(const host::Json& json);

}  // namespace dd::ddhost
