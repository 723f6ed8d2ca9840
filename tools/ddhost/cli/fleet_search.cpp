/*
 * Turns inventory links into the members a fleet run can work on and into outcomes for what it
 * cannot. SearchAll spreads the links over threads, and each thread calls Search, which lets
 * SearchLink fill one Found and then stamps the inventory's name on it. A link that picks a device
 * becomes a member without being opened. Threads share only the counter of the next link; each
 * writes to the slots of its own link, so results keep the order of the input.
 */
#include "tools/ddhost/cli/fleet_search.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

#include "hart/master.h"
#include "host/jobs/data_set_file.h"
#include "host/jobs/device_discovery.h"
#include "tools/ddhost/cli/device_link.h"
#include "tools/ddhost/cli/device_target.h"

namespace dd::ddhost::fleet {
namespace {

// An empty tag counts as a missing one, so a device with an empty tag and the long tag "TANK-7" is
// called "TANK-7". The "?" remains for a device that gave no identity either.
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
    // Callers pass empty vectors: the count said at the end takes every member in them as found on
    // this link.
    const auto split = SplitDeviceAddress(link);
    if (split.picked) {
        // One device named outright: nothing to search. Its loop is the
        // link's (and channel's) whatever device of it is picked.
        const std::string loop = split.link + (split.route ? ", " + split.route->Text() : "");
        // No request is sent here, so the member is named by the link as given. The empty first
        // field is filled in by Search.
        members.push_back({"", link, loop, "", split.target, link});
        return;
    }
    host::Discovery discovery;
    try {
        // The link and its master last only until the end of this block, so the link is released
        // before the results are sorted. Without retries, a request nobody answers costs one wait.
        const auto opened = OpenDeviceLink(link, LinkTuning{.retries = 0}, capture);
        hart::Master master(*opened);
        discovery = host::DiscoverDevices(master);
    } catch (const hart::LinkError& error) {
        // Only a link error becomes an outcome; any other exception travels on to SearchAll, which
        // keeps it for its caller.
        outcomes.push_back(Said(link, "", link, "unreachable", error.what()));
        say(link + ": unreachable: " + error.what());
        return;
    }
    const auto take = [&](const host::DiscoveredDevice& device, const std::string& loop, const std::string& gateway) {
        if (!device.identity) {
            // Without an error text the reason is the response code, for example "response code
            // 5", or 0 if there is none.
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
        // From here on the device is addressed by its unique id, not by where the search met it.
        target.uniqueId = device.identity->LongAddress().unique;
        members.push_back({"", link, loop, gateway, target, NameOf(device)});
    };
    for (const auto& device : discovery.devices) {
        if (device.ioSystem) {
            for (const auto& behind : device.behind) {
                const std::string channel = behind.route ? ", " + behind.route->Text()
                                                         : ", device " + std::to_string(behind.index.value_or(0));
                // Each channel counts as a loop of its own, while the gateway field stays the bare
                // link. Index 2 without a route on link L gives loop "L, device 2" and gateway
                // "L".
                take(behind, link + channel, link);
            }
            continue;  // the gateway itself is no transmitter, nor a device refused
        }
        // Devices found directly on a link share it as their loop, so they are worked on one after
        // another.
        take(device, link, "");
    }
    // Devices found before the search stopped stay in the result beside this outcome.
    if (discovery.stopped) outcomes.push_back(Said(link, "", link, "unreachable", *discovery.stopped));
    // A gateway counts once among those that answered, but its devices count singly as members:
    // one gateway with three matching devices gives "1 answered, 3 of this description".
    say(link + ": " + std::to_string(discovery.devices.size()) + " answered, " + std::to_string(members.size()) +
        " of this description");
}

Found Search(const InventoryLink& entry, const std::shared_ptr<links::PcapCapture>& capture,
             const std::function<void(const std::string&)>& say) {
    Found found;
    SearchLink(entry.link, capture, found.members, found.outcomes, say);
    for (auto& member : found.members) member.linkName = entry.name;
    for (auto& outcome : found.outcomes) outcome.linkName = entry.name;
    return found;
}

}  // namespace

std::vector<Found> SearchAll(const std::vector<InventoryLink>& links, int jobs,
                             const std::shared_ptr<links::PcapCapture>& capture,
                             const std::function<void(const std::string&)>& say) {
    std::vector<Found> found(links.size());
    // What a search throws goes to the caller once every search has ended,
    // never out of a thread.
    std::vector<std::exception_ptr> failed(links.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        // Each thread takes the next free index until none is left, so a slow link holds up only
        // its own thread. `say` is called from these threads and must cope with calls at the same
        // time.
        for (std::size_t at = next++; at < links.size(); at = next++) {
            try {
                found[at] = Search(links[at], capture, say);
            } catch (...) {
                failed[at] = std::current_exception();
            }
        }
    };
    std::vector<std::thread> workers;
    // The calling thread works too, so one thread fewer is started: 4 jobs for 2 links start one.
    // With one job or no links none is started.
    for (int i = 1; i < std::min<int>(jobs, static_cast<int>(links.size())); ++i) workers.emplace_back(work);
    work();
    for (auto& worker : workers) worker.join();
    // If several searches failed, the failure of the earliest link in the list is thrown, and the
    // results of the others are not returned.
    for (const auto& failure : failed) {
        if (failure) std::rethrow_exception(failure);
    }
    return found;
}

}  // namespace dd::ddhost::fleet
