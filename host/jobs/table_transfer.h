#pragma once

// Moving the customer linearisation table between the host and a connected
// device with the description's own methods (ReadTableFromDevice_StdLin,
// WriteTableToDevice_StdLin), followed on their status channel
// (StatusCallback_StdLin) and progress count (ProgressCallback_StdLin).

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/jobs/refusal.h"
#include "model/variant.h"

namespace dd::host {

class ReferenceHost;
class HartDeviceLink;
class DeviceReader;

// The points of the table as the description lays them out: point n has a
// level and a volume variable and a table index.
struct TablePointLayout {
    int point = 0;
    std::int32_t index = 0;
    std::string level;
    std::string volume;
};
std::vector<TablePointLayout> TableLayout(ReferenceHost& host);

struct TableTransferEvents {
    // Every value the method puts on the status channel, with its entry name.
    std::function<void(std::int64_t code, const std::string& name)> status;
    // After each point: how many points have gone (1 to points).
    std::function<void(int point, int points)> progress;
};

struct TablePointValues {
    int point = 0;
    Variant level;
    Variant volume;
};

struct TableTransferResult {
    bool completed = false;                // the method ended on its exit status
    std::vector<std::int64_t> statuses;    // every status written, in order
    std::string status;                    // the name of the last one
    std::string refusal;                   // why the transfer did not complete
    std::vector<TablePointValues> points;  // the host's table after the transfer
    int transactions = 0;                  // sends the method made
};

// Runs the read method: the device's table lands in the host's data set.
TableTransferResult ReadTable(ReferenceHost& host, HartDeviceLink& link, const TableTransferEvents& events = {});

// Runs the write method with the table the host's data set holds. The host's
// customer unit should be the device's (the method writes it back).
TableTransferResult WriteTable(ReferenceHost& host, HartDeviceLink& link, const TableTransferEvents& events = {});

// A point of a table that cannot be loaded: no value for one of its
// variables, or a value refused for a reason that can be said in any
// language.
struct TableProblem {
    int point = 0;
    std::optional<Refusal> reason;  // none: no value given
    std::string text;               // "point 3: 'lots' is not a number", for the command line
};

// Puts a table into the host's data set for WriteTable: every level and
// volume point taken from `values`, each checked against its variable's
// type and range under the device's current values, which are read from the
// device first together with its customer unit (the write method writes
// that back). Nothing is put when a point is missing or refused; the result
// then has one problem per such point.
std::vector<TableProblem> LoadTable(ReferenceHost& host, DeviceReader& reader,
                                    const std::map<std::string, Variant>& values);

// The entry name of a status value ("ENTRY_READ_TABLE"); the number when the
// status channel has no such entry.
std::string StatusName(ReferenceHost& host, std::int64_t code);

}  // namespace dd::host
