// ddhost table: the customer linearisation table read from or written to
// the device with the description's own methods, their status channel and
// progress shown on standard error, the table printed as JSON.

#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "base/output_file.h"
#include "host/core/description_names.h"
#include "host/jobs/data_set_diff.h"
#include "host/jobs/data_set_file.h"
#include "host/jobs/input_file.h"
#include "host/jobs/plausibility.h"
#include "host/jobs/table_transfer.h"
#include "host/jobs/value_text.h"
#include "host/jobs/variable_edit.h"
#include "model/host_error.h"
#include "tools/ddhost/app/inspect.h"
#include "tools/ddhost/app/method_jobs.h"
#include "tools/ddhost/app/table_file.h"
#include "tools/ddhost/cli/interrupt_guard.h"
#include "tools/ddhost/cli/online_device.h"
#include "tools/ddhost/cli/subcommands.h"

namespace dd::ddhost {
namespace {

using host::names::kCustomerUnit;
using host::names::kDistanceUnit;
// A CSV table of 32 points is a few kilobytes; anything far larger is no table.
constexpr std::size_t kLargestTableFile = 1 << 20;
using host::names::kUnlockParameter;
constexpr int kBarWidth = 32;

// Status and progress for a person: on a terminal a bar that redraws
// itself, otherwise one plain line per event.
class TransferDisplay {
public:
    TransferDisplay(std::ostream& out, const InterruptGuard& guard, bool writing)
        : out_(out), guard_(guard), writing_(writing), terminal_(isatty(fileno(stderr)) != 0) {}
    ~TransferDisplay() { EndBar(); }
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
        const int filled = points > 0 ? point * kBarWidth / points : 0;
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
    bool barOpen_ = false;
    bool interruptShown_ = false;
};

Json ResultJson(host::ReferenceHost& host, const host::TableTransferResult& result) {
    Json points = Json::array();
    for (const auto& point : result.points) {
        points.push_back({{"point", point.point},
                          {"level", app::TablePointJson(point.level)},
                          {"volume", app::TablePointJson(point.volume)}});
    }
    Json statuses = Json::array();
    for (const auto code : result.statuses) statuses.push_back(host::StatusName(host, code));
    return Json{{"points", points}, {"status", result.status}, {"statuses", statuses}};
}

// The unlock code written before the transfer: each ddhost call starts a
// simulated transmitter that leaves the factory locked.
void Unlock(host::OnlineSession& session, std::int64_t code) {
    host::VariableEditor editor(session.host(), session.master(), session.reader());
    const auto result = editor.Edit(kUnlockParameter, Variant(static_cast<long long>(code)));
    if (!result.written) throw HostError("unlocking: " + result.refusal);
}

bool IsCsv(const std::string& path) { return path.size() >= 4 && path.compare(path.size() - 4, 4, ".csv") == 0; }

// The device's units of the table's columns, as the host read them.
app::TableUnits DeviceUnits(host::ReferenceHost& host) {
    app::TableUnits units;
    for (const auto& [variable, unit] : {std::pair{kDistanceUnit, &units.level}, std::pair{kCustomerUnit, &units.volume}}) {
        const auto value = host.values().Get(variable);
        if (value.IsInteger()) *unit = value.AsInteger();
    }
    return units;
}

// The table a file holds with its units: a CSV file, or a data set file
// whose distance and customer units are the columns'.
app::TableInput ReadTableFile(host::ReferenceHost& host, const std::string& path) {
    if (IsCsv(path)) {
        try {
            return app::ReadTableCsv(host, host::ReadInputFile(path, kLargestTableFile));
        } catch (const std::exception& error) {
            throw HostError(path + ": " + error.what());
        }
    }
    const auto file = ReadDeviceDataSet(path);
    app::TableInput table;
    table.values.insert(file.values.begin(), file.values.end());
    for (const auto& [variable, unit] :
         {std::pair{kDistanceUnit, &table.units.level}, std::pair{kCustomerUnit, &table.units.volume}}) {
        const auto it = file.values.find(variable);
        if (it != file.values.end() && it->second.IsInteger()) *unit = it->second.AsInteger();
        table.values.erase(variable);
    }
    return table;
}

void SaveTable(host::OnlineSession& session, const std::string& path) {
    auto& host = session.host();
    if (IsCsv(path)) {
        if (const auto problem = OutputFile(path).Write(app::TableCsv(host, DeviceUnits(host)))) throw HostError(*problem);
        return;
    }
    host::DataSetFile file;
    file.device = host::DescribedDevice();
    file.device.deviceId = host.values().Get(host::names::kDeviceId).ToInteger();
    file.time = host::UtcNow();
    file.values[kCustomerUnit] = host.values().Get(kCustomerUnit);
    if (host.values().Has(kDistanceUnit)) file.values[kDistanceUnit] = host.values().Get(kDistanceUnit);
    for (const auto& point : host::TableLayout(host)) {
        file.values[point.level] = host.values().Get(point.level);
        file.values[point.volume] = host.values().Get(point.volume);
    }
    file.hostLocal = host::HostLocalNames(host, file.values);
    host::WriteDataSetFile(path, file);
}

}  // namespace

int RunTable(const Arguments& arguments) {
    if (arguments.positional.size() != 1 || (arguments.positional[0] != "read" && arguments.positional[0] != "write")) {
        throw UsageError("expected read or write");
    }
    const bool writing = arguments.positional[0] == "write";
    if (writing && !arguments.Has("--in")) throw UsageError("table write needs --in FILE with the table");
    if (!writing && arguments.Has("--in")) throw UsageError("--in belongs to table write");
    if (writing && arguments.Has("--out")) throw UsageError("--out belongs to table read");
    if (writing && arguments.Flag("--csv")) throw UsageError("--csv belongs to table read (table write reads FILE.csv)");
    if (!arguments.Text("--device")) throw UsageError("--device sim is needed: the command talks to a device");
    if (const auto out = arguments.Text("--out")) {
        if (const auto problem = OutputFile(*out).Check()) throw UsageError(*problem);
    }

    // A file that cannot be used is reported before anything goes to the device.
    app::TableInput table;
    if (writing) {
        host::ReferenceHost reader;
        reader.RegisterCatalogue();
        table = ReadTableFile(reader, *arguments.Text("--in"));
    }

    auto session = OpenDevice(arguments);
    auto& host = session->host();
    AnswerPrompts(host, arguments.Flag("--yes"));
    if (const auto code = arguments.WholeNumber("--unlock")) Unlock(*session, *code);

    std::vector<std::string> warnings;
    if (writing) {
        const std::string in = *arguments.Text("--in");
        // The table goes into the device's units: converted where the file
        // says others of the same kind, refused where it cannot be.
        session->reader().Read({kDistanceUnit, kCustomerUnit});
        const auto deviceUnits = DeviceUnits(host);
        if (!table.units.level || !table.units.volume) {
            std::cerr << "ddhost table: warning: " << in << " does not say the unit of its "
                      << (!table.units.level && !table.units.volume ? "levels and volumes"
                          : !table.units.level                    ? "levels"
                                                                  : "volumes")
                      << ": taken as the device's\n";
        }
        try {
            for (const auto& converted : app::ConvertTable(host, table, deviceUnits)) {
                std::cerr << "ddhost table: " << in << ": " << converted << " (the device's unit)\n";
            }
        } catch (const app::TableFileError& error) {
            std::cerr << "ddhost table: " << in << ": " << error.what() << "; the table was not written\n";
            return 1;
        }
        const auto refusals = host::LoadTable(host, session->reader(), table.values);
        if (!refusals.empty()) {
            for (const auto& refusal : refusals) std::cerr << "ddhost table: " << in << ": " << refusal.text << "\n";
            std::cerr << "ddhost table: the table was not written (" << refusals.size()
                      << (refusals.size() == 1 ? " problem" : " problems") << ")\n";
            return 1;
        }
        // The device takes such a table but measures with only part of it.
        warnings = host::TableWarnings(host, app::HostTable(host));
        for (const auto& warning : warnings) std::cerr << "ddhost table: warning: " << warning << "\n";
    }

    // A table stopped between its points leaves the device with part of
    // the new table and in the middle of the method's mode changes: Ctrl-C
    // lets the method run to its end and is reported after it.
    InterruptGuard guard;
    host::TableTransferResult result;
    {
        TransferDisplay display(std::cerr, guard, writing);
        result = app::TransferTable(host, session->link(),
                                    writing ? app::TableDirection::Write : app::TableDirection::Read, display.Events());
    }
    guard.WorkDone();
    if (!writing && result.completed) session->reader().Read({kDistanceUnit, kCustomerUnit});
    Json json = ResultJson(host, result);
    if (writing) json["warnings"] = warnings;
    if (arguments.Flag("--csv")) {
        std::cout << app::TableCsv(host, DeviceUnits(host)) << std::flush;
    } else {
        std::cout << JsonLine(json) << std::flush;
    }
    if (!result.completed) {
        std::cerr << "ddhost table: " << (writing ? "the table was not written: " : "the table was not read: ")
                  << result.refusal << "\n";
        return 1;
    }
    const auto out = arguments.Text("--out");
    if (guard.Interrupted()) {
        std::cerr << "ddhost table: stopped with Ctrl-C after the "
                  << (writing ? "write was finished: the device holds the whole new table"
                              : "read was finished" + (out ? "; " + *out + " was left as it was" : std::string()))
                  << "\n";
        return kInterruptedExitCode;
    }
    if (out) SaveTable(*session, *out);
    return 0;
}

}  // namespace dd::ddhost
