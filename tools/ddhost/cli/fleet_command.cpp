// ddhost fleet upload: every transmitter of this description on the links
// given, found as scan finds them (behind gateways too), uploaded at once
// as far as the loops allow, and each upload stored in a history database.
// ddhost fleet drift: what changed on each device between its last two
// stored uploads. ddhost history: one device's stored uploads, and what
// differs between any two of them.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <iostream>
#include <iterator>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "hart/identity.h"
#include "hart/master.h"
#include "host/core/reference_host.h"
#include "host/history/history_store.h"
#include "host/jobs/device_connection.h"
#include "host/jobs/device_discovery.h"
#include "host/jobs/device_observation.h"
#include "host/jobs/online_session.h"
#include "host/jobs/json_text.h"
#include "host/jobs/menu_tree.h"
#include "host/jobs/transfer.h"
#include "host/jobs/upload.h"
#include "model/host_error.h"
#include "tools/ddhost/app/data_set_compare.h"
#include "tools/ddhost/cli/device_link.h"
#include "tools/ddhost/cli/device_target.h"
#include "tools/ddhost/cli/fleet_inventory.h"
#include "tools/ddhost/cli/interrupt_guard.h"
#include "tools/ddhost/cli/subcommands.h"

namespace dd::ddhost {
namespace {

using Json = nlohmann::ordered_json;

// A device of this description found on a link.
struct Member {
    std::string linkName;  // the inventory's name of that link; empty else
    std::string link;      // the --device it was found through, without keys
    std::string loop;      // the HART loop it is on: one transaction at a time there
    std::string gateway;   // the link again for a device behind a gateway; empty else
    host::DeviceTarget target;
    std::string name;      // its tag, long tag or unique id
};

// What became of one device, or of a link that could not be searched.
struct Outcome {
    std::string linkName;
    std::string name;
    std::string uniqueId;
    std::string link;
    std::string outcome;  // uploaded, unchanged, refused, unreachable
    std::string reason;
    std::optional<std::int64_t> upload;
    double seconds = 0;
    int transactions = 0;
};

Outcome Said(std::string name, std::string uniqueId, std::string link, std::string outcome, std::string reason) {
    Outcome said;
    said.name = std::move(name);
    said.uniqueId = std::move(uniqueId);
    said.link = std::move(link);
    said.outcome = std::move(outcome);
    said.reason = std::move(reason);
    return said;
}

Json OutcomeJson(const Outcome& outcome) {
    Json json{{"name", outcome.name}, {"uniqueId", outcome.uniqueId}, {"link", outcome.link}};
    if (!outcome.linkName.empty()) json["linkName"] = outcome.linkName;
    json["outcome"] = outcome.outcome;
    if (!outcome.reason.empty()) json["reason"] = outcome.reason;
    if (outcome.upload) json["upload"] = *outcome.upload;
    if (outcome.transactions) {
        json["transactions"] = outcome.transactions;
        json["seconds"] = std::round(outcome.seconds * 10) / 10;
    }
    return json;
}

std::string NameOf(const host::DiscoveredDevice& device) {
    if (device.tag && !device.tag->empty()) return *device.tag;
    if (device.longTag && !device.longTag->empty()) return *device.longTag;
    return device.identity ? device.identity->UniqueId() : "?";
}

std::string KindText(const hart::Identity& identity) {
    return "a HART " + std::to_string(identity.protocolRevision) + " device of manufacturer " +
           std::to_string(identity.manufacturer) + ", device type " + std::to_string(identity.DeviceType()) +
           ", not a " + host::DescribedDevice().deviceName;
}

// The devices of this description on one link, and what else was found
// there that cannot be uploaded.
void SearchLink(const std::string& link, const std::shared_ptr<links::PcapCapture>& capture,
                std::vector<Member>& members, std::vector<Outcome>& outcomes,
                const std::function<void(const std::string&)>& say) {
    const auto split = SplitDeviceAddress(link);
    if (split.picked) {
        // One device named outright: nothing to search. Its loop is the
        // link's (and channel's) whatever device of it is picked.
        const std::string loop = split.link + (split.route ? ", " + split.route->Text() : "");
        members.push_back({"", link, loop, "", split.target, link});
        return;
    }
    host::Discovery discovery;
    try {
        const auto opened = OpenDeviceLink(link, LinkTuning{.retries = 0}, capture);
        hart::Master master(*opened);
        discovery = host::DiscoverDevices(master);
    } catch (const hart::LinkError& error) {
        outcomes.push_back(Said(link, "", link, "unreachable", error.what()));
        say(link + ": unreachable: " + error.what());
        return;
    }
    const auto take = [&](const host::DiscoveredDevice& device, const std::string& loop, const std::string& gateway) {
        if (!device.identity) {
            outcomes.push_back(Said(NameOf(device), "", link, "unreachable",
                                    device.error.value_or("response code " +
                                                          std::to_string(device.responseCode.value_or(0)))));
            return;
        }
        if (!device.described) {
            outcomes.push_back(Said(NameOf(device), device.identity->UniqueId(), link, "refused",
                                    KindText(*device.identity)));
            return;
        }
        host::DeviceTarget target;
        target.uniqueId = device.identity->LongAddress().unique;
        members.push_back({"", link, loop, gateway, target, NameOf(device)});
    };
    for (const auto& device : discovery.devices) {
        if (device.ioSystem) {
            for (const auto& behind : device.behind) {
                const std::string channel = behind.route ? ", " + behind.route->Text()
                                                         : ", device " + std::to_string(behind.index.value_or(0));
                take(behind, link + channel, link);
            }
            continue;  // the gateway itself is no transmitter, nor a device refused
        }
        take(device, link, "");
    }
    if (discovery.stopped) outcomes.push_back(Said(link, "", link, "unreachable", *discovery.stopped));
    say(link + ": " + std::to_string(discovery.devices.size()) + " answered, " + std::to_string(members.size()) +
        " of this description");
}

// What searching one link found: the devices of this description, and
// what else was found there that cannot be uploaded.
struct Found {
    std::vector<Member> members;
    std::vector<Outcome> outcomes;
};

Found Search(const InventoryLink& entry, const std::shared_ptr<links::PcapCapture>& capture,
             const std::function<void(const std::string&)>& say) {
    Found found;
    SearchLink(entry.link, capture, found.members, found.outcomes, say);
    for (auto& member : found.members) member.linkName = entry.name;
    for (auto& outcome : found.outcomes) outcome.linkName = entry.name;
    return found;
}

// Searches the links, `jobs` at a time; what each found, in their order.
std::vector<Found> SearchAll(const std::vector<InventoryLink>& links, int jobs,
                             const std::shared_ptr<links::PcapCapture>& capture,
                             const std::function<void(const std::string&)>& say) {
    std::vector<Found> found(links.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t at = next++; at < links.size(); at = next++) found[at] = Search(links[at], capture, say);
    };
    std::vector<std::thread> workers;
    for (int i = 1; i < std::min<int>(jobs, static_cast<int>(links.size())); ++i) workers.emplace_back(work);
    work();
    for (auto& worker : workers) worker.join();
    return found;
}

// What is done with one device over the link to its loop.
using DeviceJob = std::function<Outcome(const std::shared_ptr<hart::Link>& link, const Member& member)>;

// Runs a job for every device on `jobs` threads, at most `perGateway` at
// once through one gateway, the devices of one loop one after another. A
// loop of its own has a link of its own; the loops behind one gateway share
// one HART-IP session, with as many requests on the wire at once as devices
// are uploaded through it.
class FleetRun {
public:
    FleetRun(DeviceJob job, std::vector<Member> members, int jobs, int perGateway, const std::atomic<bool>* stop,
             std::shared_ptr<links::PcapCapture> capture)
        : job_(std::move(job)), jobs_(jobs), perGateway_(perGateway), stop_(stop), capture_(std::move(capture)) {
        total_ = members.size();
        for (auto& member : members) loops_[member.loop].push_back(std::move(member));
        for (auto& [loop, devices] : loops_) pending_.push_back(&devices);
    }

