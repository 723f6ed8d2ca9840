/*
 * Decides whether an upload may replace the file at a path by reading what is there and comparing
 * the device identity it holds with that of the device now connected. The answer is a sentence to
 * show the user, or none when the file may be replaced. Nothing is written here, so the caller
 * must ask before it writes.
 */
#include "tools/ddhost/app/upload_target.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace dd::ddhost::app {
namespace {

// The id is padded to at least six hex digits: 661443 becomes 0x0A17C3. The buffer takes 15
// characters and the closing zero, and snprintf cuts a longer text instead of running past the
// end.
std::string DeviceText(const host::DeviceIdentity& device) {
    char id[16];
    std::snprintf(id, sizeof id, "0x%06llX", static_cast<unsigned long long>(device.deviceId));
    return "device " + std::string(id) + " (manufacturer " + std::to_string(device.manufacturer) + ", device type " +
           std::to_string(device.deviceType) + ")";
}

}  // namespace

std::optional<std::string> DefaultFileProblem(const std::string& path, const host::DeviceIdentity& device) {
    std::error_code error;
    // The overload with an error code does not throw, but it returns false on failure too. The
    // path counts as free only when the check itself succeeded; after an error the read below is
    // tried, so a file that could not be looked at is not taken for a missing one.
    if (!std::filesystem::exists(path, error) && !error) return std::nullopt;
    host::DataSetFile earlier;
    try {
        earlier = host::ReadDataSetFile(path);
    } catch (const std::exception& problem) {
        // A file that cannot be read as a data set is kept as well: it may be something else of
        // the user's under the same name.
        return path + " is there and is no data set file this host reads (" + problem.what() + ")";
    }
    const auto& held = earlier.device;
    // All three must agree, because a HART device id is unique only within one manufacturer and
    // device type. Tag and time play no part, so a renamed device still replaces its own earlier
    // upload.
    if (held.manufacturer == device.manufacturer && held.deviceType == device.deviceType &&
        held.deviceId == device.deviceId) {
        return std::nullopt;
    }
    // Both identities are spelled out in the same form, so that the user can see which of the
    // three numbers differs.
    return path + " holds the data set of another device, " + DeviceText(held) + "; this one is " +
           DeviceText(device);
}

}  // namespace dd::ddhost::app
