/*
 * Turns the description's arrays into maps from variable name to element index.
 * DeviceAddresses::Of fills the three maps at one moment, and TableIndex then searches them
 * without asking the host again.
 */
#include "host/jobs/device_addressing.h"

#include "host/core/reference_host.h"

namespace dd::host {

std::map<std::string, std::int32_t> ElementIndices(ReferenceHost& host, const std::string& array) {
    std::map<std::string, std::int32_t> indices;
    const auto computed = host.ComputeArray(array);
    if (!computed->elements) return indices;
    for (const auto& element : static_cast<const HostArrayElementList&>(*computed->elements).elements) {
        const auto& e = static_cast<const HostArrayElement&>(*element);
        // Elements without a reference are left out; for a variable referenced twice, emplace
        // keeps the first index.
        if (e.reference) indices.emplace(e.reference->Name(), e.index);
    }
    return indices;
}

DeviceAddresses DeviceAddresses::Of(ReferenceHost& host) {
    return {ElementIndices(host, names::kParameterArray), ElementIndices(host, names::kTableLevelArray),
            ElementIndices(host, names::kTableVolumeArray)};
}

// A parameter yields nullopt, since that map is not searched.
std::optional<std::int32_t> DeviceAddresses::TableIndex(const std::string& variable) const {
    if (const auto it = levels.find(variable); it != levels.end()) return it->second;
    if (const auto it = volumes.find(variable); it != volumes.end()) return it->second;
    return std::nullopt;
}

}  // namespace dd::host
