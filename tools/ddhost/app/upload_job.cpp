/*
 * Turns a finished upload report into a JSON summary and a list of warning sentences, both drawn
 * from the report alone, so the same report can be told in several places.
 */
#include "tools/ddhost/app/upload_job.h"

#include "host/jobs/data_set_file.h"
#include "tools/ddhost/app/download_job.h"

namespace dd::ddhost::app {

Json UploadSummary(const host::UploadReport& report) {
    Json summary{{"device", DeviceJson(report.dataSet.device)},
                 {"time", report.dataSet.time},
                 {"variables", report.dataSet.values.size()},
                 {"methods", MethodsJson(report.methodsRun)},
                 {"stepsPlanned", report.stepsPlanned},
                 {"stepsSent", report.stepsSent}};
    // AddFigures works on the summary itself, so the figures of the transfer stand beside the keys
    // above, not in an object of their own.
    AddFigures(summary, report.figures);
    return summary;
}

std::vector<std::string> UploadWarnings(const host::UploadReport& report) {
    std::vector<std::string> warnings;
    // Each name that comes back gives one sentence, in the order returned; when none does, the
    // vector stays empty and there is nothing to warn about.
    for (const auto& name : host::TextsNotUtf8(report.dataSet)) {
        warnings.push_back("the device's text of " + name +
                           " holds bytes that are not UTF-8; the file has U+FFFD in their place");
    }
    return warnings;
}

}  // namespace dd::ddhost::app
