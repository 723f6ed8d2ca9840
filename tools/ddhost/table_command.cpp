// ddhost table: the customer linearisation table read from or written to
// the device with the description's own methods, their status channel and
// progress shown on standard error, the table printed as JSON.

#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "frame/host/host_error.h"
#include "frame/host/output_file.h"
#include "host/data_set_diff.h"
#include "host/data_set_file.h"
#include "host/description_names.h"
#include "host/plausibility.h"
#include "host/table_transfer.h"
#include "host/value_text.h"
#include "host/variable_edit.h"
#include "tools/ddhost/app/method_jobs.h"
#include "tools/ddhost/inspect.h"
#include "tools/ddhost/interrupt_guard.h"
#include "tools/ddhost/online_device.h"
#include "tools/ddhost/subcommands.h"

namespace dd::ddhost {
namespace {

using host::names::kCustomerUnit;
using host::names::kUnlockParameter;
constexpr int kBarWidth = 32;

// Status and progress for a person: on a terminal a bar that redraws
// itself, otherwise one plain line per event.
class TransferDisplay {
public:
    TransferDisplay(std::ostream& out, const InterruptGuard& guard, bool writing)
        : out_(out), guard_(guard), writing_(writing), terminal_(isatty(fileno(stderr)) != 0) {}
    // Ends an open bar also when the transfer throws, so that the next message starts on a line of
    // its own.
    ~TransferDisplay() { EndBar(); }
    // The callbacks from Events hold this object's address, so it must not be copied and has to
    // outlive the transfer.
    TransferDisplay(const TransferDisplay&) = delete;
    TransferDisplay& operator=(const TransferDisplay&) = delete;

    host::TableTransferEvents Events() {
        return {[this](std::int64_t code, const std::string& name) { Status(code, name); },
                [this](int point, int points) { Progress(point, points); }};
    }

private:
    void Status(std::int64_t code, const std::string& name) {
        EndBar();
        out_ << "status " << name << " (" << code << ")\n" << std::flush;
    }

    void Progress(int point, int points) {
        // Ctrl-C is noticed here, at the next reported point, and announced once. After point 10
        // of 32 the message says 22 to go. The transfer itself is not stopped.
        if (guard_.Interrupted() && !interruptShown_) {
            EndBar();
            out_ << "Ctrl-C: the " << (writing_ ? "write" : "read") << " goes on to its last point"
                 << (writing_ ? " so that the device holds a whole table" : "") << " (" << points - point
                 << " to go); Ctrl-C again ends at once"
                 << (writing_ ? " and leaves the table half written" : "") << "\n"
                 << std::flush;
            interruptShown_ = true;
        }
        if (!terminal_) {
            out_ << "point " << point << "/" << points << "\n" << std::flush;
            return;
        }
        // Whole-number division rounds down: point 5 of 30 gives 5 * 32 / 30 = 5 cells, and the
        // bar is full only at the last point. A count of 0 gives an empty bar instead of a
        // division by zero. The point must lie between 0 and points, or a string length below
        // would be negative.
        const int filled = points > 0 ? point * kBarWidth / points : 0;
        // The carriage return without a newline makes the next bar overwrite this one. The cursor
        // then stays inside the line, which barOpen_ records for EndBar.
        out_ << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
             << std::string(static_cast<std::size_t>(kBarWidth - filled), '.') << "] point " << point << "/" << points
             << std::flush;
        barOpen_ = true;
    }

    void EndBar() {
        if (!barOpen_) return;
        out_ << "\n" << std::flush;
        barOpen_ = false;
    }

