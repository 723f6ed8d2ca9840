#pragma once

// The device behind the web front end: one reference host, online with a
// connected device or offline with a data set, and the jobs people start
// from the page. Every answer is a JSON document for the page.
//
// Jobs run one at a time through a JobRunner (job_runner.h), their prompts
// and ends going to the pages as events. While pages listen, a trend thread
// reads the measured values of the observe menu at an interval and pushes
// them as events too. The work itself is the application layer's
// (tools/ddhost/app), shared with the command line; here it is mapped to
// the page's requests and answers.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "host/core/reference_host.h"
#include "host/jobs/data_set_file.h"
#include "host/jobs/online_session.h"
#include "tools/ddhost/app/device_views.h"
#include "tools/ddhost/app/method_jobs.h"
#include "tools/ddhost/serve/api/job_runner.h"
#include "tools/ddhost/serve/api/service_messages.h"
#include "tools/ddhost/serve/http/event_hub.h"

namespace dd::ddhost::serve {

// A simulated transmitter whose tank moves with the wall clock, so that a
// trend shows what people expect of a running process; its memory holds
// `memory` before the host connects.
std::unique_ptr<host::OnlineSession> OpenSimulatedTransmitter(
    const std::vector<std::pair<std::string, Variant>>& memory);

struct ServiceOptions {
    std::chrono::milliseconds trendInterval{1000};
    // Offline: the data set file that Save writes the edited data set to;
    // empty when there is none.
    std::string saveTo;
    // Online: opens the link to the device anew, for when the device stops
    // answering (it restarted, a gateway dropped the session); none for a
    // device that cannot go away (the simulated one in this process).
    std::function<std::shared_ptr<hart::Link>()> reopenLink;
};

class DeviceService {
public:
    // Online: a connected session.
    DeviceService(std::unique_ptr<host::OnlineSession> session, EventHub& events, ServiceOptions options = {});
    // Offline: the values of a data set file.
    DeviceService(const host::DataSetFile& file, EventHub& events, ServiceOptions options = {});
    ~DeviceService();
    DeviceService(const DeviceService&) = delete;
    DeviceService& operator=(const DeviceService&) = delete;

    bool online() const { return session_ != nullptr; }
    // Online and the device answered the last time it was asked.
    bool connected() const { return !lost_.load(); }

    // Names, tag, device id, the roots of the menu trees, the languages.
    Json Identity(const std::string& language);
    // "manufacturer" or "device": the icon file the description holds.
    std::vector<std::uint8_t> Picture(const std::string& which);

    // The tree under `root` ("" for the one the description offers now:
    // online or offline), built under the host's current values.
    Json Menu(const std::string& root, const std::string& language);
    // Label, help, type, unit, range, entries and handling of one variable.
    Json Describe(const std::string& variable, const std::string& language);
    // Checks and writes one value as ddhost set does (offline: checks it and
    // keeps it in the data set). Refusals are answered, not raised.
    Json Edit(const std::string& variable, const std::string& value, const std::string& language);
    // Reads the variables of a menu from the device again.
    Json Read(const std::string& menu, const std::string& language);
    // The device's status bytes as texts.
    Json Status(const std::string& language);
    // One reading of the observe menu's variables.
    Json TrendSample(const std::string& language);

    // Jobs: started here, followed by events; one at a time.
    Json StartMethod(const std::string& method, const std::string& language);
    Json StartUpload();
    // The data set file's text, its name (for the summary), the unlock code
    // to enter in it first (none: as the file holds it). Checked as the
    // command line checks it; refused before anything is sent when the
    // device would not take it.
    Json StartDownload(const std::string& dataSetText, const std::string& fileName,
                       std::optional<std::int64_t> unlockCode);
    Json StartTableRead();
    Json StartTableWrite(const Json& points, const std::string& language);
    // The answer to the prompt `id` of the running method.
    Json Answer(std::uint64_t id, bool proceed);
    // Stops the running job at its next prompt or transaction.
    Json Abort();
    bool busy() const { return jobs_.running(); }

    // The data set of the last upload (online) or the edited data set
    // (offline), as a data set file.
    std::string DataSetText();
    // Offline: writes the edited data set to its file, whole or not at all.
    Json Save();
    // What differs between the device (read now) and a data set file.
    Json Diff(const std::string& dataSetText, const std::string& language);
    // The linearisation table the host holds, with the unit of its levels.
    Json Table(const std::string& language);

    // Waits for the running job to end (tests and shutdown).
    void WaitForJob();

private:
    std::unique_lock<std::mutex> LockHost();
    void StartTableJob(app::TableDirection direction, std::vector<std::string> warnings);
    void RefreshTree();
    void TrendLoop();
    // After a round of the trend (`answered`: its read went through):
    // notices a device that stopped answering and tries to reach it again,
    // telling the pages either way.
    void WatchConnection(bool answered);
    std::string OnlineRoot() const;
    host::DataSetFile ParseUploadedDataSet(const std::string& text);

    EventHub& events_;
    ServiceOptions options_;
    std::unique_ptr<host::OnlineSession> session_;
    std::unique_ptr<host::ReferenceHost> offlineHost_;
    host::ReferenceHost* host_ = nullptr;
    host::DataSetFile dataSet_;  // last upload, or the offline file as edited
    bool haveDataSet_ = false;
    bool unsaved_ = false;  // offline edits not yet in the file
    std::vector<std::string> trendVariables_;
    app::DeviceViews views_;

    std::thread trend_;
    std::mutex trendMutex_;
    std::condition_variable trendWake_;
    bool stopping_ = false;
    std::atomic<bool> lost_{false};
    std::uint64_t trendSequence_ = 0;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    // Last, so that a running job ends before the host it works on goes.
    JobRunner jobs_;
};

}  // namespace dd::ddhost::serve
