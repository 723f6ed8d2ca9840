#pragma once

// A fleet run's devices and what became of them, and the scheduler that
// runs one job for every device: at most so many at once, at most so many
// through one gateway, the devices of one HART loop one after another.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hart/link.h"
#include "host/jobs/device_connection.h"

namespace dd::links {
class PcapCapture;
}

namespace dd::ddhost::fleet {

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

// An outcome of a device or link, with what it is called and why.
Outcome Said(std::string name, std::string uniqueId, std::string link, std::string outcome, std::string reason);

// What is done with one device over the link to its loop.
using DeviceJob = std::function<Outcome(const std::shared_ptr<hart::Link>& link, const Member& member)>;

struct FleetLimits {
    int jobs = 4;        // devices at once
    int perGateway = 4;  // devices at once through one gateway
};

// Runs `job` for every member, `limits.jobs` at once as fibers of one
// thread (a job that blocks holds up every other: what blocks goes off the
// loop, links::OffTheLoop), at most `limits.perGateway` at once through one
// gateway, the devices of one loop one after another. A loop of its own has a link of its own; the loops
// behind one gateway share one HART-IP session, with as many requests on
// the wire at once as devices are uploaded through it. Each device is said
// on standard error as it is done; `stop` ends the run at the next device.
std::vector<Outcome> RunOnDevices(DeviceJob job, std::vector<Member> members, FleetLimits limits,
                                  const std::atomic<bool>* stop, std::shared_ptr<links::PcapCapture> capture);

}  // namespace dd::ddhost::fleet
