/*
 * Turns a data set into JSON text and back, and keeps that text in files. Writing goes through
 * FormatDataSetFile into a temporary file that then replaces the target; reading passes the whole
 * file to ParseDataSetFile, which checks the envelope before it takes any value. Parsing accepts
 * any device, so a caller that needs the described one must call RequireDescribedDevice itself.
 */
#include "host/data_set_file.h"

#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace dd::host {
namespace {

using Json = nlohmann::ordered_json;
constexpr const char* kFormat = "ddhost-dataset";
constexpr int kVersion = 1;

// The JSON type carries the variant's type: a real 3.0 is written as 3.0 and comes back as a real,
// an integer 3 as 3 and comes back as an integer.
Json ValueToJson(const Variant& value) {
    if (value.IsInteger()) return value.AsInteger();
    if (value.IsReal()) return value.AsReal();
    if (value.IsString()) return value.AsString();
    if (value.IsBool()) return value.AsBool();
    return nullptr;
}

Variant ValueFromJson(const std::string& name, const Json& json) {
    if (json.is_number_integer()) return Variant(static_cast<long long>(json.get<std::int64_t>()));
    if (json.is_number_unsigned()) return Variant(static_cast<long long>(json.get<std::uint64_t>()));
    if (json.is_number_float()) return Variant(json.get<double>());
    if (json.is_string()) return Variant(json.get<std::string>());
    if (json.is_boolean()) return Variant(json.get<bool>());
    // Null, arrays and objects end here; one such value refuses the whole data set.
    throw DataSetFileError("value of " + name + " is neither a number nor a text");
}

std::int64_t Integer(const Json& object, const char* key) {
    // The contains test must come first, because operator[] on a const JSON object requires the
    // key to exist. A number with a fraction, such as 2.0, is refused too.
    if (!object.contains(key) || !object[key].is_number_integer()) {
        throw DataSetFileError(std::string("device.") + key + " is missing or not an integer");
    }
    return object[key].get<std::int64_t>();
}

}  // namespace

DeviceIdentity DescribedDevice() { return {227, 93, 2, 0, "Velomir M / KVT 2xx / V2.00"}; }

std::string UtcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    // gmtime_r fills the caller's own struct, where gmtime would return a buffer shared between
    // threads.
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// The device id and name are left out, so two units of the same type and revision match.
bool SameDeviceKind(const DeviceIdentity& a, const DeviceIdentity& b) {
    return a.manufacturer == b.manufacturer && a.deviceType == b.deviceType && a.deviceRevision == b.deviceRevision;
}

std::string DescribeKind(const DeviceIdentity& device) {
    return "manufacturer " + std::to_string(device.manufacturer) + ", device type " +
           std::to_string(device.deviceType) + ", device revision " + std::to_string(device.deviceRevision);
}

void RequireDescribedDevice(const DataSetFile& file) {
    const DeviceIdentity described = DescribedDevice();
    if (SameDeviceKind(file.device, described)) return;
    throw DataSetFileError("a data set of another device (" + DescribeKind(file.device) + "), not of the " +
                           described.deviceName + " (" + DescribeKind(described) + ")");
}

std::string FormatDataSetFile(const DataSetFile& file) {
    Json values = Json::object();
    for (const auto& [name, value] : file.values) values[name] = ValueToJson(value);
    // The ordered JSON type keeps this order in the file, so format, version and device stand
    // ahead of the values.
    const Json json{{"format", kFormat},
                    {"version", kVersion},
                    {"device",
                     {{"manufacturer", file.device.manufacturer},
                      {"deviceType", file.device.deviceType},
                      {"deviceRevision", file.device.deviceRevision},
                      {"deviceId", file.device.deviceId},
                      {"deviceName", file.device.deviceName}}},
                    {"time", file.time},
                    {"values", values}};
    return json.dump(2) + "\n";
}

DataSetFile ParseDataSetFile(const std::string& text) {
    Json json;
    try {
        json = Json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        throw DataSetFileError(std::string("not JSON: ") + error.what());
    }
    // Format is tested before version, so other JSON is reported as no data set and not as one of
    // an unknown version.
    if (!json.is_object() || json.value("format", "") != kFormat) throw DataSetFileError("not a ddhost data set");
    // A missing version reads as 0 and is refused like any other than 1.
    if (json.value("version", 0) != kVersion) throw DataSetFileError("data set version not understood");
    if (!json.contains("device") || !json["device"].is_object()) throw DataSetFileError("no device in the data set");
    if (!json.contains("values") || !json["values"].is_object()) throw DataSetFileError("no values in the data set");
    DataSetFile file;
    const Json& device = json["device"];
    file.device.manufacturer = Integer(device, "manufacturer");
    file.device.deviceType = Integer(device, "deviceType");
    file.device.deviceRevision = Integer(device, "deviceRevision");
    file.device.deviceId = Integer(device, "deviceId");
    // Name and time are optional and default to empty, while the four numbers above must be
    // present.
    file.device.deviceName = device.value("deviceName", "");
    file.time = json.value("time", "");
    for (const auto& [name, value] : json["values"].items()) file.values[name] = ValueFromJson(name, value);
    return file;
}

void WriteDataSetFile(const std::string& path, const DataSetFile& file) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    // The temporary file sits beside the target, since a rename can't cross file systems, and the
    // process id keeps two processes apart: process 412 writes a.json by way of a.json.tmp.412.
    // Until the rename succeeds, the old target stays as it was.
    const fs::path temporary = target.string() + ".tmp." + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) throw DataSetFileError("cannot write " + temporary.string());
        out << FormatDataSetFile(file);
        // Buffered output may not have reached the file yet; flushing here brings a write error
        // such as a full disk to light before the target is replaced.
        out.flush();
        if (!out) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            throw DataSetFileError("cannot write " + temporary.string());
        }
    }
    std::error_code error;
    fs::rename(temporary, target, error);
    if (error) {
        // A failed removal is ignored so that the rename's error is the one reported.
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw DataSetFileError("cannot replace " + path + ": " + error.message());
    }
}

DataSetFile ReadDataSetFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataSetFileError("cannot read " + path);
    std::ostringstream text;
    // An empty file gives empty text, which the parser then refuses as not JSON.
    text << in.rdbuf();
    return ParseDataSetFile(text.str());
}

}  // namespace dd::host
