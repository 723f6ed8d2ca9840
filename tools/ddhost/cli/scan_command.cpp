// ddhost scan: which devices answer at the polling addresses of a link,
// whatever their kind and HART revision. Each is named from its command 0
// reply as any HART 5, 6 or 7 device gives it, with its tag (command 13) and
// from HART 6 on its long tag (command 20); nothing of this description is
// sent to a device that is not of it.

#include <unistd.h>

#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>

#include "hart/master.h"
#include "host/jobs/data_set_file.h"
#include "host/jobs/device_discovery.h"
#include "host/jobs/json_text.h"
#include "tools/ddhost/cli/device_link.h"
#include "tools/ddhost/cli/device_target.h"
#include "tools/ddhost/cli/subcommands.h"

namespace dd::ddhost {
namespace {

using Json = nlohmann::ordered_json;

// A device found as scan lists it.
Json DeviceJson(const host::DiscoveredDevice& found, const host::DeviceIdentity& described) {
    // The type keeps keys in the order they are added, so the order of these statements is the
    // order in the output. What was not found out is left out rather than written as null.
    Json device;
    if (found.pollingAddress) device["address"] = *found.pollingAddress;
    if (found.index) device["index"] = *found.index;
    if (found.route) {
        device["ioCard"] = found.route->ioCard;
        device["channel"] = found.route->channel;
    }
    if (found.error) device["error"] = *found.error;
    if (found.responseCode) device["responseCode"] = *found.responseCode;
    // The rest reads the identity, so an entry with just an error or a response code has to end
    // here.
    if (!found.identity) return device;
    const auto& identity = *found.identity;
    device["hartRevision"] = identity.protocolRevision;
    device["manufacturer"] = identity.manufacturer;
    device["deviceType"] = identity.DeviceType();
    device["deviceId"] = identity.deviceId;
    device["uniqueId"] = identity.UniqueId();
    if (found.tag) device["tag"] = *found.tag;
    if (found.longTag) device["longTag"] = *found.longTag;
    device["described"] = found.described;
    if (!found.described) device["note"] = "not a " + described.deviceName + "; the jobs of this host refuse it";
    // An I/O system lists what is behind it through this same function, so a system behind another
    // would nest in the same way. One with nothing behind it still shows an empty list.
    if (found.ioSystem) {
        Json behind = Json::array();
        for (const auto& each : found.behind) behind.push_back(DeviceJson(each, described));
        device["ioSystem"] = Json{{"ioCards", found.ioSystem->ioCards},
                                 {"channelsPerCard", found.ioSystem->channelsPerCard},
                                 {"subDevices", std::move(behind)}};
    }
    return device;
}

// What a device found is, in words.
std::string DeviceText(const host::DiscoveredDevice& device) {
    // Goes from the most telling to the least: the identity, then the response code, then the
    // error, and plain words when none of them is there.
    if (device.identity) {
        const auto& identity = *device.identity;
        std::string line = "HART " + std::to_string(identity.protocolRevision) + ", manufacturer " +
                           std::to_string(identity.manufacturer) + ", device type " +
                           std::to_string(identity.DeviceType()) + ", unique id " + identity.UniqueId();
        if (device.tag) line += ", tag \"" + *device.tag + "\"";
        if (device.longTag) line += ", long tag \"" + *device.longTag + "\"";
        return line;
    }
    if (device.responseCode) return "response code " + std::to_string(*device.responseCode);
    return device.error.value_or("an answer");
}

// One line on standard error for a device found: at a polling address, or
// behind an I/O system.
std::string FoundLine(const host::DiscoveredDevice& device) {
    // A polling address marks a device reached directly. Without one it is taken as behind an I/O
    // system and named by its index, or 0 if it has none.
    if (device.pollingAddress) {
        return "scan: at polling address " + std::to_string(*device.pollingAddress) + ": " + DeviceText(device);
    }
    std::string where = "scan:   behind it, device " + std::to_string(device.index.value_or(0));
    if (device.route) {
        where += " on I/O card " + std::to_string(device.route->ioCard) + ", channel " +
                 std::to_string(device.route->channel);
    }
    return where + ": " + DeviceText(device);
}

}  // namespace

int RunScan(const Arguments& arguments) {
    if (!arguments.positional.empty()) throw UsageError("unexpected '" + arguments.positional.front() + "'");
    if (!arguments.assignments.empty()) throw UsageError("scan takes no --set");
    // Asked before the link is opened: an address that picks out one device contradicts a scan of
    // them all.
    if (const auto device = arguments.Text("--device"); device && SplitDeviceAddress(*device).picked) {
        throw UsageError("scan asks every polling address: --device takes no address=, id= or tag= here");
    }
    const auto retries = static_cast<int>(arguments.WholeNumber("--retries").value_or(0));
    const auto link = OpenLink(arguments, "scan", LinkTuning{.retries = retries});
    // The master works on the link, which is declared first and so outlives it.
    hart::Master master(*link);
    const auto described = host::DescribedDevice();
    // Progress is meant for a person watching. With standard error sent to a file, just the lines
    // of found devices and a message about a stop are written.
    const bool terminal = isatty(STDERR_FILENO) == 1;
    const auto clearLine = [&] {
        // Returns to the start of the line, overwrites it with 60 blanks and returns again. The
        // longest address line, "scan: polling address 63 of 63, 63 found " with its 41
        // characters, fits; a longer progress text would need more blanks.
        if (terminal) std::cerr << "\r" << std::string(60, ' ') << "\r" << std::flush;
    };

    std::size_t found = 0;
    host::DiscoveryEvents events;
    events.reaching = [&](int address) {
        if (terminal) {
            std::cerr << "\rscan: polling address " << address << " of 63, " << found << " found " << std::flush;
        }
    };
    events.reachingBehind = [&](int index, int count) {
        if (terminal) std::cerr << "\rscan: device " << index << " of " << count << " behind the I/O system " << std::flush;
    };
    // One handler serves both events, so the count in the progress line includes devices behind an
    // I/O system. The progress line is cleared first, or its tail would remain beside a shorter
    // text.
    events.found = events.foundBehind = [&](const host::DiscoveredDevice& device) {
        ++found;
        clearLine();
        std::cerr << FoundLine(device) << "\n";
    };
    const auto discovery = host::DiscoverDevices(master, events);
    // Removes the last progress line, which no found device may have cleared.
    clearLine();

    // Built once the search is over and sent to standard output, apart from the progress, so a
    // program can read it as one document.
    Json list = Json::array();
    for (const auto& device : discovery.devices) list.push_back(DeviceJson(device, described));
    Json result{{"scan", std::move(list)}};
    // A search that stopped early still lists what it had found, with the reason beside it and
    // exit code 1. Finding nothing is no failure: the list is empty and the code 0.
    if (discovery.stopped) {
        result["stopped"] = *discovery.stopped;
        std::cerr << "ddhost scan: " << *discovery.stopped << "\n";
    }
    std::cout << host::JsonText(result, 2) << "\n";
    return discovery.stopped ? 1 : 0;
}

}  // namespace dd::ddhost
