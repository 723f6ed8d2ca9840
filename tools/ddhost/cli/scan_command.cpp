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

#include "hart/hart_error.h"
#include "hart/identity.h"
#include "hart/io_system.h"
#include "hart/master.h"
#include "host/jobs/data_set_file.h"
#include "host/jobs/device_connection.h"
#include "host/jobs/json_text.h"
#include "tools/ddhost/cli/device_link.h"
#include "tools/ddhost/cli/device_target.h"
#include "tools/ddhost/cli/subcommands.h"

namespace dd::ddhost {
namespace {

using Json = nlohmann::ordered_json;

constexpr int kLastHart5Address = 15;
constexpr int kLastAddress = 63;
// A universal command's reply data, none unless the device answers it with
// success in a frame that reads.
std::optional<std::vector<std::uint8_t>> Ask(hart::Master& master, const hart::Address& address,
                                             std::uint8_t command, std::vector<std::uint8_t> data = {}) {
    try {
        return master.Ask(address, command, std::move(data));
    } catch (const hart::HartError&) {
        return std::nullopt;
    }
}

// What answers command 0 at one polling address; none when nothing does.
// A LinkError when the link itself fails.
// What a device found is, in words.
std::string DeviceText(const Json& device) {
    std::string line;
    if (device.contains("hartRevision")) {
        line += "HART " + std::to_string(device["hartRevision"].get<int>()) + ", manufacturer " +
                std::to_string(device["manufacturer"].get<int>()) + ", device type " +
                std::to_string(device["deviceType"].get<int>()) + ", unique id " +
                device["uniqueId"].get<std::string>();
        if (device.contains("tag")) line += ", tag \"" + device["tag"].get<std::string>() + "\"";
        if (device.contains("longTag")) line += ", long tag \"" + device["longTag"].get<std::string>() + "\"";
    } else if (device.contains("responseCode")) {
        line += "response code " + std::to_string(device["responseCode"].get<int>());
    } else {
        line += device.value("error", std::string("an answer"));
    }
    return line;
}

// One line on standard error for a device found at a polling address.
std::string FoundLine(const Json& device) {
    return "scan: at polling address " + std::to_string(device["address"].get<int>()) + ": " + DeviceText(device);
}

// One line on standard error for a device behind an I/O system.
std::string SubDeviceLine(const Json& device) {
    std::string where = "scan:   behind it, device " + std::to_string(device["index"].get<int>());
    if (device.contains("ioCard")) {
        where += " on I/O card " + std::to_string(device["ioCard"].get<int>()) + ", channel " +
                 std::to_string(device["channel"].get<int>());
    }
    return where + ": " + DeviceText(device);
}

// The identity fields scan lists of any device, found at an address or
// behind an I/O system.
void PutIdentity(Json& device, const hart::Identity& identity) {
    device["hartRevision"] = identity.protocolRevision;
    device["manufacturer"] = identity.manufacturer;
    device["deviceType"] = identity.DeviceType();
    device["deviceId"] = identity.deviceId;
    device["uniqueId"] = identity.UniqueId();
}

void PutKind(Json& device, const hart::Identity& identity, const host::DeviceIdentity& described) {
    const bool ours = host::IsDescribedKind(identity);
    device["described"] = ours;
    if (!ours) device["note"] = "not a " + described.deviceName + "; the jobs of this host refuse it";
}

// The devices behind an I/O system (a gateway or multiplexer) as it lists
// them (command 84), or none when the device at `at` is no I/O system (it
// does not answer command 74). Each is reached later by its unique id.
std::optional<Json> SubDevices(hart::Master& master, const hart::Address& at, const host::DeviceIdentity& described,
                               bool terminal) {
    const auto data = Ask(master, at, hart::kReadIoSystemCapabilities);
    if (!data) return std::nullopt;
    hart::IoSystemCapabilities capabilities;
    try {
        capabilities = hart::DecodeIoSystemCapabilities(*data);
    } catch (const hart::HartError&) {
        return std::nullopt;
    }
    Json found = Json::array();
    const int count = capabilities.SubDevices();
    for (int index = 1; index <= count; ++index) {
        if (terminal) std::cerr << "\rscan: device " << index << " of " << count << " behind the I/O system " << std::flush;
        Json device{{"index", index}};
        const auto summary = Ask(master, at, hart::kReadSubDeviceIdentitySummary,
                                 hart::EncodeSubDeviceIndex(static_cast<std::uint16_t>(index)));
        if (!summary) {
            device["error"] = "no identity summary (command 84)";
        } else {
            try {
                const auto read = hart::DecodeSubDeviceSummary(*summary);
                device["ioCard"] = read.route.ioCard;
                device["channel"] = read.route.channel;
                PutIdentity(device, read.identity);
                if (!read.longTag.empty()) device["longTag"] = read.longTag;
                PutKind(device, read.identity, described);
            } catch (const hart::HartError& error) {
                device["error"] = std::string("a broken identity summary: ") + error.what();
            }
        }
        if (terminal) std::cerr << "\r" << std::string(60, ' ') << "\r";
        std::cerr << SubDeviceLine(device) << "\n";
        found.push_back(std::move(device));
    }
    return Json{{"ioCards", capabilities.ioCards},
                {"channelsPerCard", capabilities.channelsPerCard},
                {"subDevices", std::move(found)}};
}

struct Found {
    Json device;
    std::optional<hart::Identity> identity;  // none when its reply held none
};

std::optional<Found> Identify(hart::Master& master, int address, const host::DeviceIdentity& described) {
    hart::Frame request;
    request.address = hart::Address::Short(static_cast<std::uint8_t>(address));
    request.command = hart::kReadUniqueIdentifier;
    Json device{{"address", address}};
    std::optional<hart::Frame> reply;
    try {
        reply = master.Transact(request);
    } catch (const hart::HartError& error) {
        device["error"] = std::string("a broken reply: ") + error.what();
        return Found{std::move(device), std::nullopt};
    }
    if (!reply || (reply->data[0] & hart::kCommunicationErrorBit)) return std::nullopt;
    if (reply->data[0] != 0) {
        device["responseCode"] = reply->data[0];
        return Found{std::move(device), std::nullopt};
    }
    hart::Identity identity;
    try {
        identity = hart::DecodeIdentity(std::span(reply->data).subspan(2));
    } catch (const hart::HartError& error) {
        device["error"] = std::string("no identity in the reply to command 0: ") + error.what();
        return Found{std::move(device), std::nullopt};
    }
    PutIdentity(device, identity);
    const auto at = identity.LongAddress();
    try {
        if (const auto data = Ask(master, at, hart::kReadTagDescriptorDate)) device["tag"] = hart::DecodeTag(*data);
        if (identity.protocolRevision >= 6) {
            if (const auto data = Ask(master, at, hart::kReadLongTag)) device["longTag"] = hart::DecodeLongTag(*data);
        }
    } catch (const hart::HartError&) {
        // A tag too short to read is left out; the identity stands.
    }
    PutKind(device, identity, described);
    return Found{std::move(device), identity};
}

}  // namespace

int RunScan(const Arguments& arguments) {
    if (!arguments.positional.empty()) throw UsageError("unexpected '" + arguments.positional.front() + "'");
    if (!arguments.assignments.empty()) throw UsageError("scan takes no --set");
    if (const auto device = arguments.Text("--device"); device && SplitDeviceAddress(*device).picked) {
        throw UsageError("scan asks every polling address: --device takes no address=, id= or tag= here");
    }
    const auto retries = static_cast<int>(arguments.WholeNumber("--retries").value_or(0));
    const auto link = OpenLink(arguments, "scan", LinkTuning{.retries = retries});
    hart::Master master(*link);
    const auto described = host::DescribedDevice();
    const bool terminal = isatty(STDERR_FILENO) == 1;

    Json found = Json::array();
    bool onlyHart5 = true;
    // When the link itself fails partway (a gateway that stops answering),
    // what was found is still listed, with where and why the scan stopped.
    std::optional<std::string> stopped;
    for (int address = 0; address <= kLastAddress && !stopped; ++address) {
        // A HART 5 device answers only at 0 to 15: a loop whose devices
        // there are all HART 5 has none beyond.
        if (address == kLastHart5Address + 1 && !found.empty() && onlyHart5) break;
        if (terminal) {
            std::cerr << "\rscan: polling address " << address << " of " << kLastAddress << ", " << found.size()
                      << " found " << std::flush;
        }
        std::optional<Found> answered;
        try {
            answered = Identify(master, address, described);
        } catch (const hart::LinkError& error) {
            if (found.empty()) throw;  // nothing to keep: the link's own error says it all
            stopped = "stopped at polling address " + std::to_string(address) + ": " + error.what();
            continue;
        }
        if (!answered) continue;
        Json& device = answered->device;
        if (device.value("hartRevision", 5) > 5) onlyHart5 = false;
        if (terminal) std::cerr << "\r" << std::string(60, ' ') << "\r";
        std::cerr << FoundLine(device) << "\n";
        // I/O systems answer command 74 from HART 6 on.
        if (answered->identity && answered->identity->protocolRevision >= 6) {
            try {
                if (auto behind = SubDevices(master, answered->identity->LongAddress(), described, terminal)) {
                    device["ioSystem"] = std::move(*behind);
                }
            } catch (const hart::LinkError& error) {
                stopped = "stopped behind the I/O system at polling address " + std::to_string(address) + ": " +
                          error.what();
            }
        }
        found.push_back(std::move(device));
    }
    if (terminal) std::cerr << "\r" << std::string(60, ' ') << "\r" << std::flush;
    Json result{{"scan", found}};
    if (stopped) {
        result["stopped"] = *stopped;
        std::cerr << "ddhost scan: " << *stopped << "\n";
    }
    std::cout << host::JsonText(result, 2) << "\n";
    return stopped ? 1 : 0;
}

}  // namespace dd::ddhost
