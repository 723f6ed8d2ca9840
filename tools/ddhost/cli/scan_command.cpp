// ddhost scan: which devices answer at the polling addresses of a link.

#include <iostream>
#include <nlohmann/json.hpp>

#include "host/core/description_names.h"
#include "host/core/hart_master.h"
#include "host/core/reference_host.h"
#include "host/jobs/data_set_file.h"
#include "host/jobs/json_text.h"
#include "tools/ddhost/cli/device_link.h"
#include "tools/ddhost/cli/subcommands.h"

namespace dd::ddhost {
namespace {

constexpr int kHighestPollingAddress = 15;
constexpr std::int32_t kReadTagDescriptorDate = 13;

std::string Trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

}  // namespace

int RunScan(const Arguments& arguments) {
    if (!arguments.positional.empty()) throw UsageError("unexpected '" + arguments.positional.front() + "'");
    if (!arguments.assignments.empty()) throw UsageError("scan takes no --set");
    const auto link = OpenLink(arguments, "scan");

    host::ReferenceHost host;
    host.RegisterCatalogue();
    host::HartMaster master(host, *link);
    const auto described = host::DescribedDevice();
    nlohmann::ordered_json found = nlohmann::ordered_json::array();
    for (int address = 0; address <= kHighestPollingAddress; ++address) {
        const auto identification = master.Connect(static_cast<std::uint8_t>(address));
        if (!identification.answered || identification.communicationError) continue;
        nlohmann::ordered_json device{{"address", address}};
        if (identification.responseCode != 0) {
            device["responseCode"] = identification.responseCode;
            found.push_back(device);
            continue;
        }
        const auto manufacturer = host.values().Get(host::names::kManufacturer).ToInteger();
        const auto deviceType = host.values().Get(host::names::kDeviceType).ToInteger();
        device["manufacturer"] = manufacturer;
        device["deviceType"] = deviceType;
        device["deviceId"] = host.values().Get(host::names::kDeviceId).ToInteger();
        const auto tag = master.Send(kReadTagDescriptorDate);
        if (tag.answered && !tag.communicationError && tag.responseCode == 0) {
            const auto value = host.values().Get(host::names::kTag);
            if (value.IsString()) device["tag"] = Trimmed(value.AsString());
        }
        const bool ours = manufacturer == described.manufacturer && deviceType == described.deviceType;
        device["described"] = ours;
        if (!ours) device["note"] = "not a " + described.deviceName + "; the jobs of this host refuse it";
        found.push_back(device);
    }
    std::cout << host::JsonText(nlohmann::ordered_json{{"scan", found}}, 2) << "\n";
    return 0;
}

}  // namespace dd::ddhost
