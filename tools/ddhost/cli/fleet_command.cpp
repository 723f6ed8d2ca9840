// ddhost fleet upload: every transmitter of this description on the links
// given, found as scan finds them (behind gateways too), uploaded at once
// as far as the loops allow, and each upload stored in a history database.
// ddhost fleet drift: what changed on each device between its last two
// stored uploads. ddhost history: one device's stored uploads, and what
// differs between any two of them.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iostream>
#include <iterator>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "host/core/reference_host.h"
#include "host/history/history_store.h"
#include "host/jobs/json_text.h"
#include "tools/ddhost/app/data_set_compare.h"
#include "tools/ddhost/cli/device_link.h"
#include "tools/ddhost/cli/device_target.h"
#include "tools/ddhost/cli/fleet_inventory.h"
#include "tools/ddhost/cli/fleet_jobs.h"
#include "tools/ddhost/cli/fleet_run.h"
#include "tools/ddhost/cli/fleet_search.h"
#include "tools/ddhost/cli/interrupt_guard.h"
#include "tools/ddhost/cli/subcommands.h"

namespace dd::ddhost {
namespace {

using Json = nlohmann::ordered_json;
using fleet::DeviceJob;
using fleet::Outcome;

// Builds one device's entry of the summary. Optional keys are left out rather than written empty,
// so a reader of the JSON must test for linkName, reason, upload, transactions and seconds.
Json OutcomeJson(const Outcome& outcome) {
    Json json{{"name", outcome.name}, {"uniqueId", outcome.uniqueId}, {"link", outcome.link}};
    if (!outcome.linkName.empty()) json["linkName"] = outcome.linkName;
    json["outcome"] = outcome.outcome;
    if (!outcome.reason.empty()) json["reason"] = outcome.reason;
    if (outcome.upload) json["upload"] = *outcome.upload;
    // An outcome with zero transactions gets neither the count nor the time. Seconds are rounded
    // to a tenth: 12.34 becomes 123.4, rounds to 123 and is written as 12.3.
    if (outcome.transactions) {
        json["transactions"] = outcome.transactions;
        json["seconds"] = std::round(outcome.seconds * 10) / 10;
    }
    return json;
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
    // Links from --device come first, with an empty string where an inventory entry may carry its
    // own text; --inventory adds to them and does not replace them.
    std::vector<InventoryLink> links;
    for (const auto& link : arguments.Texts("--device")) links.push_back({"", link});
    if (const auto inventory = arguments.Text("--inventory")) {
        for (auto& entry : ReadInventory(*inventory)) links.push_back(std::move(entry));
    }
    if (links.empty()) {
        throw UsageError("fleet " + action + " needs --device (repeatable) or --inventory FILE: the links to search");
    }
    for (const auto& entry : links) CheckDeviceAddress(entry.link);  // every link well-formed before any is searched
    // The same number of jobs is handed to the search and to the run over the devices; the limit
    // per gateway goes to the run only.
    const int jobs = static_cast<int>(arguments.WholeNumber("--jobs").value_or(4));
    const int perGateway = static_cast<int>(arguments.WholeNumber("--per-gateway").value_or(4));
    std::mutex saying;
    // The lock is held for the whole line, so messages from concurrent callers do not mix on
    // std::cerr.
    const auto say = [&saying](const std::string& line) {
        std::lock_guard lock(saying);
        std::cerr << "fleet: " << line << std::endl;
    };

    // One capture is shared by the search and the run, so both land in the same recording. It is
    // opened after the address check, so a malformed link leaves no capture file behind.
    const auto capture = OpenCaptureFile(arguments);
    std::vector<fleet::Member> members;
    std::vector<Outcome> outcomes;
    // The search yields devices to work on and also finished outcomes. The latter skip the job but
    // still count in the summary and in the exit code.
    for (auto& found : fleet::SearchAll(links, jobs, capture, say)) {
        std::move(found.members.begin(), found.members.end(), std::back_inserter(members));
        std::move(found.outcomes.begin(), found.outcomes.end(), std::back_inserter(outcomes));
    }
    say(std::to_string(members.size()) + " devices of this description");

    // The guard exists only from here on, which is why the caller passes a function that makes the
    // job: the stop flag it needs is not there earlier. The clock also starts here, so the
    // summary's seconds leave out the search.
    InterruptGuard guard;
    const auto started = std::chrono::steady_clock::now();
    auto done = fleet::RunOnDevices(makeJob(guard.stopFlag()), std::move(members), {jobs, perGateway},
                                    guard.stopFlag(), capture);
    guard.WorkDone();
    outcomes.insert(outcomes.end(), std::make_move_iterator(done.begin()), std::make_move_iterator(done.end()));

    std::map<std::string, int> counts;
    // Starting each kind at zero keeps its key in the summary even when no device ended that way.
    for (const auto& kind : kinds) counts[kind] = 0;
    bool allGood = !guard.Interrupted();
    Json results = Json::array();
    for (const auto& outcome : outcomes) {
        ++counts[outcome.outcome];
        // One outcome outside `good` is enough for exit code 1: nine devices uploaded and one
        // unreachable makes an upload run return 1.
        if (std::find(good.begin(), good.end(), outcome.outcome) == good.end()) allGood = false;
        results.push_back(OutcomeJson(outcome));
    }
    Json summary{{"fleet", action}};
    // The JSON keeps insertion order, so the caller's own keys stand right after the action and
    // before the counts.
    summary.update(head);
    for (const auto& kind : kinds) summary[kind] = counts[kind];
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    summary["seconds"] = std::round(seconds * 10) / 10;
    summary["devices"] = std::move(results);
    std::cout << host::JsonText(summary, 2) << "\n";
    return allGood ? 0 : 1;
}

// Opens the database before RunOnFleet searches any link, so a missing --db fails without traffic
// to a device. The writer, policy and computations are shared by the jobs of all devices.
int FleetUpload(const Arguments& arguments) {
    const auto history = host::OpenHistory(DatabaseOf(arguments, "fleet upload"));
    fleet::HistoryWriter writer(*history);
    fleet::UploadPolicy policy;
    policy.changedOnly = arguments.Flag("--changed-only");
    policy.fullEvery = static_cast<int>(arguments.WholeNumber("--full-every").value_or(policy.fullEvery));
    if (arguments.Has("--full-every") && !policy.changedOnly) throw UsageError("--full-every goes with --changed-only");
    const auto computations = std::make_shared<fleet::FleetComputations>();
    // Devices of another kind are listed, not failures: they are not this
    // fleet's.
    return RunOnFleet(arguments, "upload", {"uploaded", "unchanged", "refused", "unreachable"},
                      {"uploaded", "unchanged", "refused"}, Json{{"db", *arguments.Text("--db")}},
                      [&](const std::atomic<bool>* stop) -> DeviceJob {
                          // The shared objects are captured by reference because they live in
                          // FleetUpload until RunOnFleet returns. `stop` must be copied: it is a
                          // parameter of the outer lambda and is gone once that returns the job.
                          return [&writer, &policy, &computations, stop](const std::shared_ptr<hart::Link>& link,
                                                                         const fleet::Member& member) {
                              return fleet::UploadOne(writer, policy, stop, computations, *link, member);
                          };
                      });
}

// The status job takes no stop flag of its own; RunOnDevices still receives it. A device with
// problems makes the exit code 1, while a refused one does not.
int FleetStatus(const Arguments& arguments) {
    return RunOnFleet(arguments, "status", {"clear", "problems", "refused", "unreachable"}, {"clear", "refused"},
                      Json::object(), [](const std::atomic<bool>*) -> DeviceJob { return fleet::StatusOne; });
}

// The settings that differ between two stored uploads of one device, for
// drift and history.
Json Differences(host::HistoryStore& history, std::int64_t from, std::int64_t to) {
    const auto left = history.Load(from);
    const auto right = history.Load(to);
    // A fresh host is filled with the catalogue and then with the left upload's values, so the
    // comparison works from the stored data and needs no device.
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
        // Drift needs two uploads; a device with one is listed without `since` and `changes`. With
        // uploads 4, 7 and 9 the comparison is 7 against 9, and `since` is the time of 7.
        if (uploads.size() >= 2) {
            auto changes = Differences(*history, uploads[uploads.size() - 2].id, uploads.back().id);
            // Only a device with at least one difference counts as drifted. The count is reported
            // in the JSON alone; the exit code stays 0 however many drifted.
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
    // Upload and status have returned by now, so this refusal does not touch the actions that
    // search links.
    if (arguments.Has("--device")) throw UsageError("fleet " + action + " reads the history only; --device is not taken");
    if (action == "drift") return FleetDrift(arguments);
    throw UsageError("unknown fleet action '" + action + "' (upload, status or drift)");
}

int RunHistory(const Arguments& arguments) {
    if (arguments.positional.size() != 1) throw UsageError("expected the device: its unique id or tag");
    const auto history = host::OpenHistory(DatabaseOf(arguments, "history"));
    const auto uploads = history->Uploads(arguments.positional.front());
    // A device without uploads is reported on std::cerr with exit code 1, not as a usage error.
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
        // Either option alone is enough; the other falls back to the last two uploads. With
        // uploads 4, 7 and 9, --from 4 compares 4 with 9, and --to 9 compares 7 with 9. A device
        // with a single upload has it on both sides by default.
        const std::int64_t left = from.value_or(uploads.size() >= 2 ? uploads[uploads.size() - 2].id : uploads[0].id);
        const std::int64_t right = to.value_or(uploads.back().id);
        for (const auto id : {left, right}) {
            // Differences loads uploads by number without asking whose they are, so this check is
            // what keeps another device's upload out of the comparison.
            if (!known(id)) throw UsageError("upload " + std::to_string(id) + " is not one of this device's");
        }
        std::cout << host::JsonText(Differences(*history, left, right), 2) << "\n";
        return 0;
    }
    Json list = Json::array();
    for (const auto& upload : uploads) {
        list.push_back(Json{{"upload", upload.id}, {"time", upload.time}, {"link", upload.link}, {"tag", upload.tag}});
    }
    // The unique id is taken from the stored upload because the argument may have been a tag.
    std::cout << host::JsonText(Json{{"history", uploads.front().uniqueId}, {"uploads", list}}, 2) << "\n";
    return 0;
}

}  // namespace dd::ddhost
