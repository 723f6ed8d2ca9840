/*
 * Prepares a data set for a download and turns the outcome into JSON and plain sentences.
 * PrepareDownload comes first, since it fills the host and finds the lock problem that decides
 * between LockRefusalSummary and going on to the question. The transfer runs between these
 * functions and hands its result over as a DownloadReport, which DownloadSummary and
 * DownloadComplaints both read. They keep no state of their own; what lasts is in the host and in
 * the file object passed in.
 */
#include "tools/ddhost/app/download_job.h"

#include <cmath>

#include "host/jobs/device_lock.h"
#include "host/jobs/plausibility.h"
#include "host/jobs/upload.h"

namespace dd::ddhost::app {
namespace {

// Rounds by scaling up and back, halves going away from zero: 0.0123456 with 3 digits becomes
// 12.3456, then 12, then 0.012.
double Rounded(double value, int digits) {
    const double scale = std::pow(10.0, digits);
    return std::round(value * scale) / scale;
}

std::string NamesOf(const std::vector<host::LeftOut>& leftOut) {
    std::string names;
    for (const auto& entry : leftOut) names += (names.empty() ? "" : ", ") + entry.variable;
    return names;
}

}  // namespace

DownloadReadiness PrepareDownload(host::ReferenceHost& host, host::DataSetFile& file,
                                  std::optional<std::int64_t> unlockCode) {
    // This changes the caller's `file` and replaces a code it already held. It has to come before
    // LoadDataSet, so that the loaded values and the lock check below both work with the entered
    // code.
    if (unlockCode) file.values[host::kDataSetUnlockCode] = Variant(static_cast<long long>(*unlockCode));
    host::LoadDataSet(host, file);
    DownloadReadiness readiness;
    if (const auto warning = host::CalibrationWarning(host)) readiness.warnings.push_back(*warning);
    // A lock problem is returned, not thrown, so the caller has to look at it before going on; the
    // warnings are filled in either way.
    readiness.lockProblem = host::DataSetLockProblem(host, file);
    return readiness;
}

std::string DownloadQuestion(const std::string& fileName, const host::DataSetFile& file) {
    return "Write the data set " + fileName + " (device id " + std::to_string(file.device.deviceId) + ", taken " +
           file.time + ") into the device?";
}

// It has the same leading fields as DownloadSummary, but no "device" and no figures, as there is
// no report to take them from.
Json LockRefusalSummary(const std::string& fileName, const host::DataSetFile& file, const std::string& problem) {
    return Json{{"download", "refused"},
                {"file", fileName},
                {"dataSetDevice", DeviceJson(file.device)},
                {"refusedAfter", "check"},
                {"message", problem}};
}

// A refusal outranks the lists, so a refused download with values left out is still "refused".
// Settings in `notWritable` do not count against "ok", while a single entry in `leftOut` makes the
// verdict "incomplete".
const char* DownloadVerdict(const host::DownloadReport& report) {
    if (report.refused) return "refused";
    return report.refusedByDevice.empty() && report.leftOut.empty() ? "ok" : "incomplete";
}

Json DownloadSummary(host::ReferenceHost& host, const std::string& fileName, const host::DataSetFile& file,
                     const host::DownloadReport& report, const std::vector<std::string>& warnings) {
    Json summary{{"download", DownloadVerdict(report)},
                 {"file", fileName},
                 {"dataSetDevice", DeviceJson(file.device)},
                 {"device", DeviceJson(host::IdentifiedDevice(host))}};
    summary["verdict"] = report.verdict;
    if (report.refused) {
        summary["refusedAfter"] = report.refusedAfter;
        summary["message"] = report.verdictText;
    }
    summary["methods"] = MethodsJson(report.methodsRun);
    // Written and not writable settings appear as counts only; the refused and left out ones below
    // are listed one by one, because a person has to act on them by name.
    summary["written"] = report.written.size();
    summary["notWritable"] = report.notWritable.size();
    Json refusals = Json::array();
    for (const auto& refusal : report.refusedByDevice) {
        refusals.push_back(Json{{"variable", refusal.variable},
                                {"responseCode", refusal.responseCode},
                                {"description", refusal.description}});
    }
    summary["refusedByDevice"] = refusals;
    Json leftOut = Json::array();
    for (const auto& entry : report.leftOut) {
        leftOut.push_back(Json{{"variable", entry.variable},
                               {"value", ValueJson(entry.value)},
                               {"deviceValue", ValueJson(entry.deviceValue)}});
    }
    summary["leftOut"] = leftOut;
    summary["warnings"] = warnings;
    // The lock level is missing from the summary when the report carries no unlock code, which
    // differs from a level of its own.
    if (report.unlockCode) summary["deviceLock"] = host::LockLevel(*report.unlockCode);
    AddFigures(summary, report.figures);
    return summary;
}

// A refused download gives its verdict text alone. Otherwise there are up to two lines, and none
// when the verdict is "ok".
std::vector<std::string> DownloadComplaints(const host::DownloadReport& report) {
    if (report.refused) return {report.verdictText};
    std::vector<std::string> lines;
    if (!report.leftOut.empty()) {
        lines.push_back(std::to_string(report.leftOut.size()) +
                        " values of the data set differ from the device's and were not written, because the device "
                        "does not allow writing them now: " +
                        NamesOf(report.leftOut) + " (see leftOut)");
    }
    if (!report.refusedByDevice.empty()) {
        // The total is the refused plus the written parameters, without those left out: 2 refused
        // and 38 written read as "2 of 40".
        lines.push_back("the device refused " + std::to_string(report.refusedByDevice.size()) + " of " +
                        std::to_string(report.refusedByDevice.size() + report.written.size()) +
                        " parameters (see refusedByDevice)");
    }
    return lines;
}

Json DeviceJson(const host::DeviceIdentity& device) {
    return Json{{"manufacturer", device.manufacturer},
                {"deviceType", device.deviceType},
                {"deviceRevision", device.deviceRevision},
                {"deviceId", device.deviceId}};
}

Json MethodsJson(const std::vector<std::string>& methods) {
    Json counts = Json::object();
    // The first run of a method finds no entry and starts from 0, so the runs a, b, a give a: 2
    // and b: 1. `value` works on an object only, which is why `counts` starts as an empty object
    // and not as null.
    for (const auto& method : methods) counts[method] = counts.value(method, 0) + 1;
    return counts;
}

void AddFigures(Json& json, const host::TransferFigures& figures) {
    json["transactions"] = figures.transactions;
    json["bytes"] = figures.bytes;
    // The figures arrive in seconds and are scaled to the unit in the field's name before
    // rounding: 0.0123456 s of device time becomes 12.3456 ms and is shown as 12.35.
    json["wireSeconds"] = Rounded(figures.wireSeconds, 3);
    json["hostCpuMicrosecondsPerTransaction"] = Rounded(figures.HostCpuPerTransaction() * 1e6, 1);
    json["deviceCpuMilliseconds"] = Rounded(figures.deviceCpuSeconds * 1e3, 2);
}

}  // namespace dd::ddhost::app
