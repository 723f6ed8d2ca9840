/*
 * Keeps simulated device memory as a JSON object with a format mark, a version and the values by
 * name. Saving and loading share the two constants, and loading checks this frame before it
 * changes the memory. Failures to write, parse or convert leave here as HostError.
 */
#include "tools/ddhost/device_state_file.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "frame/host/host_error.h"
#include "frame/host/output_file.h"
#include "host/data_set_file.h"
#include "host/input_file.h"
#include "host/json_text.h"

namespace dd::ddhost {
namespace {

using Json = nlohmann::ordered_json;
constexpr const char* kFormat = "ddhost simulated device state";
// Compared for equality on loading, so raising it makes files with the old number unreadable.
constexpr int kVersion = 1;

}  // namespace

void SaveDeviceState(const std::string& path, const device::DeviceMemory& memory) {
    Json values = Json::object();
    for (const auto& [name, value] : memory.values().values()) values[name] = host::ValueToJson(value);
    const std::string text =
        host::JsonText(Json{{"format", kFormat}, {"version", kVersion}, {"values", values}}, 1) + "\n";
    // Write reports failure by returning a text, which would go unnoticed if it were not turned
    // into an exception here.
    if (const auto problem = OutputFile(path).Write(text)) throw HostError("cannot keep the device state: " + *problem);
}

bool LoadDeviceState(const std::string& path, device::DeviceMemory& memory) {
    std::error_code missing;
    if (!std::filesystem::exists(path, missing)) return false;
    nlohmann::json json;
    try {
        json = host::ParseJsonInput(host::ReadInputFile(path));
    } catch (const host::InputFileError& error) {
        throw HostError(path + ": " + error.what());
    }
    // Gives null for an absent key and for a top level that is not an object, so the check below
    // can test each pointer before using it.
    const auto field = [&](const char* key) { return json.is_object() && json.contains(key) ? &json[key] : nullptr; };
    const auto* format = field("format");
    const auto* version = field("version");
    const auto* values = field("values");
    if (!format || *format != kFormat || !version || *version != kVersion || !values || !values->is_object()) {
        throw HostError(path + " is not a simulated device state file");
    }
    // Values go in one at a time: when the third cannot be converted, the first two are already
    // set. After a HostError the memory may therefore be partly changed.
    for (const auto& [name, value] : values->items()) {
        try {
            memory.Set(name, host::ValueFromJson(name, value));
        } catch (const host::DataSetFileError& error) {
            throw HostError(path + ": " + error.what());
        }
    }
    return true;
}

}  // namespace dd::ddhost
