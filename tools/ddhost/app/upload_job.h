#pragma once

// What an upload did, said alike by the command line and the browser: the
// device, when, how much was read, the methods that ran, the wire's figures,
// and what the data set cannot hold as the device sent it.

#include <string>
#include <vector>

#include "host/jobs/upload.h"
#include "tools/ddhost/app/json_values.h"

namespace dd::ddhost::app {

// device, time, variables, methods, stepsPlanned, stepsSent, then the
// figures of the transfer (transactions, bytes, wireSeconds, ...).
Json UploadSummary(const host::UploadReport& report);

// One sentence for each text of the device that is not UTF-8 and is held
// with U+FFFD in place of the bytes that are not.
std::vector<std::string> UploadWarnings(const host::UploadReport& report);

}  // namespace dd::ddhost::app