    std::vector<Outcome> Run() {
        std::vector<std::thread> workers;
        for (int i = 0; i < jobs_; ++i) workers.emplace_back([this] { Work(); });
        for (auto& worker : workers) worker.join();
        return std::move(outcomes_);
    }

private:
    void Work() {
        for (;;) {
            std::vector<Member>* loop = nullptr;
            {
                std::unique_lock lock(mutex_);
                for (;;) {
                    if (pending_.empty()) return;
                    const auto ready = std::find_if(pending_.begin(), pending_.end(), [&](const auto* devices) {
                        const auto& gateway = devices->front().gateway;
                        return gateway.empty() || busy_[gateway] < perGateway_;
                    });
                    if (ready != pending_.end()) {
                        loop = *ready;
                        pending_.erase(ready);
                        break;
                    }
                    freed_.wait(lock);
                }
                const auto& gateway = loop->front().gateway;
                if (!gateway.empty()) ++busy_[gateway];
            }
            UploadLoop(*loop);
            {
                std::lock_guard lock(mutex_);
                const auto& gateway = loop->front().gateway;
                if (!gateway.empty()) --busy_[gateway];
            }
            freed_.notify_all();
        }
    }

    // The link to a loop: the gateway's shared session, opened by the first
    // of its loops to need it (a failure to open is kept and told to every
    // loop behind it), or a link of the loop's own.
    std::shared_ptr<hart::Link> LinkTo(const Member& member) {
        if (member.gateway.empty()) return OpenDeviceLink(member.link, {}, capture_);
        std::shared_ptr<SharedLink> shared;
        {
            std::lock_guard lock(mutex_);
            auto& slot = gateways_[member.gateway];
            if (!slot) slot = std::make_shared<SharedLink>();
            shared = slot;
        }
        std::call_once(shared->opened, [&] {
            try {
                shared->link = OpenDeviceLink(member.gateway, LinkTuning{.retries = std::nullopt, .requestsInFlight = perGateway_}, capture_);
            } catch (const std::exception& error) {
                shared->failure = error.what();
            }
        });
        if (!shared->link) throw hart::LinkError(shared->failure);
        return shared->link;
    }

