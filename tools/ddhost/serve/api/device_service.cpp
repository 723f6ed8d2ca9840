/*
 * Answers a page's requests about one device, or about one data set with no device, as JSON.
 * Requests share a single host and take the lock that the job runner hands out; long work such as
 * methods, uploads, downloads and table transfers is started as a job and reports through
 * published events. With a device, values are read into the host before they are shown, and a
 * thread publishes trend samples and reopens a lost connection. Without one, edits go into the
 * kept data set until it is saved. The session is there only in the first case, so code must check
 * online() before it uses it.
 */
#include "tools/ddhost/serve/api/device_service.h"

#include <algorithm>
#include <chrono>
#include <regex>

#include "device/simulated_link.h"
#include "host/core/description_names.h"
#include "host/core/services_call.h"
#include "host/jobs/data_set_diff.h"
#include "host/jobs/device_observation.h"
#include "host/jobs/device_reads.h"
#include "host/jobs/download.h"
#include "host/jobs/menu_tree.h"
#include "host/jobs/multilingual_text.h"
#include "host/jobs/plausibility.h"
#include "host/jobs/response_codes.h"
#include "host/jobs/table_transfer.h"
#include "host/jobs/upload.h"
#include "host/jobs/value_check.h"
#include "host/jobs/value_text.h"
#include "host/jobs/variable_edit.h"
#include "model/host_error.h"
#include "tools/ddhost/app/data_set_compare.h"
#include "tools/ddhost/app/device_views.h"
#include "tools/ddhost/app/download_job.h"
#include "tools/ddhost/app/inspect.h"
#include "tools/ddhost/app/method_jobs.h"
#include "tools/ddhost/app/offline_data_set.h"
#include "tools/ddhost/app/status_json.h"
#include "tools/ddhost/app/table_file.h"
#include "tools/ddhost/app/upload_job.h"
#include "tools/ddhost/serve/api/tree_json.h"

