#pragma once

// Changing one value in a connected device as a host does it online:
// read what the variable's rules depend on (and the variable itself, and
// whatever its write command carries beside it) from the device; check the
// value against the variable's handling, type, entries and range under those
// values; run the pre-edit actions, assign, run the post-edit actions; write
// the value with the command that carries it (the parameter-index command
// for device parameters and table points, the universal write command for
// standard items), and with it every other device value the edit actions
// changed; run the post-write actions; read again what the refresh
// relations of the written variables name.
//
// A refusal by the host's checks writes nothing. A refusal by the device is
// reported with the description's text of the response code, and the
// variables whose write it refused are read back so that the host holds
// the device's values again.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/core/hart_master.h"
#include "host/jobs/refusal.h"
#include "model/variant.h"

namespace dd::host {

class ReferenceHost;
class DeviceReader;

struct WriteRoute {
    std::int32_t command = 0;
    std::optional<std::int32_t> transaction;
    std::string indexVariable;  // set to indexValue before the send; empty when none
    std::int32_t indexValue = 0;
    std::vector<std::string> carried;  // every variable the request carries
};

struct WriteRecord {
    std::string variable;
    std::int32_t command = 0;
    std::optional<std::int32_t> transaction;
    std::uint8_t responseCode = 0;
    std::string refusal;  // empty when the device took it
    bool communicationError = false;
};

struct EditResult {
    std::string variable;
    bool written = false;                // the device took the value
    std::string refusal;                 // why not, for a person, in English; empty when written
    Refusal reason;                      // the same, to be said in any language
    Variant value;                       // the host's value at the end
    std::vector<WriteRecord> writes;     // in order
    std::vector<std::string> refreshed;  // read again after the write, in order
    std::vector<std::string> notes;      // warnings and what else a person should know
    // After a write of the unlock parameter: the lock level the device
    // reports when it is read back ("locked", "user", "service", "debug").
    std::optional<std::string> lockLevel;
};

// The universal write commands of the description (tag, descriptor and
// date; message; polling address; ...), each with what its request carries.
std::vector<WriteRoute> UniversalWriteRoutes(ReferenceHost& host);

// Where an edit goes: into a connected device, or into a data set offline.
enum class EditPlace { Device, DataSet };

// Why `variable` may not be changed now: read-only, read-only under the
// values its handling depends on (each named with its value), or locked
// behind the unlock parameter (with where to enter the code: the device's
// unlock parameter online, the data set's offline).
Refusal ReadOnlyRefusal(ReferenceHost& host, const std::string& variable, EditPlace where);

// The same change made to the values the host holds, with no device: an
// offline data set. The same checks (handling, type, entries, range under
// the values held), then the pre-edit actions, the value, the post-edit
// actions. `written` says the value was taken; `refreshed` lists every other
// variable the edit actions changed, which the data set takes too (a text
// they copied into a shorter variable held as its first characters, as
// the device holds it).
EditResult EditOffline(ReferenceHost& host, const std::string& variable, const Variant& requested);

class VariableEditor {
public:
    VariableEditor(ReferenceHost& host, host::HartMaster& master, DeviceReader& reader);

    // `requested` may be a text as typed or a number.
    EditResult Edit(const std::string& variable, const Variant& requested);

    // The command that writes the variable; none when no command does.
    std::optional<WriteRoute> RouteOf(const std::string& variable) const;

private:
    void ReadDependencies(const std::string& variable, const std::optional<WriteRoute>& route, EditResult& result);
    WriteRecord Write(const std::string& variable, const WriteRoute& route);
    std::vector<std::string> RefreshedBy(const std::vector<std::string>& written);

    ReferenceHost& host_;
    host::HartMaster& master_;
    DeviceReader& reader_;
    std::map<std::string, std::int32_t> parameters_;
    std::map<std::string, std::int32_t> tablePoints_;
    std::map<std::int32_t, std::vector<std::string>> tableIndexCarries_;
    std::vector<WriteRoute> universalWrites_;
};

}  // namespace dd::host
