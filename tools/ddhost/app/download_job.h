#pragma once

// A download as both front ends run it: the data set file made ready and
// judged before anything is sent, the question a person confirms, and the
// summary of what the device took, with one verdict: "ok" only when every
// value of the file was written or already the device's, "incomplete" when
// values were left out or refused, "refused" when the description's own
// checks stopped it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/core/reference_host.h"
#include "host/jobs/data_set_file.h"
#include "host/jobs/download.h"
#include "host/jobs/transfer.h"
#include "tools/ddhost/app/json_values.h"

namespace dd::ddhost::app {

struct DownloadReadiness {
    // Values the device takes but measures poorly with; they go in all the
    // same, as the user wrote them.
    std::vector<std::string> warnings;
    // Why the device would refuse the data set as it stands (the unlock code
    // it carries does not open the device); nothing may be sent then.
    std::optional<std::string> lockProblem;
};

// Loads `file` into `host` with every check of a data set, `unlockCode`
// entered where the data set keeps it first (as a person would in the
// offline menus). Throws host::DataSetCheckError (every value that does
// not suit) or host::DataSetFileError (a file of another device).
DownloadReadiness PrepareDownload(host::ReferenceHost& host, host::DataSetFile& file,
                                  std::optional<std::int64_t> unlockCode);

// The question a person answers before anything is written.
std::string DownloadQuestion(const std::string& fileName, const host::DataSetFile& file);

// The summary of a data set refused for its unlock code before anything was
// sent.
Json LockRefusalSummary(const std::string& fileName, const host::DataSetFile& file, const std::string& problem);

// "ok", "incomplete" or "refused".
const char* DownloadVerdict(const host::DownloadReport& report);

// The summary of a download that ran.
Json DownloadSummary(host::ReferenceHost& host, const std::string& fileName, const host::DataSetFile& file,
                     const host::DownloadReport& report, const std::vector<std::string>& warnings);

// What a person reads after the summary (the verdict's text, the values
// left out, the refusals), one line each.
std::vector<std::string> DownloadComplaints(const host::DownloadReport& report);

// The fields both transfers share.
Json DeviceJson(const host::DeviceIdentity& device);
// The methods that ran, each with how often, in the order of their first run.
Json MethodsJson(const std::vector<std::string>& methods);
// Transactions, bytes, wire time and processor times.
void AddFigures(Json& json, const host::TransferFigures& figures);

}  // namespace dd::ddhost::app