namespace dd::ddhost::serve {
namespace {

using host::names::kOfflineRoot;
using host::names::kOnlineRoot;
using host::names::kTableProgress;
// Reading what a tree shows can open more of it (the service menu under
// the unlock code read); a few rounds settle it.
constexpr int kReadRounds = 4;

// Sends of a method go to the device unless the page asked to stop: then
// the send aborts the run, as a device that stopped answering would.
class StoppableLink final : public host::DeviceLink {
public:
    // Both arguments are kept as references, so the wrapped link and the stop flag must outlive
    // this object.
    StoppableLink(host::DeviceLink& inner, const std::atomic<bool>& stop) : inner_(inner), stop_(stop) {}
    host::SendOutcome Send(const host::SendRequest& request) override {
        // The flag is looked at only when a method sends. A send already under way is finished,
        // and a method that sends nothing more runs to its end.
        if (stop_.load()) {
            stopped = true;
            return host::SendOutcome{true, {}};
        }
        auto outcome = inner_.Send(request);
        // Kept apart from stopped, so that the job can say whether the user or the device ended
        // the method.
        if (outcome.abort) deviceAborted = true;
        return outcome;
    }
    bool stopped = false;
    bool deviceAborted = false;

private:
    host::DeviceLink& inner_;
    const std::atomic<bool>& stop_;
};

}  // namespace

std::unique_ptr<host::OnlineSession> OpenSimulatedTransmitter(
    const std::vector<std::pair<std::string, Variant>>& memory) {
    const auto start = std::chrono::steady_clock::now();
    device::DeviceOptions options;
    // The device's clock counts real seconds from this call. The start time is captured by value
    // because the device uses the clock after this function has returned.
    options.clock = [start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    options.trafficMovesClock = false;
    auto link = std::make_shared<device::SimulatedLink>(options);
    // The link is shared with the session made below, so the device that is filled here is the one
    // that Connect then meets.
    for (const auto& [name, value] : memory) link->device().memory().Set(name, value);
    auto session = std::make_unique<host::OnlineSession>(link);
    session->Connect();
    return session;
}

// The order in the body matters. The prompt is set before the first read, so nothing waits for an
// answer that no page can give. The trend variables and views are looked up on a host that already
// holds values. The thread starts last because its loop uses these members.
DeviceService::DeviceService(std::unique_ptr<host::OnlineSession> session, EventHub& events, ServiceOptions options)
    : events_(events), options_(options), session_(std::move(session)), jobs_(events, [this] { RefreshTree(); }) {
    if (!session_) throw HostError("no device session");
    host_ = &session_->host();
    host_->methods().prompt = [](const std::string&) { return host::PromptAnswer::Abort; };
    RefreshTree();
    trendVariables_ = host::ObservedVariables(*host_);
    views_ = app::FindDeviceViews(*host_, true);
    trend_ = std::thread([this] { TrendLoop(); });
}

// No session and no trend thread are made. The file is loaded into the host and also kept in
// dataSet_, which edits update and from which the data set is later written.
DeviceService::DeviceService(const host::DataSetFile& file, EventHub& events, ServiceOptions options)
    : events_(events),
      options_(options),
      offlineHost_(std::make_unique<host::ReferenceHost>()),
      jobs_(events, [this] { RefreshTree(); }) {
    host_ = offlineHost_.get();
    app::OpenOffline(*host_, file);
    dataSet_ = file;
    haveDataSet_ = true;
    views_ = app::FindDeviceViews(*host_, false);
}

DeviceService::~DeviceService() {
    {
        // stopping_ is set under the mutex that the loop waits on. Otherwise the change could fall
        // between the loop's test and its sleep, and the wake-up would be missed for a whole
        // interval.
        std::lock_guard lock(trendMutex_);
        stopping_ = true;
    }
    trendWake_.notify_all();
    // The loop uses the other members, so it must have ended before they are destroyed; a sample
    // in progress is finished first. Without a device there is no thread to join.
    if (trend_.joinable()) trend_.join();
}

// Requests and jobs share this one lock. It can throw ServeError while a job runs, which TrendLoop
// relies on to put off a sample.
std::unique_lock<std::mutex> DeviceService::LockHost() { return jobs_.LockHost(); }

// Despite its name, this gives the offline root when there is no device, so callers can use it as
// the default menu in both cases.
std::string DeviceService::OnlineRoot() const { return online() ? kOnlineRoot : kOfflineRoot; }

// Takes no lock itself, so its caller must make sure that nobody else uses the host.
void DeviceService::RefreshTree() {
    if (!online()) return;
    std::set<std::string> read;
    for (int round = 0; round < kReadRounds; ++round) {
        std::vector<std::string> fresh;
        for (const auto& name : host::TreeVariables(host::BuildMenuTree(*host_, kOnlineRoot), false)) {
            // Each variable is read once per refresh. If round one reads A and B, and B's value
            // opens a menu with C, round two reads only C and round three finds nothing new and
            // stops.
            if (read.insert(name).second) fresh.push_back(name);
        }
        if (fresh.empty()) return;
        session_->reader().Read(fresh);
    }
}

Json DeviceService::Identity(const std::string& language) {
    auto lock = LockHost();
    auto info = host_->NewKernelInformation();
    Json json{{"deviceName", info->DeviceName()},
              {"deviceDescription", info->DeviceDescription()},
              {"manufacturerName", info->ManufacturerName()},
              {"version", info->GetLocalVersion()},
              {"online", online()},
              {"connected", online() && connected()},
              {"root", OnlineRoot()},
              {"roots", online() ? Json::array({kOnlineRoot, kOfflineRoot}) : Json::array({kOfflineRoot})},
              {"menus", views_.extraMenus},
              {"languages", views_.languages}};
    json["tag"] = host::PlainText(host_->values().Get(host::names::kTag));
    const auto deviceId = host_->values().Get(host::names::kDeviceId);
    json["deviceId"] = ValueJson(deviceId);
    Json methods = Json::array();
    for (const auto& name : views_.deviceMethods) {
        const auto method = host_->ComputeMethod(name);
        methods.push_back(
            Json{{"name", name}, {"label", host::LabelIn(method->label, LanguageOrEnglish(language), name)}});
    }
    json["methods"] = methods;
    if (!online()) {
        json["dataSet"] = Json{{"device", app::DeviceJson(dataSet_.device)}, {"time", dataSet_.time}};
        // This is the condition under which Save accepts a request, so the page can offer saving
        // just where it works.
        json["canSave"] = !options_.saveTo.empty();
        json["unsaved"] = unsaved_;
    }
    return json;
}

std::vector<std::uint8_t> DeviceService::Picture(const std::string& which) {
    auto lock = LockHost();
    auto info = host_->NewKernelInformation();
    Ref<IPicture> picture;
    if (which == "manufacturer") {
        picture = info->ManufacturerIcon();
    } else if (which == "device") {
        picture = info->DeviceIcon();
    } else {
        throw ServeError(404, ServiceMessage::NoPicture, {{"name", which}});
    }
    // The cast relies on the host's own kernel information handing out HostPicture objects. The
    // bytes are returned as a copy, so they stay valid after the lock and the picture are
    // released.
    return static_cast<const host::HostPicture&>(*picture).bytes;
}

Json DeviceService::Menu(const std::string& root, const std::string& language) {
    auto lock = LockHost();
    // An empty root asks for the default menu of the current mode.
    const std::string name = root.empty() ? OnlineRoot() : root;
    // The name comes from the page, so it is looked up first and an unknown one becomes a 404
    // before any tree is built.
    if (!host_->model()->items->Find(name, ItemKind::Menu))
        throw ServeError(404, ServiceMessage::NoMenu, {{"name", name}});
    TreeWriter writer(*host_, LanguageOrEnglish(language));
    return writer.Node(host::BuildMenuTree(*host_, name));
}

Json DeviceService::Describe(const std::string& variable, const std::string& language) {
    auto lock = LockHost();
    if (!host_->model()->items->Find(variable, ItemKind::Variable)) {
        throw ServeError(404, ServiceMessage::NoVariable, {{"name", variable}});
    }
    const std::string lang = LanguageOrEnglish(language);
    // The range and handling depend on other values: the device's, now.
    if (online()) session_->reader().Read(host::RuleInputs(*host_, variable));
    const auto computed = host_->ComputeVariable(variable);
    TreeWriter writer(*host_, lang);
    Json json = writer.Variable(variable, *computed, host::LabelIn(computed->label, lang, variable));
    json["help"] = computed->help ? host::TrimEnd(host::TextInLanguage(*computed->help, lang)) : "";
    json["readOnly"] = !WriteAllowed(*computed);
    json["valid"] = computed->valid;
    // Each type detail is added only if the description gives it, so the page must treat all of
    // these keys as optional. A variable without a type gets none.
    if (const auto* type = TypeOf(*computed)) {
        if (type->typeCode) json["type"] = static_cast<int>(*type->typeCode);
        if (type->size) json["size"] = *type->size;
        if (!type->minValues.empty()) json["min"] = VariantRange(type->minValues);
        if (!type->maxValues.empty()) json["max"] = VariantRange(type->maxValues);
        if (type->editFormat) json["editFormat"] = *type->editFormat;
        Json entries = Json::array();
        for (const auto& [value, entry] : type->enums) {
            // An enumeration value without an entry has nothing to show and is left out of the
            // choices.
            if (!entry) continue;
            entries.push_back(Json{{"value", value}, {"text", host::EntryText(*type, value, lang).value_or("")}});
        }
        if (!entries.empty()) json["entries"] = entries;
    }
    return json;
}

Json DeviceService::Edit(const std::string& variable, const std::string& value, const std::string& language) {
    auto lock = LockHost();
    if (!host_->model()->items->Find(variable, ItemKind::Variable)) {
        throw ServeError(404, ServiceMessage::NoVariable, {{"name", variable}});
    }
    const std::string lang = LanguageOrEnglish(language);
    host::ValuePresenter presenter(*host_, lang);
    Json json{{"variable", variable}};
    std::vector<std::string> refreshed;
    if (online()) {
        // The unit may itself be held in a variable; it is read first so that the reply shows the
        // value with the device's present unit.
        if (const auto unit = presenter.UnitVariableOf(variable)) session_->reader().Read({*unit});
        host::VariableEditor editor(*host_, session_->master(), session_->reader());
        // The value is handed over as the text the page sent; the editor decides whether it is
        // taken.
        const auto result = editor.Edit(variable, Variant(value));
        json["written"] = result.written;
        if (!result.refusal.empty()) json["refusal"] = host::RefusalMessage(result.reason, lang);
        if (!result.notes.empty()) json["notes"] = result.notes;
        refreshed = result.refreshed;
        // Written variables are added to the refreshed ones without repeats: A and B refreshed, B
        // and C written, gives A, B, C. The page can then update all of them from one reply.
        for (const auto& write : result.writes) {
            if (std::find(refreshed.begin(), refreshed.end(), write.variable) == refreshed.end()) {
                refreshed.push_back(write.variable);
            }
        }
    } else {
        // The data set takes the value and whatever its edit actions changed.
        const auto result = host::EditOffline(*host_, variable, Variant(value));
        json["written"] = result.written;
        if (!result.written) json["refusal"] = host::RefusalMessage(result.reason, lang);
        if (!result.notes.empty()) json["notes"] = result.notes;
        app::TakeEdit(dataSet_, *host_, result);
        // A refused edit does not clear the mark left by an earlier accepted one; only a
        // successful Save does.
        unsaved_ = unsaved_ || result.written;
        json["unsaved"] = unsaved_;
        refreshed = result.refreshed;
    }
    // Computed after the edit because the edit can change what the description yields. After a
    // refusal the reply likewise shows the value that the host holds, not the one that was asked
    // for.
    const auto computed = host_->ComputeVariable(variable);
    const auto shown = presenter.Show(*computed, host_->values().Get(variable));
    json["value"] = ValueJson(host_->values().Get(variable));
    json["text"] = shown.text;
    json["unit"] = shown.unit;
    Json changed = Json::array();
    TreeWriter writer(*host_, lang);
    for (const auto& name : refreshed) {
        // Names that are not variables in the model are passed over, as ComputeVariable needs a
        // variable.
        if (!host_->model()->items->Find(name, ItemKind::Variable)) continue;
        const auto other = host_->ComputeVariable(name);
        changed.push_back(writer.Variable(name, *other, host::LabelIn(other->label, lang, name)));
    }
    json["refreshed"] = changed;
    return json;
}

Json DeviceService::Read(const std::string& menu, const std::string& language) {
    auto lock = LockHost();
    if (!online()) throw ServeError(409, ServiceMessage::OfflineNoRead);
    if (!host_->model()->items->Find(menu, ItemKind::Menu))
        throw ServeError(404, ServiceMessage::NoMenu, {{"name", menu}});
    // This is a single pass, unlike RefreshTree: variables that become visible through the values
    // just read are not read here.
    const auto report = session_->reader().Read(host::TreeVariables(host::BuildMenuTree(*host_, menu), false));
    Json json{{"read", report.read.size()}, {"transactions", report.transactions}, {"refusals", report.refusals}};
    TreeWriter writer(*host_, LanguageOrEnglish(language));
    // The tree is built again because the new values can open or close parts of it; the first tree
    // served only to find out what to read.
    json["menu"] = writer.Node(host::BuildMenuTree(*host_, menu));
    return json;
}

Json DeviceService::Status(const std::string& language) {
    auto lock = LockHost();
    const std::string lang = LanguageOrEnglish(language);
    const auto names = host::StatusVariables(*host_);
    std::vector<std::string> notRead;
    // Without a device the list stays empty and the status comes from the values in the host.
    if (online()) notRead = session_->reader().Read(names).refusals;
    Json json = app::StatusJson(host::DescribeStatus(*host_, names, lang));
    // What the device did not answer shows its earlier value; the page says which.
    if (!notRead.empty()) json["notRead"] = notRead;
    return json;
}

Json DeviceService::TrendSample(const std::string& language) {
    auto lock = LockHost();
    if (!online()) throw ServeError(409, ServiceMessage::OfflineNoObserve);
    // All the variables are read in one call before any is written out, so the sample is not a mix
    // of new and earlier reads.
    session_->reader().Read(trendVariables_);
    const std::string lang = LanguageOrEnglish(language);
    TreeWriter writer(*host_, lang);
    Json values = Json::array();
    for (const auto& name : trendVariables_) {
        const auto variable = host_->ComputeVariable(name);
        values.push_back(writer.Variable(name, *variable, host::LabelIn(variable->label, lang, name)));
    }
    // The number goes up only once the values are ready, so a failed read uses none. The seconds
    // come from a steady clock and are not disturbed when the system time is set.
    return Json{{"sequence", ++trendSequence_},
                {"seconds", std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count()},
                {"values", values}};
}

void DeviceService::TrendLoop() {
    std::unique_lock lock(trendMutex_);
    while (!stopping_) {
        // The wait releases the mutex and ends early when stopping_ is set. The predicate also
        // keeps a spurious wake-up from ending the interval too soon.
        trendWake_.wait_for(lock, options_.trendInterval, [this] { return stopping_; });
        if (stopping_) return;
        // With nobody listening, or with a job using the device, the round is skipped entirely: no
        // sample is taken and the connection is not checked.
        if (events_.subscribers() == 0 || jobs_.running()) continue;
        // The mutex is released for the slow part, so that the destructor can set stopping_ while
        // a read is under way.
        lock.unlock();
        bool answered = true;
        // No sample is tried while the connection is lost. answered then stays true, which does no
        // harm because WatchConnection looks at lost_ first.
        if (!lost_) {
            try {
                events_.Publish("trend", TrendSample("en"));
            } catch (const ServeError&) {
                // a job began meanwhile: the next round tries again
            } catch (const std::exception& error) {
                answered = false;  // the device did not answer, or not as it should
                events_.Publish("trend-error", Json{{"message", error.what()}});
            }
        }
        WatchConnection(answered);
        lock.lock();
    }
}

// Moves between online and lost. The first failed sample sets lost_, publishes the change and
// tries to reopen in the same round. A failed try leaves lost_ set, so the next active round of
// TrendLoop tries again; the trend interval is therefore also the pause between tries. Without a
// reopenLink function nothing is done.
void DeviceService::WatchConnection(bool answered) {
    if (!options_.reopenLink || jobs_.running()) return;
    auto lock = LockHost();
    if (!lost_) {
        if (answered) return;
        lost_ = true;
        events_.Publish("connection", Json{{"state", "reconnecting"}});
    }
    try {
        // host_ is not set again afterwards, so the code counts on the session keeping the same
        // host across a reconnect.
        session_->Reconnect(options_.reopenLink());
    } catch (const std::exception& error) {
        events_.Publish("connection", Json{{"state", "reconnecting"}, {"reason", error.what()}});
        return;
    }
    lost_ = false;
    events_.Publish("connection", Json{{"state", "online"}});
}

void DeviceService::WaitForJob() { jobs_.Wait(); }

Json DeviceService::StartMethod(const std::string& method, const std::string& language) {
    auto lock = LockHost();
    if (!online()) throw ServeError(409, ServiceMessage::OfflineNoMethods);
    // Only methods that the menus and views offer for starting are accepted; other names get the
    // 404.
    if (!app::StartableMethods(*host_, OnlineRoot(), views_).count(method)) throw ServeError(404, ServiceMessage::NoMethod, {{"name", method}});
    const std::string lang = LanguageOrEnglish(language);
    // The method name and language are captured by value because the job uses them after this
    // request has returned.
    jobs_.Start("method", [this, method, lang] {
        auto& methods = host_->methods();
        // The plain link is kept to be put back at the end, and it must stay alive as long as the
        // wrapper, which only refers to it.
        auto inner = session_->connection().linkRef();
        auto link = std::make_shared<StoppableLink>(*inner, jobs_.stopFlag());
        methods.SetDeviceLink(link);
        bool userAborted = false;
        app::MethodHooks hooks;
        hooks.prompt = [this, lang, &userAborted](const std::string& text) {
            const auto answer = jobs_.Prompt(host::TrimEnd(host::TextInLanguage(text, lang)));
            // An abort chosen at a prompt is noted here because RunMethod can return normally
            // after it; without the flag the job would report "ok".
            if (answer == host::PromptAnswer::Abort) userAborted = true;
            return answer;
        };
        hooks.display = [this](std::int32_t command, std::int32_t code) {
            events_.Publish(
                "response",
                Json{{"command", command}, {"code", code}, {"text", host::ResponseCodeText(*host_, command, code)}});
        };
        // The table methods count their points on a progress variable; the
        // page shows it as the job's progress.
        const int points = static_cast<int>(host::TableLayout(*host_).size());
        // Watches the method's calls for assignments to the progress variable; rfind at position 0
        // tests whether the name starts with "Assign". With 20 points in the table, an assignment
        // of 5 is published as 5 done of 20. Other calls, and values that are not whole numbers,
        // are passed over.
        hooks.observer = [this, method, points](const host::ServicesCall& call) {
            if (call.call.rfind("Assign", 0) != 0 || call.args.size() != 2 || call.args[0] != kTableProgress) return;
            if (!call.args[1].is_number_integer()) return;
            events_.Publish(
                "progress",
                Json{{"job", "method"}, {"phase", method}, {"done", call.args[1].get<int>()}, {"total", points}});
        };
        Json result;
        {
            const app::MethodHooksScope scope(*host_, std::move(hooks));
            try {
                host_->RunMethod(method);
                // The user's abort is tested first, so it is the one reported if the device had
                // also aborted a send.
                if (userAborted || link->stopped) {
                    result = Json{{"end", "aborted"}, {"by", "user"}};
                } else if (link->deviceAborted) {
                    result = Json{{"end", "aborted"}, {"by", "device"}};
                } else {
                    result = Json{{"end", "ok"}};
                }
            } catch (const std::exception& error) {
                // The error becomes the job's result instead of leaving the job, so the plain link
                // below is put back after a failed method too.
                result = Json{{"end", "error"}, {"message", error.what()}};
            }
        }
        // Without this the host would keep sending through the wrapper, which refers to a stop
        // flag and a link meant for this job.
        methods.SetDeviceLink(inner);
        result["method"] = method;
        return result;
    });
    return Json{{"started", "method"}, {"method", method}};
}

// Takes no host lock: the answer is for a job that is running, and waiting for the host would keep
// it from arriving.
Json DeviceService::Answer(std::uint64_t id, bool proceed) { return jobs_.Answer(id, proceed); }

// Like Answer, this goes straight to the job runner, so a stop can be asked for while a job uses
// the host.
Json DeviceService::Abort() { return jobs_.Abort(); }

Json DeviceService::StartUpload() {
    auto lock = LockHost();
    if (!online()) throw ServeError(409, ServiceMessage::OfflineNoUpload);
    jobs_.Start("upload", [this] {
        host::TransferControl control;
        // The transfer gets the address of the job runner's own flag, so an Abort during the
        // transfer is visible to it.
        control.stop = &jobs_.stopFlag();
        control.progress = [this](const host::TransferProgress& step) {
            events_.Publish("progress",
                            Json{{"job", "upload"}, {"phase", step.phase}, {"done", step.done}, {"total", step.total}});
        };
        auto report = host::Upload(*host_, session_->connection(), control);
        // Replaced only when the upload has returned. If it throws, the data set kept before stays
        // available.
        dataSet_ = report.dataSet;
        haveDataSet_ = true;
        Json end{{"end", "ok"}};
        end.update(app::UploadSummary(report));
        // The key is left out when there are no warnings.
        if (auto warnings = app::UploadWarnings(report); !warnings.empty()) end["warnings"] = std::move(warnings);
        return end;
    });
    return Json{{"started", "upload"}};
}

// Faults in the format and a missing device description both reach the page as one 400 with the
// problem's text. The host is not used, so no lock is needed.
host::DataSetFile DeviceService::ParseUploadedDataSet(const std::string& text) {
    try {
        auto file = host::ParseDataSetFile(text);
        host::RequireDescribedDevice(file);
        return file;
    } catch (const host::DataSetFileError& error) {
        throw ServeError(400, ServiceMessage::BrokenFile, {{"problem", error.what()}});
    }
}

Json DeviceService::StartDownload(const std::string& dataSetText, const std::string& fileName,
                                  std::optional<std::int64_t> unlockCode) {
    auto lock = LockHost();
    if (!online()) throw ServeError(409, ServiceMessage::OfflineNoDownload);
    // A file that cannot be parsed ends the request here, before the checks and before a job
    // exists.
    auto file = ParseUploadedDataSet(dataSetText);
    // The checks of the command line, before anything is sent, on a host of
    // their own: the data set's values reach the device's host only when the
    // download runs.
    app::DownloadReadiness readiness;
    {
        host::ReferenceHost checker;
        checker.RegisterCatalogue();
        try {
            readiness = app::PrepareDownload(checker, file, unlockCode);
        } catch (const host::DataSetFileError& error) {
            throw ServeError(400, ServiceMessage::NothingWritten, {{"problem", error.what()}});
        }
    }
    // A problem with the lock is a conflict with the present state, hence 409, while a faulty data
    // set above gives 400. In both cases no job is started.
    if (readiness.lockProblem) {
        throw ServeError(409, ServiceMessage::NothingWritten, {{"problem", *readiness.lockProblem}});
    }
    // The job gets its own copies of the file, its name and the warnings, since these belong to a
    // request that ends before the job does.
    jobs_.Start("download", [this, file, fileName, warnings = readiness.warnings] {
        host::TransferControl control;
        control.stop = &jobs_.stopFlag();
        control.progress = [this](const host::TransferProgress& step) {
            events_.Publish(
                "progress",
                Json{{"job", "download"}, {"phase", step.phase}, {"done", step.done}, {"total", step.total}});
        };
        const auto report = host::Download(*host_, session_->connection(), file, control);
        // A download that the device refused is still a finished job with its own end; the
        // complaints tell the page why.
        Json json{{"end", report.refused ? "refused" : "ok"}};
        json.update(app::DownloadSummary(*host_, fileName, file, report, warnings));
        json["complaints"] = app::DownloadComplaints(report);
        return json;
    });
    return Json{{"started", "download"}};
}

Json DeviceService::StartTableRead() {
    auto lock = LockHost();
    if (!online()) throw ServeError(409, ServiceMessage::OfflineNoTableRead);
    // The empty list stands for no warnings, which a read does not report.
    StartTableJob(app::TableDirection::Read, {});
    return Json{{"started", "table-read"}};
}

Json DeviceService::StartTableWrite(const Json& points, const std::string& language) {
    auto lock = LockHost();
    if (!online()) throw ServeError(409, ServiceMessage::OfflineNoTableWrite);
    if (!points.is_array()) throw ServeError(400, ServiceMessage::TablePoints);
    const auto layout = host::TableLayout(*host_);
    // Points are matched to the layout by position, so the counts must be equal. This test also
    // keeps the index below within the page's array.
    if (points.size() != layout.size()) {
        throw ServeError(400, ServiceMessage::TableSize,
                         {{"size", std::to_string(layout.size())}, {"given", std::to_string(points.size())}});
    }
    std::map<std::string, Variant> values;
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const auto& point = points[i];
        // Both numbers must be present and numeric. Whole numbers are accepted and stored as
        // doubles, so 5 becomes 5.0.
        if (!point.is_object() || !point.contains("level") || !point.contains("volume") ||
            !point["level"].is_number() || !point["volume"].is_number()) {
            throw ServeError(400, ServiceMessage::TablePointNumbers, {{"point", std::to_string(i)}});
        }
        values[layout[i].level] = Variant(point["level"].get<double>());
        values[layout[i].volume] = Variant(point["volume"].get<double>());
    }
    // The values go into the host before the job starts, and the job then transfers what the host
    // holds. If there is a problem the request ends with a 422 and no transfer begins. The
    // warnings further down need the loaded values, so they are worked out after this call.
    const auto problems = host::LoadTable(*host_, session_->reader(), values);
    if (!problems.empty()) {
        // Every point is a number here, so each problem is a refusal.
        const auto& first = problems.front();
        // Only the first problem is described and the rest are counted: three problems give one
        // description and a count of 2.
        const std::string more = std::to_string(problems.size() - 1);
        throw ServeError(
            422, ServiceMessage::TableValue,
            {{"point", std::to_string(first.point)},
             {"problem", first.reason ? host::RefusalMessage(*first.reason, language) : first.text},
             {"more",
              problems.size() > 1 ? SayMessage(ServiceMessage::MoreProblems, language, {{"count", more}}) : ""}});
    }
    // The device takes such a table but measures with only part of it.
    StartTableJob(app::TableDirection::Write, host::TableWarnings(*host_, app::HostTable(*host_)));
    return Json{{"started", "table-write"}};
}

void DeviceService::StartTableJob(app::TableDirection direction, std::vector<std::string> warnings) {
    const std::string kind = direction == app::TableDirection::Write ? "table-write" : "table-read";
    // The warnings are moved into the job because they are reported at its end, after the caller
    // has returned.
    jobs_.Start(kind, [this, kind, direction, warnings = std::move(warnings)] {
        host::TableTransferEvents events;
        // Status and point counts share the "progress" event. A status step carries a name and a
        // code but no totals, so the page must tell the two apart by their keys.
        events.status = [this, kind](std::int64_t code, const std::string& name) {
            events_.Publish("progress", Json{{"job", kind}, {"phase", name}, {"status", code}});
        };
        events.progress = [this, kind](int point, int points) {
            events_.Publish("progress", Json{{"job", kind}, {"phase", "point"}, {"done", point}, {"total", points}});
        };
        // The table's methods only ask whether to go on.
        const app::MethodHooksScope hooks(
            *host_, {[](const std::string&) { return host::PromptAnswer::Continue; }, nullptr, nullptr});
        // The hooks above must stay in place during this call; they answer the prompts of the
        // table's methods without asking the page.
        const auto result = app::TransferTable(*host_, session_->link(), direction, events);
        Json json{{"end", result.completed ? "ok" : "error"}, {"status", result.status}};
        // A transfer that did not complete ends as an error with the refusal as its message, and
        // the status is reported either way.
        if (!result.completed) json["message"] = result.refusal;
        // A write reports its warnings even when the list is empty, so the key can be relied on.
        if (direction == app::TableDirection::Write) json["warnings"] = warnings;
        return json;
    });
}

std::string DeviceService::DataSetText() {
    auto lock = LockHost();
    // Without a device there is a data set from the start; with one, there is none until an upload
    // has finished.
    if (!haveDataSet_) throw ServeError(404, ServiceMessage::NoDataSet);
    // Values edited here may be new to the data set.
    return host::FormatDataSetFile(app::SavedDataSet(*host_, dataSet_));
}

Json DeviceService::Save() {
    auto lock = LockHost();
    // Saving is for the offline case with a target path; with a device the data set is fetched as
    // text instead.
    if (online() || options_.saveTo.empty()) throw ServeError(409, ServiceMessage::NothingToSave);
    try {
        host::WriteDataSetFile(options_.saveTo, app::SavedDataSet(*host_, dataSet_));
    } catch (const std::exception& error) {
        throw ServeError(500, ServiceMessage::NotSaved, {{"problem", error.what()}});
    }
    // Cleared only after the file was written, so a failed save leaves the edits marked as
    // unsaved.
    unsaved_ = false;
    return Json{{"saved", options_.saveTo}};
}

Json DeviceService::Diff(const std::string& dataSetText, const std::string& language) {
    // Parsed before the lock is taken, so a broken file is refused without waiting for the host.
    const auto file = ParseUploadedDataSet(dataSetText);
    auto lock = LockHost();
    const std::string lang = LanguageOrEnglish(language);
    // Exactly one of the two sources is given: the kept data set without a device, the session's
    // reader with one. The uploaded file is always the right side, which the reply calls "file".
    const auto comparison = app::CompareDataSets(*host_, online() ? nullptr : &dataSet_.values,
                                                 online() ? &session_->reader() : nullptr, file.values, lang);
    const auto& diff = comparison.diff;
    Json differences = Json::array();
    for (const auto& difference : diff.differences) {
        differences.push_back(Json{{"name", difference.variable},
                                   {"label", difference.label},
                                   {"unit", difference.left.unit},
                                   {"here", difference.left.text},
                                   {"fileUnit", difference.right.unit},
                                   {"file", difference.right.text}});
    }
    return Json{{"compared", diff.compared},
                {"here", online() ? "device" : "data set"},
                {"fileTime", file.time},
                {"differences", differences},
                {"onlyHere", comparison.onlyLeft},
                {"onlyFile", comparison.onlyRight},
                {"unknown", comparison.unknown},
                {"notRead", comparison.notRead}};
}

Json DeviceService::Table(const std::string& language) {
    auto lock = LockHost();
    const std::string lang = LanguageOrEnglish(language);
    host::ValuePresenter presenter(*host_, lang);
    Json points = Json::array();
    std::string levelUnit;
    std::string volumeUnit;
    for (const auto& point : host::TableLayout(*host_)) {
        // Nothing is read from the device here; the points show what the host holds at the moment.
        points.push_back(Json{{"point", point.point},
                              {"level", app::TablePointJson(host_->values().Get(point.level))},
                              {"volume", app::TablePointJson(host_->values().Get(point.volume))}});
        // The reply has one unit for each column. It is taken from the first point that yields
        // one, and later points are asked only while it is still empty.
        if (levelUnit.empty()) levelUnit = presenter.UnitOf(*host_->ComputeVariable(point.level));
        if (volumeUnit.empty()) volumeUnit = presenter.UnitOf(*host_->ComputeVariable(point.volume));
    }
    return Json{{"points", points}, {"levelUnit", levelUnit}, {"volumeUnit", volumeUnit}};
}

}  // namespace dd::ddhost::serve
