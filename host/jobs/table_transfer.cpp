/*
 * Moves a linearisation table between host and device by running the description's own methods,
 * and reports how it went. LoadTable checks a full set of values and puts them into the host,
 * WriteTable then runs the method that sends them, and ReadTable runs the one that fetches them.
 * Both runs go through Transfer, where an observer placed on the method session follows the calls
 * to count transactions, collect statuses and report progress. The last status decides whether the
 * transfer completed; if not, the device link's last result is turned into a reason.
 */
#include "host/jobs/table_transfer.h"

#include <algorithm>

#include "host/core/description_names.h"
#include "host/core/hart_device_link.h"
#include "host/core/reference_host.h"
#include "host/core/services_call.h"
#include "host/jobs/device_addressing.h"
#include "host/jobs/device_reads.h"
#include "host/jobs/value_check.h"
#include "host/jobs/value_text.h"

namespace dd::host {
namespace {

using names::kCustomerUnit;
using names::kLinearisation;
constexpr std::int64_t kManualTable = 241;
// Matched against the English status name, so a transfer counts as completed only if the
// description names the code; a bare number never matches.
constexpr std::string_view kExitStatusPrefix = "EXIT_";

// Sees the method's calls while it runs; the session's own observer keeps
// seeing them too, and gets its place back at the end.
class TransferObserver {
public:
    TransferObserver(ReferenceHost& host, const TableTransferEvents& events, TableTransferResult& result)
        : host_(host), events_(events), result_(result), layout_(TableLayout(host)) {
        auto& session = host_.methods();
        previous_ = session.observer;
        // The callback captures this, hence the deleted copies; the earlier observer is called
        // first.
        session.observer = [this](const ServicesCall& call) {
            if (previous_) previous_(call);
            Observe(call);
        };
    }
    // Runs also when the method throws, so the session is not left with a callback into a dead
    // object.
    ~TransferObserver() { host_.methods().observer = previous_; }
    TransferObserver(const TransferObserver&) = delete;
    TransferObserver& operator=(const TransferObserver&) = delete;

    std::optional<std::int32_t> lastCommand;

private:
    void Observe(const ServicesCall& call) {
        if (call.call == "SendCommandTrans" || call.call == "SendCommand" || call.call == "Send") {
            ++result_.transactions;
            if (!call.args.empty() && call.args[0].is_number_integer()) lastCommand = call.args[0].get<std::int32_t>();
            return;
        }
        if (call.call != "AssignInt" && call.call != "AssignLong") return;
        if (call.args.size() != 2 || !call.args[0].is_string() || !call.args[1].is_number_integer()) return;
        const auto name = call.args[0].get<std::string>();
        const auto value = call.args[1].get<std::int64_t>();
        if (name == names::kTableStatus) {
            result_.statuses.push_back(value);
            if (events_.status) events_.status(value, StatusName(host_, value));
        } else if (name == names::kTableProgress && value != 0 && events_.progress) {
            // The count the methods keep differs between them; the point
            // just moved is the one at the table index.
            const auto index = host_.values().Get(names::kTableIndex).ToInteger();
            // Finds the point by its index and counts from 1: point 0 of 32 is told as 1 of 32. An
            // index outside the layout is not reported.
            const auto at = std::find_if(layout_.begin(), layout_.end(),
                                         [&](const TablePointLayout& point) { return point.index == index; });
            if (at != layout_.end()) events_.progress(at->point + 1, static_cast<int>(layout_.size()));
        }
    }

