#include "tools/ddhost/cli/fleet_run.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>

#include "links/reactor.h"
#include "tools/ddhost/cli/device_link.h"

namespace dd::ddhost::fleet {
namespace {

// Runs a job for every device, `jobs` at once, at most `perGateway` at once
// through one gateway, the devices of one loop one after another. A loop of
// its own has a link of its own; the loops behind one gateway share one
// HART-IP session, with as many requests on the wire at once as devices are
// uploaded through it.
//
// Every worker is a fiber of one reactor on this thread: a device's job runs
// until it waits for the wire, and the thread goes on with another whose
// reply has come. What a worker keeps here is touched by one fiber at a time,
// so it needs no lock; a worker waits for a place behind a gateway on a
// list of fibers, not a condition variable.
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
        for (int i = 0; i < jobs_; ++i) reactor_.Spawn([this] { Work(); });
        reactor_.Run();
        return std::move(outcomes_);
    }

private:
    void Work() {
        for (;;) {
            std::vector<Member>* loop = nullptr;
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
                freed_.Wait();
            }
            const auto& gateway = loop->front().gateway;
            if (!gateway.empty()) ++busy_[gateway];
            UploadLoop(*loop);
            if (!gateway.empty()) --busy_[gateway];
            // One place came free: one waiting worker may take it (this one
            // looks again itself). Waking them all made hundreds of workers
            // queued behind one gateway search the pending loops at every
            // device done. Once nothing is pending, every worker goes.
            if (pending_.empty()) {
                freed_.NotifyAll();
            } else {
                freed_.NotifyOne();
            }
        }
    }

    // How every link of the run is opened: on the run's loop, with so many
    // requests on the wire at once, and the link's own retries.
    LinkTuning OnTheLoop(int requestsInFlight) {
        LinkTuning tuning;
        tuning.requestsInFlight = requestsInFlight;
        tuning.reactor = &reactor_;
        return tuning;
    }

    // The link to a loop: the gateway's shared session, opened by the first
    // of its loops to need it (a failure to open is kept and told to every
    // loop behind it), or a link of the loop's own.
    std::shared_ptr<hart::Link> LinkTo(const Member& member) {
        if (member.gateway.empty()) return OpenDeviceLink(member.link, OnTheLoop(1), capture_);
        auto& slot = gateways_[member.gateway];
        if (!slot) slot = std::make_shared<SharedLink>();
        const auto shared = slot;
        if (!shared->opening) {
            shared->opening = true;
            try {
                shared->link = OpenDeviceLink(member.gateway, OnTheLoop(perGateway_), capture_);
            } catch (const std::exception& error) {
                shared->failure = error.what();
            }
            shared->opened = true;
            shared->ready.NotifyAll();
        }
        while (!shared->opened) shared->ready.Wait();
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
    // Before the links on its loop, which go first.
    links::Reactor reactor_;
    struct SharedLink {
        bool opening = false;  // the first loop behind the gateway opens it
        bool opened = false;
        links::FiberWaitList ready;  // the other loops wait for it here
        std::shared_ptr<hart::Link> link;
        std::string failure;
    };
    std::map<std::string, std::shared_ptr<SharedLink>> gateways_;  // by the gateway's link
    links::FiberWaitList freed_;                                   // workers waiting for a place behind a gateway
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