    void UploadLoop(const std::vector<Member>& devices) {
        std::shared_ptr<hart::Link> link;
        std::string opening;
        try {
            link = LinkTo(devices.front());
        } catch (const std::exception& error) {
            opening = error.what();
        }
        for (const auto& member : devices) {
            Outcome outcome = Said(member.name, "", member.link, "unreachable", opening);
            if (link && !(stop_ && stop_->load())) outcome = job_(link, member);
            outcome.linkName = member.linkName;
            if (stop_ && stop_->load() && outcome.reason.empty()) outcome.reason = "stopped (Ctrl-C)";
            Finish(std::move(outcome));
        }
    }

    void Finish(Outcome outcome) {
        std::lock_guard lock(mutex_);
        ++done_;
        std::cerr << "fleet: [" << done_ << "/" << total_ << "] " << outcome.name
                  << (outcome.uniqueId.empty() ? "" : " (" + outcome.uniqueId + ")")
                  << (outcome.linkName.empty() ? "" : " on " + outcome.linkName) << ": " << outcome.outcome
                  << (outcome.reason.empty() ? "" : ": " + outcome.reason);
        if (outcome.transactions) {
            std::cerr << " (" << outcome.transactions << " transactions, " << std::round(outcome.seconds * 10) / 10
                      << " s)";
        }
        std::cerr << std::endl;
        outcomes_.push_back(std::move(outcome));
    }