    std::ostream& out_;
    const InterruptGuard& guard_;
    bool writing_;
    bool terminal_;
    // True while the last output was a bar without its newline. Other output has to call EndBar
    // first, or it would be appended to the bar.
    bool barOpen_ = false;
    bool interruptShown_ = false;
};

Json ResultJson(host::ReferenceHost& host, const host::TableTransferResult& result) {
    Json points = Json::array();
    for (const auto& point : result.points) {
        points.push_back(
            {{"point", point.point}, {"level", ValueJson(point.level)}, {"volume", ValueJson(point.volume)}});
    }
    Json statuses = Json::array();
    // Each code is turned into its name through the host, while "status" keeps the result's own
    // value.
    for (const auto code : result.statuses) statuses.push_back(host::StatusName(host, code));
    return Json{{"points", points}, {"status", result.status}, {"statuses", statuses}};
}

// The unlock code written before the transfer: each ddhost call starts a
// simulated transmitter that leaves the factory locked.
void Unlock(host::OnlineSession& session, std::int64_t code) {
    host::VariableEditor editor(session.host(), session.master(), session.reader());
    const auto result = editor.Edit(kUnlockParameter, Variant(static_cast<long long>(code)));
    // A refused code ends the command here, before any part of the table is transferred.
    if (!result.written) throw HostError("unlocking: " + result.refusal);
}

// Writes what the host holds after the transfer and reads nothing from the device again, so it
// belongs after a completed read.
void SaveTable(host::OnlineSession& session, const std::string& path) {
    auto& host = session.host();
    host::DataSetFile file;
    file.device = host::DescribedDevice();
    file.device.deviceId = host.values().Get(host::names::kDeviceId).ToInteger();
    file.time = host::UtcNow();
    file.values[kCustomerUnit] = host.values().Get(kCustomerUnit);
    for (const auto& point : host::TableLayout(host)) {
        file.values[point.level] = host.values().Get(point.level);
        file.values[point.volume] = host.values().Get(point.volume);
    }
    // Needs the values filled in above, since the names are picked from them.
    file.hostLocal = host::HostLocalNames(host, file.values);
    host::WriteDataSetFile(path, file);
}

}  // namespace

int RunTable(const Arguments& arguments) {
    // The size is tested first, so that positional[0] is read only when it exists.
    if (arguments.positional.size() != 1 || (arguments.positional[0] != "read" && arguments.positional[0] != "write")) {
        throw UsageError("expected read or write");
    }
    const bool writing = arguments.positional[0] == "write";
    if (writing && !arguments.Has("--in")) throw UsageError("table write needs --in FILE with the table");
    if (!writing && arguments.Has("--in")) throw UsageError("--in belongs to table write");
    if (writing && arguments.Has("--out")) throw UsageError("--out belongs to table read");
    if (!arguments.Text("--device")) throw UsageError("--device sim is needed: the command talks to a device");
    if (const auto out = arguments.Text("--out")) {
        // Tested before the device is opened, so that a long read does not end with a file that
        // cannot be written.
        if (const auto problem = OutputFile(*out).Check()) throw UsageError(*problem);
    }

    // A file that cannot be used is reported before anything goes to the device.
    std::map<std::string, Variant> table;
    // For a read the map stays empty and is not used.
    if (writing) {
        const auto file = ReadDeviceDataSet(*arguments.Text("--in"));
        table.insert(file.values.begin(), file.values.end());
    }

    auto session = OpenDevice(arguments);
    auto& host = session->host();
    // Set up before the unlocking and the transfer, so that a prompt raised by either already
    // finds its answer.
    AnswerPrompts(host, arguments.Flag("--yes"));
    if (const auto code = arguments.WholeNumber("--unlock")) Unlock(*session, *code);

    std::vector<std::string> warnings;
    if (writing) {
        const std::string in = *arguments.Text("--in");
        const auto refusals = host::LoadTable(host, session->reader(), table);
        // All refusals are printed, not just the first, so the file can be corrected in one go.
        // Returning here means that the transfer never starts.
        if (!refusals.empty()) {
            for (const auto& refusal : refusals) std::cerr << "ddhost table: " << in << ": " << refusal.text << "\n";
            std::cerr << "ddhost table: the table was not written (" << refusals.size()
                      << (refusals.size() == 1 ? " problem" : " problems") << ")\n";
            return 1;
        }
        // The device takes such a table but measures with only part of it.
        warnings = host::TableWarnings(host, app::HostTable(host));
        // Warnings do not hold the write back. They are shown before it begins and appear again in
        // the JSON result.
        for (const auto& warning : warnings) std::cerr << "ddhost table: warning: " << warning << "\n";
    }

    // A table stopped between its points leaves the device with part of
    // the new table and in the middle of the method's mode changes: Ctrl-C
    // lets the method run to its end and is reported after it.
    InterruptGuard guard;
    // Declared outside the block because the display must be gone, and its bar closed, before
    // anything else goes to standard error, while the result is still needed.
    host::TableTransferResult result;
    {
        TransferDisplay display(std::cerr, guard, writing);
        result = app::TransferTable(host, session->link(),
                                    writing ? app::TableDirection::Write : app::TableDirection::Read, display.Events());
    }
    guard.WorkDone();
    Json json = ResultJson(host, result);
    if (writing) json["warnings"] = warnings;
    // Printed for a failed transfer as well, so that the caller still gets the points and status
    // codes reached. Standard output carries only this line; messages for a person go to standard
    // error.
    std::cout << JsonLine(json) << std::flush;
    // Comes before the Ctrl-C test: a transfer that failed exits with 1 even if Ctrl-C was pressed
    // during it.
    if (!result.completed) {
        std::cerr << "ddhost table: " << (writing ? "the table was not written: " : "the table was not read: ")
                  << result.refusal << "\n";
        return 1;
    }
    const auto out = arguments.Text("--out");
    // The transfer is complete here, yet an interrupted run reports its own exit code and skips
    // the save, so an existing --out file keeps its content.
    if (guard.Interrupted()) {
        std::cerr << "ddhost table: stopped with Ctrl-C after the "
                  << (writing ? "write was finished: the device holds the whole new table"
                              : "read was finished" + (out ? "; " + *out + " was left as it was" : std::string()))
                  << "\n";
        return kInterruptedExitCode;
    }
    // Reached only after a completed, uninterrupted read, as --out together with write was refused
    // at the start.
    if (out) SaveTable(*session, *out);
    return 0;
}

}  // namespace dd::ddhost