    ReferenceHost& host_;
    const TableTransferEvents& events_;
    TableTransferResult& result_;
    std::vector<TablePointLayout> layout_;
    ServicesObserver previous_;
};

std::string EntryOf(ReferenceHost& host, const std::string& variable, const Variant& value) {
    const auto computed = host.ComputeVariable(variable);
    const auto* type = computed->Type();
    const auto text = type && value.Numeric() ? EntryText(*type, value.ToInteger(), "en") : std::nullopt;
    return text ? "\"" + *text + "\" (" + PlainText(value) + ")" : PlainText(value);
}

TableTransferResult Transfer(ReferenceHost& host, HartDeviceLink& link, const TableTransferEvents& events,
                             const std::string& method, bool writing) {
    TableTransferResult result;
    std::optional<std::int32_t> lastCommand;
    {
        // The block ends the observation before the values are read and judged below; lastCommand
        // is copied out while the observer still lives.
        TransferObserver observer(host, events, result);
        host.RunMethod(method);
        lastCommand = observer.lastCommand;
    }
    for (const auto& point : TableLayout(host)) {
        result.points.push_back({point.point, host.values().Get(point.level), host.values().Get(point.volume)});
    }
    result.status = result.statuses.empty() ? "" : StatusName(host, result.statuses.back());
    result.completed = result.status.rfind(kExitStatusPrefix, 0) == 0;
    if (result.completed) return result;

    const auto& last = link.lastResult();
    const std::int32_t command = lastCommand.value_or(0);
    // Goes from the most basic failure to the most specific: the error flag and the code mean
    // something only once the device answered, and warning codes fall through to the later cases.
    if (!last.answered) {
        result.refusal = "the device did not answer command " + std::to_string(command) +
                         (last.error.empty() ? "" : " (" + last.error + ")");
    } else if (last.communicationError) {
        result.refusal = "communication error on command " + std::to_string(command);
    } else if (last.responseCode != 0 && !host::IsWarningResponseCode(last.responseCode)) {
        result.refusal = "the device refused: " + RefusalText(host, command, last.responseCode);
    } else if (writing && host.values().Get(kLinearisation).ToInteger() != kManualTable) {
        // The last command was not refused, yet the linearisation does not read kManualTable, so
        // the device did not keep the setting a manual table needs.
        result.refusal = "the device does not accept a manual table: after " +
                         EntryOf(host, kLinearisation, kManualTable) + " was written its linearisation reads " +
                         EntryOf(host, kLinearisation, host.values().Get(kLinearisation)) + "; no point was written";
    } else {
        result.refusal =
            "the transfer ended on status " + (result.status.empty() ? std::string("none") : result.status);
    }
    return result;
}

}  // namespace

// The map brings the level and the volume with the same index together and sorts by index. Points
// are then numbered by position, so indices 1, 2, 5 become points 0, 1, 2, with the index kept
// beside the number.
std::vector<TablePointLayout> TableLayout(ReferenceHost& host) {
    const auto addresses = DeviceAddresses::Of(host);
    std::map<std::int32_t, TablePointLayout> byIndex;
    for (const auto& [name, index] : addresses.levels) byIndex[index].level = name;
    for (const auto& [name, index] : addresses.volumes) byIndex[index].volume = name;
    std::vector<TablePointLayout> layout;
    for (auto& [index, point] : byIndex) {
        point.index = index;
        point.point = static_cast<int>(layout.size());
        layout.push_back(point);
    }
    return layout;
}

std::string StatusName(ReferenceHost& host, std::int64_t code) {
    return VariableEntryText(host, names::kTableStatus, code, "en").value_or(std::to_string(code));
}

// All or nothing: the given values are stored only after every point has passed, so a refused
// table puts none of them into the host. Each point needs both its values; a missing one is a
// refusal without a reason.
std::vector<TableProblem> LoadTable(ReferenceHost& host, DeviceReader& reader,
                                    const std::map<std::string, Variant>& values) {
    const auto layout = TableLayout(host);
    // The check of a value depends on other variables, so these are read from the device before
    // it. The search below keeps an input shared by several points in the list once.
    std::vector<std::string> wanted{kCustomerUnit};
    for (const auto& point : layout) {
        for (const auto& variable : {point.level, point.volume}) {
            for (auto& input : RuleInputs(host, variable)) {
                if (std::find(wanted.begin(), wanted.end(), input) == wanted.end()) wanted.push_back(std::move(input));
            }
        }
    }
    reader.Read(wanted);

    std::vector<TableProblem> refusals;
    std::vector<std::pair<std::string, Variant>> accepted;
    for (const auto& point : layout) {
        for (const auto& variable : {point.level, point.volume}) {
            const auto given = values.find(variable);
            if (given == values.end()) {
                refusals.push_back(
                    {point.point, std::nullopt, "point " + std::to_string(point.point) + ": no value for " + variable});
                continue;
            }
            const auto check = CheckValue(*host.ComputeVariable(variable), given->second);
            if (check.value) {
                accepted.emplace_back(variable, *check.value);
            } else {
                refusals.push_back(
                    {point.point, check.reason, "point " + std::to_string(point.point) + ": " + check.refusal});
            }
        }
    }
    if (!refusals.empty()) return refusals;
    // What CheckValue returned is stored, not what the caller gave.
    for (auto& [variable, value] : accepted) host.values().Set(variable, std::move(value));
    return refusals;
}

TableTransferResult ReadTable(ReferenceHost& host, HartDeviceLink& link, const TableTransferEvents& events) {
    return Transfer(host, link, events, names::kReadTableMethod, false);
}

// The true turns on the check that the device took the manual table, which has no meaning after a
// read.
TableTransferResult WriteTable(ReferenceHost& host, HartDeviceLink& link, const TableTransferEvents& events) {
    return Transfer(host, link, events, names::kWriteTableMethod, true);
}

}  // namespace dd::host