    DeviceJob job_;
    const int jobs_;
    const int perGateway_;
    const std::atomic<bool>* stop_;
    std::shared_ptr<links::PcapCapture> capture_;
    std::map<std::string, std::vector<Member>> loops_;
    std::vector<std::vector<Member>*> pending_;
    std::map<std::string, int> busy_;
    struct SharedLink {
        std::once_flag opened;
        std::shared_ptr<hart::Link> link;
        std::string failure;
    };
    std::map<std::string, std::shared_ptr<SharedLink>> gateways_;  // by the gateway's link
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<Outcome> outcomes_;
    std::size_t total_ = 0;
    std::size_t done_ = 0;
};

// Where uploads go: the history, one writer at a time.
struct HistoryWriter {
    host::HistoryStore& store;
    std::mutex mutex;
};

// A host of its own for one device, answering a method's questions with
// continue: nobody is there to answer them. Unlike a job of one device it
// keeps a method's messages to itself: many devices' would interleave.
std::unique_ptr<host::ReferenceHost> UnattendedHost() {
    auto host = std::make_unique<host::ReferenceHost>();
    host->RegisterCatalogue();
    host->methods().prompt = [](const std::string&) { return host::PromptAnswer::Continue; };
    host->methods().display = [](std::int32_t, std::int32_t) {};
    return host;
}

std::string UniqueIdOf(const host::DeviceIdentity& device) {
    return hart::UniqueIdText(hart::Address::Long(static_cast<std::uint8_t>(device.manufacturer),
                                                  static_cast<std::uint8_t>(device.deviceType),
                                                  static_cast<std::uint32_t>(device.deviceId))
                                  .unique);
}

// How fleet upload treats a device whose configuration has not changed.
struct UploadPolicy {
    // Checked with its identification alone while its configuration
    // changed flag stays clear and it has an upload stored; each full
    // upload resets the flag (command 38).
    bool changedOnly = false;
    // With changedOnly, every so many runs a device is uploaded in full
    // all the same.
    int fullEvery = 7;
};

// Whether the device, just identified, can be taken as unchanged since its
// last stored upload: its flag is clear and a full upload is not due.
bool UnchangedSinceStored(HistoryWriter& history, const host::DeviceConnection& connection,
                          const std::string& uniqueId, const UploadPolicy& policy) {
    if ((connection.identification().deviceStatus & hart::kConfigurationChangedBit) != 0) return false;
    std::lock_guard lock(history.mutex);
    if (history.store.Uploads(uniqueId).empty()) return false;
    return history.store.ChecksSinceUpload(uniqueId) + 1 < policy.fullEvery;
}

// Uploads one device and stores the upload.
Outcome UploadOne(HistoryWriter& history, const UploadPolicy& policy, const std::atomic<bool>* stop,
                  hart::Link& link, const Member& member) {
    Outcome outcome = Said(member.name, "", member.link, "unreachable", "");
    const auto started = std::chrono::steady_clock::now();
    try {
        const auto host = UnattendedHost();
        host::DeviceConnection connection(*host, link, member.target);
        if (policy.changedOnly) {
            if (!connection.Connect()) {
                const auto& reply = connection.identification();
                outcome.reason = reply.error.empty() ? "response code " + std::to_string(reply.responseCode) : reply.error;
                return outcome;
            }
            outcome.uniqueId = UniqueIdOf(host::IdentifiedDevice(*host));
            if (UnchangedSinceStored(history, connection, outcome.uniqueId, policy)) {
                std::lock_guard lock(history.mutex);
                history.store.RecordCheck(outcome.uniqueId, member.link, host::UtcNow());
                outcome.outcome = "unchanged";
                outcome.reason = "configuration changed flag clear; checked, not uploaded";
                outcome.transactions = connection.master().statistics().transactions;
                return outcome;
            }
        }
        host::TransferControl control;
        control.stop = stop;
        auto report = host::Upload(*host, connection, control);
        outcome.uniqueId = UniqueIdOf(report.dataSet.device);
        const auto tag = report.dataSet.values.count("tag") ? report.dataSet.values.at("tag").AsString() : "";
        if (!tag.empty()) outcome.name = host::TrimEnd(tag);
        outcome.transactions = report.figures.transactions;
        // The history is held only while it is read and written: never
        // across a comparison or a transaction on the wire, which would
        // make every other device wait its turn.
        std::optional<host::DataSetFile> previous;
        {
            std::lock_guard lock(history.mutex);
            const auto before = history.store.Uploads(outcome.uniqueId);
            if (!before.empty()) previous = history.store.Load(before.back().id);
        }
        const bool changed =
            !previous ||
            !app::CompareDataSets(*host, &report.dataSet.values, nullptr, previous->values, "en").diff.differences.empty();
        {
            std::lock_guard lock(history.mutex);
            outcome.upload = history.store.Record(outcome.uniqueId, outcome.name, member.link, report.dataSet);
        }
        outcome.outcome = changed ? "uploaded" : "unchanged";
        if (policy.changedOnly) {
            // From now on the flag says whether anything changed since
            // this upload.
            const auto reset = connection.master().Send(hart::kResetConfigurationChangedFlag);
            if (!reset.answered || reset.responseCode != 0) {
                outcome.reason = "the configuration changed flag was not reset (" +
                                 (reset.error.empty() ? "response code " + std::to_string(reset.responseCode)
                                                      : reset.error) +
                                 "): the next run uploads it again";
            }
            outcome.transactions = connection.master().statistics().transactions;
        }
    } catch (const host::TransferInterrupted& stop) {
        outcome.reason = std::string("stopped: ") + stop.what();
    } catch (const host::HistoryError& error) {
        outcome.reason = std::string("not stored: ") + error.what();
    } catch (const host::OtherKindError& error) {
        outcome.outcome = "refused";
        outcome.reason = error.what();
    } catch (const HostError& error) {
        outcome.outcome = "unreachable";
        outcome.reason = error.what();
    } catch (const std::exception& error) {
        outcome.reason = error.what();
    }
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return outcome;
}


// Reads one device's status: "clear", or "problems" naming each status
// byte or error that is set.
Outcome StatusOne(const std::shared_ptr<hart::Link>& link, const Member& member) {
    Outcome outcome = Said(member.name, "", member.link, "unreachable", "");
    try {
        host::OnlineSession session(link, member.target);
        session.host().methods().prompt = [](const std::string&) { return host::PromptAnswer::Continue; };
        session.Connect();
        auto& host = session.host();
        outcome.uniqueId = UniqueIdOf(host::IdentifiedDevice(host));
        const auto tag = host.values().Get("tag");
        if (tag.IsString() && !host::TrimEnd(tag.AsString()).empty()) outcome.name = host::TrimEnd(tag.AsString());
        const auto variables = host::StatusVariables(host);
        const auto read = session.reader().Read(variables);
        std::string problems;
        for (const auto& refusal : read.refusals) problems += (problems.empty() ? "" : "; ") + ("not read: " + refusal);
        for (const auto& item : host::DescribeStatus(host, variables, "en")) {
            if (!item.clear) problems += (problems.empty() ? "" : "; ") + item.label + ": " + item.text;
        }
        outcome.outcome = problems.empty() ? "clear" : "problems";
        outcome.reason = problems;
        outcome.transactions = session.master().statistics().transactions;
    } catch (const host::OtherKindError& error) {
        outcome.outcome = "refused";
        outcome.reason = error.what();
    } catch (const HostError& error) {
        outcome.outcome = "unreachable";
        outcome.reason = error.what();
    } catch (const std::exception& error) {
        outcome.reason = error.what();
    }
    return outcome;
}

std::string DatabaseOf(const Arguments& arguments, const std::string& command) {
    const auto db = arguments.Text("--db");
    if (!db) throw UsageError(command + " needs --db DB (the history of uploads: a SQLite file or a postgresql:// URI)");
    return *db;
}

// Searches the links of --device, runs `job` for every device of this
// description found, and prints one JSON summary: the count of each of
// `kinds` of outcome and every device's. Exit code 0 when every outcome is
// one of `good` and the run was not stopped.
int RunOnFleet(const Arguments& arguments, const std::string& action, const std::vector<std::string>& kinds,
               const std::vector<std::string>& good, Json head,
               const std::function<DeviceJob(const std::atomic<bool>* stop)>& makeJob) {
    std::vector<InventoryLink> links;
    for (const auto& link : arguments.Texts("--device")) links.push_back({"", link});
    if (const auto inventory = arguments.Text("--inventory")) {
        for (auto& entry : ReadInventory(*inventory)) links.push_back(std::move(entry));
    }
    if (links.empty()) {
        throw UsageError("fleet " + action + " needs --device (repeatable) or --inventory FILE: the links to search");
    }
    for (const auto& entry : links) SplitDeviceAddress(entry.link);  // every link well-formed before any is searched
    const int jobs = static_cast<int>(arguments.WholeNumber("--jobs").value_or(4));
    const int perGateway = static_cast<int>(arguments.WholeNumber("--per-gateway").value_or(4));
    std::mutex saying;
    const auto say = [&saying](const std::string& line) {
        std::lock_guard lock(saying);
        std::cerr << "fleet: " << line << std::endl;
    };

    const auto capture = OpenCaptureFile(arguments);
    std::vector<Member> members;
    std::vector<Outcome> outcomes;
    for (auto& found : SearchAll(links, jobs, capture, say)) {
        std::move(found.members.begin(), found.members.end(), std::back_inserter(members));
        std::move(found.outcomes.begin(), found.outcomes.end(), std::back_inserter(outcomes));
    }
    say(std::to_string(members.size()) + " devices of this description");

    InterruptGuard guard;
    const auto started = std::chrono::steady_clock::now();
    auto done = FleetRun(makeJob(guard.stopFlag()), std::move(members), jobs, perGateway, guard.stopFlag(), capture)
                    .Run();
    guard.WorkDone();
    outcomes.insert(outcomes.end(), std::make_move_iterator(done.begin()), std::make_move_iterator(done.end()));

    std::map<std::string, int> counts;
    for (const auto& kind : kinds) counts[kind] = 0;
    bool allGood = !guard.Interrupted();
    Json results = Json::array();
    for (const auto& outcome : outcomes) {
        ++counts[outcome.outcome];
        if (std::find(good.begin(), good.end(), outcome.outcome) == good.end()) allGood = false;
        results.push_back(OutcomeJson(outcome));
    }
    Json summary{{"fleet", action}};
    summary.update(head);
    for (const auto& kind : kinds) summary[kind] = counts[kind];
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    summary["seconds"] = std::round(seconds * 10) / 10;
    summary["devices"] = std::move(results);
    std::cout << host::JsonText(summary, 2) << "\n";
    return allGood ? 0 : 1;
}

int FleetUpload(const Arguments& arguments) {
    const auto history = host::OpenHistory(DatabaseOf(arguments, "fleet upload"));
    HistoryWriter writer{*history, {}};
    UploadPolicy policy;
    policy.changedOnly = arguments.Flag("--changed-only");
    policy.fullEvery = static_cast<int>(arguments.WholeNumber("--full-every").value_or(policy.fullEvery));
    if (arguments.Has("--full-every") && !policy.changedOnly) throw UsageError("--full-every goes with --changed-only");
    // Devices of another kind are listed, not failures: they are not this
    // fleet's.
    return RunOnFleet(arguments, "upload", {"uploaded", "unchanged", "refused", "unreachable"},
                      {"uploaded", "unchanged", "refused"}, Json{{"db", *arguments.Text("--db")}},
                      [&](const std::atomic<bool>* stop) -> DeviceJob {
                          return [&writer, &policy, stop](const std::shared_ptr<hart::Link>& link,
                                                          const Member& member) {
                              return UploadOne(writer, policy, stop, *link, member);
                          };
                      });
}

int FleetStatus(const Arguments& arguments) {
    return RunOnFleet(arguments, "status", {"clear", "problems", "refused", "unreachable"}, {"clear", "refused"},
                      Json::object(), [](const std::atomic<bool>*) -> DeviceJob { return StatusOne; });
}

// The settings that differ between two stored uploads of one device, for
// drift and history.
Json Differences(host::HistoryStore& history, std::int64_t from, std::int64_t to) {
    const auto left = history.Load(from);
    const auto right = history.Load(to);
    host::ReferenceHost host;
    host.RegisterCatalogue();
    for (const auto& [name, value] : left.values) host.values().Set(name, value);
    const auto comparison = app::CompareDataSets(host, &left.values, nullptr, right.values, "en");
    Json differences = Json::array();
    for (const auto& difference : comparison.diff.differences) {
        differences.push_back(Json{{"variable", difference.variable},
                                   {"label", difference.label},
                                   {"from", app::SideText(difference.left)},
                                   {"to", app::SideText(difference.right)}});
    }
    return Json{{"from", from}, {"to", to}, {"compared", comparison.diff.compared}, {"differences", differences}};
}

int FleetDrift(const Arguments& arguments) {
    const auto history = host::OpenHistory(DatabaseOf(arguments, "fleet drift"));
    Json devices = Json::array();
    int drifted = 0;
    for (const auto& latest : history->Latest()) {
        const auto uploads = history->Uploads(latest.uniqueId);
        Json device{{"uniqueId", latest.uniqueId}, {"name", latest.tag}, {"uploads", uploads.size()}};
        if (uploads.size() >= 2) {
            auto changes = Differences(*history, uploads[uploads.size() - 2].id, uploads.back().id);
            if (!changes["differences"].empty()) ++drifted;
            device["since"] = uploads[uploads.size() - 2].time;
            device["changes"] = std::move(changes);
        }
        devices.push_back(std::move(device));
    }
    std::cout << host::JsonText(Json{{"fleet", "drift"}, {"drifted", drifted}, {"devices", devices}}, 2) << "\n";
    return 0;
}

}  // namespace

