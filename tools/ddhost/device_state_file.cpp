#include "tools/ddhost/device_state_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "frame/host/host_error.h"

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
    namespace fs = std::filesystem;
    Json values = Json::object();
    for (const auto& [name, value] : memory.values().values()) values[name] = ToJson(value);
    const std::string text = Json{{"format", kFormat}, {"version", kVersion}, {"values", values}}.dump(1) + "\n";

    const fs::path target(path);
    const fs::path temporary = target.string() + ".tmp." + std::to_string(::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw HostError("cannot write " + temporary.string());
    std::size_t written = 0;
    while (written < text.size()) {
        const auto n = ::write(fd, text.data() + written, text.size() - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    const bool complete = written == text.size() && ::fsync(fd) == 0;
    ::close(fd);
    std::error_code error;
    if (complete) fs::rename(temporary, target, error);
    if (!complete || error) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw HostError("cannot write the device state to " + path);
    }
}

bool LoadDeviceState(const std::string& path, device::DeviceMemory& memory) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (!std::filesystem::exists(path)) return false;
        throw HostError("cannot read " + path);
    }
    std::ostringstream text;
    text << in.rdbuf();
    const Json json = Json::parse(text.str(), nullptr, false);
    if (json.is_discarded() || !json.is_object() || json.value("format", "") != kFormat ||
        json.value("version", 0) != kVersion || !json.contains("values") || !json["values"].is_object()) {
        throw HostError(path + " is not a simulated device state file");
    }
    for (const auto& [name, value] : json["values"].items()) {
        if (value.is_boolean()) {
            memory.Set(name, value.get<bool>());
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
