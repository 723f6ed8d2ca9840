#include "tools/ddhost/cli/fleet_jobs.h"

#include <algorithm>
#include <chrono>

#include "hart/identity.h"
#include "hart/master.h"
#include "host/core/reference_host.h"
#include "host/jobs/device_connection.h"
#include "host/jobs/device_observation.h"
#include "host/jobs/menu_tree.h"
#include "host/jobs/online_session.h"
#include "host/jobs/transfer.h"
#include "host/jobs/upload.h"
#include "links/reactor.h"
#include "model/host_error.h"
#include "tools/ddhost/app/data_set_compare.h"

namespace dd::ddhost::fleet {
namespace {

// A host of its own for one device, answering a method's questions with
// continue: nobody is there to answer them. Unlike a job of one device it
// keeps a method's messages to itself: many devices' would interleave.
std::unique_ptr<host::ReferenceHost> UnattendedHost(const std::shared_ptr<FleetComputations>& computations) {
    auto host = std::make_unique<host::ReferenceHost>();
    if (computations) {
        host->RegisterCatalogue(computations);
    } else {
        host->RegisterCatalogue();
    }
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

// What a device's identification alone tells, read with a bare master: no
// host made, nothing of the description computed.
struct QuickIdentity {
    std::string uniqueId;
    bool changed = true;  // its configuration changed flag is set
    int transactions = 0;
};

// Command 0 (or 11 for a tag) to the member's device; none when it does not
// answer at once as a device of this description: the upload then finds
// out and says why.
std::optional<QuickIdentity> IdentifyQuickly(hart::Link& link, const host::DeviceTarget& target) {
    hart::Master master(link);
    try {
        const auto identification = host::IdentificationFor(target);
        hart::Frame request;
        request.address = identification.address;
        request.command = identification.command;
        request.data = identification.data;
        const auto reply = master.Transact(request);
        if (!reply || reply->data.size() < 2 || reply->data[0] != 0) return std::nullopt;
        const auto identity = hart::DecodeIdentity(std::span(reply->data).subspan(2));
        if (!host::IsDescribedKind(identity)) return std::nullopt;
        QuickIdentity quick;
        quick.uniqueId = hart::UniqueIdText(identity.LongAddress().unique);
        quick.changed = (reply->data[1] & hart::kConfigurationChangedBit) != 0;
        quick.transactions = master.statistics().transactions;
        return quick;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Runs `work` on the history, one writer at a time, on the history's lane.
template <typename Work>
void WithHistory(HistoryWriter& history, Work work) {
    history.lane.Run([&] {
        std::lock_guard lock(history.mutex);
        work(history.store);
    });
}

// Whether a device whose flag is clear can be taken as unchanged since its
// last stored upload: it has one, and a full upload is not due.
bool UnchangedSinceStored(HistoryWriter& history, const std::string& uniqueId, const UploadPolicy& policy) {
    bool unchanged = false;
    WithHistory(history, [&](host::HistoryStore& store) {
        unchanged = store.LastUpload(uniqueId) && store.ChecksSinceUpload(uniqueId) + 1 < policy.fullEvery;
    });
    return unchanged;
}

// What became of a device whose job threw, from within its catch: a device
// of another kind is refused, one the host could not reach or talk to is
// unreachable, and anything else leaves it unreachable with the reason.
void TellFailure(Outcome& outcome) {
    try {
        throw;
    } catch (const host::OtherKindError& error) {
        outcome.outcome = "refused";
        outcome.reason = error.what();
    } catch (const HostError& error) {
        outcome.outcome = "unreachable";
        outcome.reason = error.what();
    } catch (const std::exception& error) {
        outcome.reason = error.what();
    } catch (...) {
        outcome.reason = "an unknown failure";
    }
}

}  // namespace

std::int64_t HistoryWriter::Record(const std::string& uniqueId, const std::string& tag, const std::string& link,
                                   const host::DataSetFile& dataSet) {
    if (!links::Reactor::Current()) {
        std::int64_t id = 0;
        WithHistory(*this, [&](host::HistoryStore& history) { id = history.Record(uniqueId, tag, link, dataSet); });
        return id;
    }
    Waiting mine{{uniqueId, tag, link, &dataSet}, {}, false};
    queued_.push_back(&mine);
    while (!mine.done) {
        if (writing_) {
            written_.Wait();
            continue;
        }
        // This fiber writes those that came first, its own among them unless
        // more than a write takes came before it.
        writing_ = true;
        const auto count = static_cast<std::ptrdiff_t>(std::min(queued_.size(), kUploadsPerWrite));
        const std::vector<Waiting*> batch(queued_.begin(), queued_.begin() + count);
        queued_.erase(queued_.begin(), queued_.begin() + count);
        std::vector<host::UploadToStore> uploads;
        uploads.reserve(batch.size());
        for (const auto* waiting : batch) uploads.push_back(waiting->upload);
        try {
            std::vector<host::StoreOutcome> outcomes;
            WithHistory(*this, [&](host::HistoryStore& history) { outcomes = history.RecordEach(uploads); });
            if (outcomes.size() != batch.size()) throw host::HistoryError("the history answered for other uploads");
            for (std::size_t i = 0; i < batch.size(); ++i) batch[i]->outcome = std::move(outcomes[i]);
        } catch (const std::exception& error) {
            for (auto* waiting : batch) waiting->outcome = {0, error.what()};
        }
        for (auto* waiting : batch) waiting->done = true;
        writing_ = false;
        written_.NotifyAll();
    }
    if (mine.outcome.id == 0) {
        throw host::HistoryError(mine.outcome.error.empty() ? "the history stored nothing" : mine.outcome.error);
    }
    return mine.outcome.id;
}

Outcome UploadOne(HistoryWriter& history, const UploadPolicy& policy, const std::atomic<bool>* stop,
                  const std::shared_ptr<FleetComputations>& computations, hart::Link& link, const Member& member) {
    Outcome outcome = Said(member.name, "", member.link, "unreachable", "");
    const auto started = std::chrono::steady_clock::now();
    try {
        int checking = 0;  // transactions of the check before a full upload
        if (policy.changedOnly) {
            const auto quick = IdentifyQuickly(link, member.target);
            if (quick && !quick->changed && UnchangedSinceStored(history, quick->uniqueId, policy)) {
                WithHistory(history, [&](host::HistoryStore& store) {
                    store.RecordCheck(quick->uniqueId, member.link, host::UtcNow());
                });
                outcome.uniqueId = quick->uniqueId;
                outcome.outcome = "unchanged";
                outcome.reason = "configuration changed flag clear; checked, not uploaded";
                outcome.transactions = quick->transactions;
                outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
                return outcome;
            }
            if (quick) checking = quick->transactions;
        }
        const auto host = UnattendedHost(computations);
        host::DeviceConnection connection(*host, link, member.target);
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
        WithHistory(history, [&](host::HistoryStore& store) {
            if (const auto before = store.LastUpload(outcome.uniqueId)) previous = store.Load(before->id);
        });
        const bool changed =
            !previous ||
            !app::CompareDataSets(*host, &report.dataSet.values, nullptr, previous->values, "en").diff.differences.empty();
        outcome.upload = history.Record(outcome.uniqueId, outcome.name, member.link, report.dataSet);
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
        outcome.transactions += checking;
    } catch (const host::TransferInterrupted& stop) {
        outcome.reason = std::string("stopped: ") + stop.what();
    } catch (const host::HistoryError& error) {
        outcome.reason = std::string("not stored: ") + error.what();
    } catch (...) {
        TellFailure(outcome);
    }
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return outcome;
}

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
    } catch (...) {
        TellFailure(outcome);
    }
    return outcome;
}

}  // namespace dd::ddhost::fleet