int RunFleet(const Arguments& arguments) {
    if (arguments.positional.size() != 1) throw UsageError("expected upload, status or drift");
    const std::string& action = arguments.positional.front();
    if (action == "upload") return FleetUpload(arguments);
    if (action == "status") return FleetStatus(arguments);
    if (arguments.Has("--device")) throw UsageError("fleet " + action + " reads the history only; --device is not taken");
    if (action == "drift") return FleetDrift(arguments);
    throw UsageError("unknown fleet action '" + action + "' (upload, status or drift)");
}

int RunHistory(const Arguments& arguments) {
    if (arguments.positional.size() != 1) throw UsageError("expected the device: its unique id or tag");
    const auto history = host::OpenHistory(DatabaseOf(arguments, "history"));
    const auto uploads = history->Uploads(arguments.positional.front());
    if (uploads.empty()) {
        std::cerr << "ddhost history: no upload of " << arguments.positional.front() << " in "
                  << *arguments.Text("--db") << "\n";
        return 1;
    }
    const auto from = arguments.WholeNumber("--from");
    const auto to = arguments.WholeNumber("--to");
    if (from || to) {
        const auto known = [&](std::int64_t id) {
            return std::any_of(uploads.begin(), uploads.end(), [&](const auto& each) { return each.id == id; });
        };
        const std::int64_t left = from.value_or(uploads.size() >= 2 ? uploads[uploads.size() - 2].id : uploads[0].id);
        const std::int64_t right = to.value_or(uploads.back().id);
        for (const auto id : {left, right}) {
            if (!known(id)) throw UsageError("upload " + std::to_string(id) + " is not one of this device's");
        }
        std::cout << host::JsonText(Differences(*history, left, right), 2) << "\n";
        return 0;
    }
    Json list = Json::array();
    for (const auto& upload : uploads) {
        list.push_back(Json{{"upload", upload.id}, {"time", upload.time}, {"link", upload.link}, {"tag", upload.tag}});
    }
    std::cout << host::JsonText(Json{{"history", uploads.front().uniqueId}, {"uploads", list}}, 2) << "\n";
    return 0;
}

}  // namespace dd::ddhost
