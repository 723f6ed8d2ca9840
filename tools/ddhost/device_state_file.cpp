#include "tools/ddhost/device_state_file.h"

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "frame/host/host_error.h"
#include "frame/host/output_file.h"
#include "host/input_file.h"
#include "host/json_text.h"

namespace dd::ddhost {
namespace {

using Json = nlohmann::ordered_json;
constexpr const char* kFormat = "ddhost simulated device state";
constexpr int kVersion = 1;

Json ToJson(const Variant& value) {
    if (value.IsBool()) return value.AsBool();
    if (value.IsInteger()) return value.AsInteger();
    if (value.IsReal()) return value.AsReal();
    if (value.IsString()) return value.AsString();
    return nullptr;
}

}  // namespace

void SaveDeviceState(const std::string& path, const device::DeviceMemory& memory) {
    Json values = Json::object();
    for (const auto& [name, value] : memory.values().values()) values[name] = ToJson(value);
    const std::string text = host::JsonText(Json{{"format", kFormat}, {"version", kVersion}, {"values", values}}, 1) + "\n";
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
    const auto field = [&](const char* key) { return json.is_object() && json.contains(key) ? &json[key] : nullptr; };
    const auto* format = field("format");
    const auto* version = field("version");
    const auto* values = field("values");
    if (!format || *format != kFormat || !version || *version != kVersion || !values || !values->is_object()) {
        throw HostError(path + " is not a simulated device state file");
    }
    for (const auto& [name, value] : values->items()) {
        if (value.is_boolean()) {
            memory.Set(name, value.get<bool>());
        } else if (value.is_number_unsigned() &&
                   value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
            throw HostError(path + ": the value of " + name + " is too large");
        } else if (value.is_number_integer()) {
            memory.Set(name, value.get<std::int64_t>());
        } else if (value.is_number()) {
            memory.Set(name, value.get<double>());
        } else if (value.is_string()) {
            memory.Set(name, value.get<std::string>());
        } else {
            throw HostError(path + ": the value of " + name + " is not a number or text");
        }
    }
    return true;
}

}  // namespace dd::ddhost
