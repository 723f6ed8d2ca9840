#include "tools/ddhost/cli/fleet_run.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <iostream>
#include <map>
#include <mutex>
#include <thread>

#include "tools/ddhost/cli/device_link.h"

namespace dd::ddhost::fleet {
namespace {

// Runs a job for every device on `jobs` threads, at most `perGateway` at
// once through one gateway, the devices of one loop one after another. A
// loop of its own has a link of its own; the loops behind one gateway share
// one HART-IP session, with as many requests on the wire at once as devices
// are uploaded through it.
class FleetRun {
public:
    FleetRun(DeviceJob job, std::vector<Member> members, FleetLimits limits, const std::atomic<bool>* stop,
             std::shared_ptr<links::PcapCapture> capture)
        : job_(std::move(job)),
          jobs_(limits.jobs),
          perGateway_(limits.perGateway),
          stop_(stop),
          capture_(std::move(capture)) {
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
            bool nothingLeft = false;
            {
                std::lock_guard lock(mutex_);
                const auto& gateway = loop->front().gateway;
                if (!gateway.empty()) --busy_[gateway];
                nothingLeft = pending_.empty();
            }
            // One place came free: one waiting worker may take it (this one
            // looks again itself). Waking them all made hundreds of workers
            // queued behind one gateway search the pending loops at every
            // device done. Once nothing is pending, every worker goes.
            if (nothingLeft) {
                freed_.notify_all();
            } else {
                freed_.notify_one();
            }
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
            if (link && !(stop_ && stop_->load())) {
                try {
                    outcome = job_(link, member);
                } catch (const std::exception& error) {
                    // A job says what became of its device; should one throw
                    // all the same, the device is told, not the thread ended.
                    outcome.reason = error.what();
                }
            }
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

}  // namespace

Outcome Said(std::string name, std::string uniqueId, std::string link, std::string outcome, std::string reason) {
    Outcome said;
    said.name = std::move(name);
    said.uniqueId = std::move(uniqueId);
    said.link = std::move(link);
    said.outcome = std::move(outcome);
    said.reason = std::move(reason);
    return said;
}

std::vector<Outcome> RunOnDevices(DeviceJob job, std::vector<Member> members, FleetLimits limits,
                                  const std::atomic<bool>* stop, std::shared_ptr<links::PcapCapture> capture) {
    return FleetRun(std::move(job), std::move(members), limits, stop, std::move(capture)).Run();
}

}  // namespace dd::ddhost::fleet
