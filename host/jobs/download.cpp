#include "host/jobs/download.h"

#include <algorithm>
#include <map>
#include <set>

#include "host/core/description_names.h"
#include "host/core/reference_host.h"
#include "host/jobs/data_set_diff.h"
#include "host/jobs/device_addressing.h"
#include "host/jobs/device_connection.h"
#include "host/jobs/device_lock.h"
#include "host/jobs/multilingual_text.h"
#include "host/jobs/upload.h"
#include "host/jobs/upload_plan.h"
#include "host/jobs/value_check.h"
#include "host/jobs/variable_edit.h"
#include "model/host_error.h"

namespace dd::host {
namespace {

using names::kDownloadActive;
using names::kInitDownload;
using names::kOfflineRoot;
using names::kParameterArray;
using names::kParameterIndex;
using names::kPostDownload;
using names::kPreDownload;
constexpr const char* kTableArrays[] = {names::kTableLevelArray, names::kTableVolumeArray};
constexpr std::int32_t kReadOnlyQualifier = 1;
constexpr std::int32_t kHandlingWrite = 0;

std::string VerdictText(ReferenceHost& host, std::int64_t verdict) {
    const auto variable = host.ComputeVariable(names::kDownloadVerdict);
    if (variable->varType) {
        const auto& type = static_cast<const HostVarType&>(*variable->varType);
        if (const auto entry = type.EnumValue(static_cast<std::int32_t>(verdict))) {
            return std::string(TextInLanguage(entry->Description(), "en"));
        }
    }
    return "the download was refused (verdict " + std::to_string(verdict) + ")";
}

// Whether the download may go on after `method`; fills the report when not.
bool VerdictAllows(ReferenceHost& host, const std::string& method, DownloadReport& report) {
    report.verdict = host.values().Get(names::kDownloadVerdict).ToInteger();
    if (report.verdict == 0) return true;
    report.refused = true;
    report.refusedAfter = method;
    report.verdictText = VerdictText(host, report.verdict);
    return false;
}

bool WritableNow(ReferenceHost& host, const std::string& name) {
    const auto variable = host.ComputeVariable(name);
    const auto write = variable->handling.find(kHandlingWrite);
    return write == variable->handling.end() || write->second;
}

struct Parameter {
    std::string name;
    std::int32_t index;
};

// The device parameters of the data set in the order of the upload list,
// then those the list does not name in index order; sorted into what may be
// written now and what not.
void ChooseParameters(ReferenceHost& host, const DataSetFile& file, std::vector<Parameter>& writable,
                      std::vector<std::string>& notWritable, std::vector<Parameter>& lockedOut) {
    const auto indices = ElementIndices(host, kParameterArray);
    std::vector<std::string> order;
    std::set<std::string> readOnly;
    const auto menu = host.ComputeMenu(StandardMenu(host, StandardMenuPlace::UploadList));
    if (menu->entries) {
        for (const auto& entry : static_cast<const HostMenuItemList&>(*menu->entries).entries) {
            const auto& item = static_cast<const HostMenuItem&>(*entry);
            if (!item.reference || item.reference->Kind() != ItemKind::Variable) continue;
            order.push_back(item.reference->Name());
            const auto qualifier = item.qualifiers.find(kReadOnlyQualifier);
            if (qualifier != item.qualifiers.end() && qualifier->second) readOnly.insert(order.back());
        }
    }
    std::map<std::int32_t, std::string> unlisted;
    for (const auto& [name, index] : indices) {
        if (std::find(order.begin(), order.end(), name) == order.end()) unlisted[index] = name;
    }
    for (const auto& [index, name] : unlisted) order.push_back(name);

    std::set<std::string> seen;
    for (const auto& name : order) {
        const auto index = indices.find(name);
        if (index == indices.end() || !file.values.count(name) || !seen.insert(name).second) continue;
        if (readOnly.count(name)) {
            notWritable.push_back(name);
            continue;
        }
        if (WritableNow(host, name)) {
            writable.push_back({name, index->second});
            continue;
        }
        notWritable.push_back(name);
        // Only the lock keeps the user's value out when the device, opened
        // at every level, would take it; measured values it never takes.
        const Variant lock = host.values().Get(kUnlockParameter);
        host.values().Set(kUnlockParameter, kDebugUnlockCode);
        if (WritableNow(host, name)) lockedOut.push_back({name, index->second});
        host.values().Set(kUnlockParameter, lock);
    }
}

// Reads one device parameter; the host's value is left as it was. None when
// the device does not give it.
std::optional<Variant> ReadParameter(ReferenceHost& host, TransferSession& session, const Parameter& parameter) {
    const Variant kept = host.values().Get(parameter.name);
    host.values().Set(kParameterIndex, parameter.index);
    const auto result = session.Send(kReadIndexParameter, kParameterTransaction, parameter.name);
    std::optional<Variant> read;
    if (result.responseCode == 0 || host::IsWarningResponseCode(result.responseCode)) {
        read = host.values().Get(parameter.name);
    }
    host.values().Set(parameter.name, kept);
    return read;
}

// The device's unlock parameter as it is now; the host holds it from here on,
// so that handling is judged as the device will judge the writes.
std::optional<std::int64_t> ReadUnlockParameter(ReferenceHost& host, TransferSession& session) {
    const auto indices = ElementIndices(host, kParameterArray);
    const auto index = indices.find(kUnlockParameter);
    if (index == indices.end()) return std::nullopt;
    const auto value = ReadParameter(host, session, {kUnlockParameter, index->second});
    if (!value) return std::nullopt;
    host.values().Set(kUnlockParameter, *value);
    return value->ToInteger();
}

// The parameters left out for their handling whose device value is not the
// data set's.
void FindLeftOut(ReferenceHost& host, TransferSession& session, const std::vector<Parameter>& lockedOut,
                 DownloadReport& report) {
    const int total = static_cast<int>(lockedOut.size());
    for (int done = 0; done < total; ++done) {
        session.control().Report({"compare", done, total});
        const auto& parameter = lockedOut[static_cast<std::size_t>(done)];
        session.CheckStop("reading " + parameter.name);
        const Variant value = host.values().Get(parameter.name);
        const auto deviceValue = ReadParameter(host, session, parameter);
        if (!deviceValue || !(*deviceValue == value)) {
            report.leftOut.push_back({parameter.name, value, deviceValue.value_or(Variant())});
        }
    }
}

void WriteParameters(ReferenceHost& host, TransferSession& session, const std::vector<Parameter>& parameters,
                     DownloadReport& report) {
    const int total = static_cast<int>(parameters.size());
    for (int done = 0; done < total; ++done) {
        session.control().Report({"write", done, total});
        const auto& parameter = parameters[static_cast<std::size_t>(done)];
        session.CheckStop("writing " + parameter.name);
        host.values().Set(kParameterIndex, parameter.index);
        const auto result = session.Send(kWriteIndexParameter, kParameterTransaction, parameter.name);
        if (result.responseCode != 0 && !host::IsWarningResponseCode(result.responseCode)) {
            report.refusedByDevice.push_back({parameter.name, result.responseCode,
                                              session.DescribeResponse(kWriteIndexParameter, result.responseCode)});
            continue;
        }
        report.written.push_back(parameter.name);
        session.RunActions(host.ComputeVariable(parameter.name)->postWrite);
    }
    session.control().Report({"write", total, total});
}

// The standard items of the data set (tag, descriptor and date; message)
// that the device holds otherwise, each group with its universal write
// command once. The polling address is never written: the device would
// leave the address it is reached at; a data set that holds one has it
// counted as not written.
void WriteStandardItems(ReferenceHost& host, TransferSession& session, const DataSetFile& file,
                        DownloadReport& report) {
    for (const auto& route : UniversalWriteRoutes(host)) {
        std::vector<std::string> held;
        for (const auto& name : route.carried) {
            if (file.values.count(name)) held.push_back(name);
        }
        if (held.empty()) continue;
        if (std::find(route.carried.begin(), route.carried.end(), names::kPollingAddress) != route.carried.end()) {
            report.notWritable.insert(report.notWritable.end(), held.begin(), held.end());
            continue;
        }
        // The data set's values, then what the device holds now.
        std::map<std::string, Variant> wanted;
        for (const auto& name : held) wanted[name] = host.values().Get(name);
        session.CheckStop("reading " + held.front());
        for (const auto& step : PlanReads(host, route.carried).steps) {
            if (!step.indexVariable.empty()) host.values().Set(step.indexVariable, Variant(step.indexValue));
            session.Send(step.command, step.transaction, "reading " + held.front());
        }
        const bool differs = std::any_of(held.begin(), held.end(), [&](const std::string& name) {
            return !(host.values().Get(name) == wanted[name]);
        });
        if (!differs) continue;
        // What the command carries beside the data set's items stays the
        // device's, as just read.
        for (const auto& [name, value] : wanted) host.values().Set(name, value);
        session.CheckStop("writing " + held.front());
        const auto result = session.Send(route.command, route.transaction, "writing " + held.front());
        if (result.responseCode != 0 && !host::IsWarningResponseCode(result.responseCode)) {
            for (const auto& name : held) {
                report.refusedByDevice.push_back(
                    {name, result.responseCode, session.DescribeResponse(route.command, result.responseCode)});
            }
            continue;
        }
        for (const auto& name : held) {
            report.written.push_back(name);
            session.RunActions(host.ComputeVariable(name)->postWrite);
        }
    }
}

}  // namespace

namespace {

std::string JoinedProblems(const std::vector<DataSetProblem>& problems) {
    std::string text;
    for (const auto& problem : problems) text += (text.empty() ? "" : "; ") + problem.text;
    return text;
}

}  // namespace

DataSetCheckError::DataSetCheckError(std::vector<DataSetProblem> problems)
    : DataSetFileError(JoinedProblems(problems)), problems_(std::move(problems)) {}

std::vector<DataSetProblem> CheckDataSet(ReferenceHost& host, const DataSetFile& file) {
    std::vector<DataSetProblem> unknown;
    std::vector<std::string> known;
    for (const auto& [name, value] : file.values) {
        if (host.model()->items->Find(name, ItemKind::Variable)) {
            known.push_back(name);
        } else {
            unknown.push_back({name, value, "the data set names '" + name + "', which is no variable of this device",
                               "no variable of this device"});
        }
    }
    for (const auto& name : known) host.values().Set(name, file.values.at(name));
    // The device holds what the host does not keep for itself, and the
    // points of the linearisation table, which the host keeps as well.
    std::set<std::string> tablePoints;
    for (const char* array : kTableArrays) {
        for (const auto& [name, index] : ElementIndices(host, array)) tablePoints.insert(name);
    }
    // A variable the description cannot build under the data set's values
    // (one of them is of the wrong kind) is checked like the others and
    // reported with why.
    std::vector<std::string> deviceHeld;
    for (const auto& name : known) {
        try {
            if (tablePoints.count(name) || !IsHostLocal(host, name)) deviceHeld.push_back(name);
        } catch (const HostError&) {
            deviceHeld.push_back(name);
        }
    }
    // Each value is kept as the check converts it, so that what is sent is
    // what was checked. Ranges are computed under the data set's values; when
    // a conversion changed one of them, every value is checked again under
    // the converted ones.
    const auto checkAll = [&](bool convert) {
        std::vector<DataSetProblem> problems;
        bool converted = false;
        for (const auto& name : deviceHeld) {
            const Variant held = host.values().Get(name);
            ValueCheck check;
            try {
                check = StoredValue(host, name, held);
            } catch (const HostError& error) {
                check.refusal = error.what();
            }
            if (!check.value) {
                problems.push_back({name, file.values.at(name), name + ": " + check.refusal, check.refusal});
            } else if (convert && !(*check.value == held)) {
                host.values().Set(name, *check.value);
                converted = true;
            }
        }
        return std::make_pair(problems, converted);
    };
    auto [problems, converted] = checkAll(true);
    if (converted) problems = checkAll(false).first;
    unknown.insert(unknown.end(), problems.begin(), problems.end());
    return unknown;
}

void LoadDataSet(ReferenceHost& host, const DataSetFile& file) {
    RequireDescribedDevice(file);
    auto problems = CheckDataSet(host, file);
    if (!problems.empty()) throw DataSetCheckError(std::move(problems));
}

std::optional<std::string> DataSetLockProblem(ReferenceHost& host, const DataSetFile& file) {
    const auto code = file.values.find(kDataSetUnlockCode);
    const std::int64_t value = code == file.values.end() ? 0 : code->second.ToInteger();
    if (OpensUserLevel(value)) return std::nullopt;
    return "the data set's unlock code " + PlaceText(host, kOfflineRoot, kDataSetUnlockCode) + " is " +
           std::to_string(value) + ", which does not unlock the device: enter " + UnlockCodesText() + " there";
}

DownloadReport Download(ReferenceHost& host, DeviceConnection& connection, const DataSetFile& file,
                        const TransferControl& control) {
    LoadDataSet(host, file);
    TransferSession session(host, connection, control);
    DownloadReport report;
    session.Identify();
    const DeviceIdentity device = IdentifiedDevice(host);
    if (!SameDeviceKind(device, DescribedDevice())) {
        throw TransferError("the connected device (" + DescribeKind(device) + ") is not a " +
                            DescribedDevice().deviceName);
    }
    host.values().Set(kDownloadActive, 0);
    host.values().Set(names::kDownloadVerdict, 0);

    for (const char* method : {kInitDownload, kPreDownload}) {
        session.RunMethod(method);
        if (!VerdictAllows(host, method, report)) {
            report.figures = session.Figures();
            report.methodsRun = session.methodsRun();
            return report;
        }
    }
    report.unlockCode = ReadUnlockParameter(host, session);
    std::vector<Parameter> parameters;
    std::vector<Parameter> lockedOut;
    ChooseParameters(host, file, parameters, report.notWritable, lockedOut);
    try {
        FindLeftOut(host, session, lockedOut, report);
        WriteParameters(host, session, parameters, report);
        WriteStandardItems(host, session, file, report);
        session.RunMethod(kPostDownload);
    } catch (TransferError& error) {
        error.written = report.written;  // what the device holds of the data set now
        throw;
    }
    report.figures = session.Figures();
    report.methodsRun = session.methodsRun();
    return report;
}

}  // namespace dd::host
