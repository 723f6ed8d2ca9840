/*
 * Turns a data set into JSON text and back. On the way out, the JSON library renders the head and
 * the values are appended by hand, split into the device's and the host's own. On the way in, the
 * format, version and device are checked before the values, and both objects land in one map, with
 * the host's names noted in hostLocal. RealText and RealFromFile are a pair: the shortest text of
 * a float that one writes must be taken as that same float by the other, so they have to change
 * together. Problems found in a file are raised as DataSetFileError.
 */
#include "host/jobs/data_set_file.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <utility>

#include "base/output_file.h"
#include "host/jobs/input_file.h"
#include "host/jobs/json_text.h"

namespace dd::host {
namespace {

using Json = nlohmann::ordered_json;
// Files are read into the unordered document, whose objects take linear
// time to build however many keys they have.
using ParsedJson = nlohmann::json;
// Manufacturer, device type, revision and device id are at most 24 bits.
constexpr std::uint64_t kLargestIdentityNumber = 0xFFFFFF;

// For error messages: Booleans and numbers are shown with their value, while texts, lists and
// objects are named by kind only, so a message stays short whatever the file holds.
std::string TypeName(const ParsedJson& json) {
    if (json.is_object()) return "an object";
    if (json.is_array()) return "a list";
    if (json.is_null()) return "null";
    if (json.is_boolean()) return json.dump();
    if (json.is_string()) return "a text";
    return "the number " + json.dump();
}
constexpr const char* kFormat = "ddhost-dataset";
// Version 1 kept the host's own values under "values" too.
constexpr int kVersion = 2;
constexpr int kFirstVersion = 1;

// Reads one required identity number. A missing key, a real such as 3.0, a negative number and one
// above the limit each raise an error naming the key.
std::int64_t Integer(const ParsedJson& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) throw DataSetFileError(std::string("device.") + key + " is missing");
    // The library's parser stores non-negative whole numbers as unsigned and negative ones as
    // signed. The upper limit is tested on the unsigned value, before the conversion to a signed
    // type could wrap a huge number; negative ones pass here and are refused below.
    const bool fits =
        it->is_number_integer() && (!it->is_number_unsigned() || it->get<std::uint64_t>() <= kLargestIdentityNumber);
    if (!fits) {
        throw DataSetFileError(std::string("device.") + key + " is " + it->dump() +
                               ", expected a whole number from 0 to " + std::to_string(kLargestIdentityNumber));
    }
    const auto value = it->get<std::int64_t>();
    if (value < 0) {
        throw DataSetFileError(std::string("device.") + key + " is " + it->dump() +
                               ", expected a whole number from 0 to " + std::to_string(kLargestIdentityNumber));
    }
    return value;
}

// An absent key gives an empty text, but a key that is present with another type, null included,
// is an error. The prefix in `where` only serves the message.
std::string Text(const ParsedJson& object, const std::string& where, const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) return "";
    if (!it->is_string()) throw DataSetFileError(where + key + " is " + TypeName(*it) + ", expected a text");
    return it->get<std::string>();
}

// The float a finite number rounds to, unless it rounds beyond the
// largest float (from half a step above it on).
std::optional<float> NearestFloat(double number) {
    constexpr float kLargest = std::numeric_limits<float>::max();
    // The largest float is 2^128 - 2^104 and the step between floats there is 2^104, so half a
    // step is 2^103. The sum is exact in a double.
    static const double kRoundsToLargest = static_cast<double>(kLargest) + std::ldexp(1.0, 103);
    const double size = std::fabs(number);
    if (!std::isfinite(number) || size >= kRoundsToLargest) return std::nullopt;
    // Between the largest float and the limit the result is chosen here, because the cast below is
    // only meant for numbers within the float range.
    if (size > static_cast<double>(kLargest)) return std::signbit(number) ? -kLargest : kLargest;
    return static_cast<float>(number);
}

// The shortest text that reads back to the float.
std::string ShortestText(float value) {
    char text[32];
    // The text has no terminating zero, so the string is built from the range up to written.ptr.
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

// Independent of the locale, like to_chars. The text must be a number as ShortestText writes it,
// since one that cannot be read gives 0 without a report.
double ReadReal(const std::string& text) {
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Whether JSON writes a text as it stands between quotes: printable ASCII
// without a quote or a backslash, as names and most texts are.
bool WrittenAsItStands(std::string_view text) {
    // A byte from 0x80 on fails whether char is signed (it is negative) or unsigned (it is above
    // 0x7F), so non-ASCII text is left to the JSON library.
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; });
}

void AppendText(std::string& out, const std::string& text) {
    if (!WrittenAsItStands(text)) {
        out += JsonText(Json(text));
        return;
    }
    out += '"';
    out += text;
    out += '"';
}

void AppendValue(std::string& out, const Variant& value) {
    if (value.IsReal()) {
        out += RealText(value.AsReal());
    } else if (value.IsInteger()) {
        char digits[24];
        out.append(digits, std::to_chars(digits, digits + sizeof digits, value.AsInteger()).ptr);
    } else if (value.IsString()) {
        AppendText(out, value.AsString());
    } else {
        out += JsonText(ValueToJson(value));
    }
}

// One name and value per line, indented as the rest of the file: the
// device's values, then the host's own.
std::pair<std::string, std::string> ValuesObjects(const DataSetFile& file) {
    std::string device;
    std::string host;
    // The host's names come in the values' order: found walking along.
    auto local = file.hostLocal.begin();
    // Both containers are sorted by NaturalOrder, so one pass over each is enough. A different
    // order in either would make names miss their match and end up in the wrong object.
    const NaturalOrder before;
    for (const auto& [name, value] : file.values) {
        while (local != file.hostLocal.end() && before(*local, name)) ++local;
        // A name in hostLocal that has no value is passed over by the loop above and is not
        // written.
        const bool hostLocal = local != file.hostLocal.end() && *local == name;
        std::string& text = hostLocal ? host : device;
        // A text that is still empty marks the first entry, which opens the object instead of
        // following a comma.
        text += text.empty() ? "{\n    " : ",\n    ";
        AppendText(text, name);
        text += ": ";
        AppendValue(text, value);
    }
    for (std::string* text : {&device, &host}) *text = text->empty() ? "{}" : *text + "\n  }";
    return {std::move(device), std::move(host)};
}

}  // namespace

// A value that is exactly a float gets the float's text: 0.30000001192092896 becomes "0.3", and 10
// becomes "10.0".
std::string RealText(double value) {
    const auto single = NearestFloat(value);
    if (single && static_cast<double>(*single) == value) {
        std::string text = ShortestText(*single);
        // The text reads back as this float when the number it spells
        // rounds to the float again (RealFromFile then takes it so).
        if (NearestFloat(ReadReal(text)) == single) {
            // Without a point or an exponent it would read back as a whole number.
            if (text.find_first_of(".e") == std::string::npos) text += ".0";
            return text;
        }
    }
    // Reached by values no float equals exactly, such as 1e300, and by a float whose short text
    // would not lead back to it.
    return JsonText(Json(value));
}

// For 0.3 the nearest float is 0.30000001192092896, whose shortest text "0.3" reads as this very
// number, so the float is returned. 0.1234567891 has more digits than the shortest text of its
// nearest float and stays as it is.
double RealFromFile(double number) {
    const auto single = NearestFloat(number);
    if (single && ReadReal(ShortestText(*single)) == number) return static_cast<double>(*single);
    return number;
}

// A value of none of the four kinds becomes null, which ValueFromJson refuses.
nlohmann::ordered_json ValueToJson(const Variant& value) {
    if (value.IsInteger()) return value.AsInteger();
    if (value.IsReal()) return value.AsReal();
    if (value.IsString()) return value.AsString();
    if (value.IsBool()) return value.AsBool();
    return nullptr;
}

// Numbers keep their own type until a check decides what fits: a whole
// number beyond the signed 64-bit range is held as a real, never wrapped.
Variant ValueFromJson(const std::string& name, const nlohmann::json& json) {
    if (json.is_number_unsigned()) {
        const auto value = json.get<std::uint64_t>();
        // The largest signed number is 9223372036854775807; one more is already held as a real,
        // which may lose its last digits.
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return Variant(static_cast<double>(value));
        }
        return Variant(static_cast<long long>(value));
    }
    if (json.is_number_integer()) return Variant(static_cast<long long>(json.get<std::int64_t>()));
    if (json.is_number_float()) return Variant(RealFromFile(json.get<double>()));
    if (json.is_string()) return Variant(json.get<std::string>());
    if (json.is_boolean()) return Variant(json.get<bool>());
    throw DataSetFileError("values." + name + " is " + TypeName(json) + ", expected a number or a text");
}

// The device id stays 0, since it plays no part in SameDeviceKind.
DeviceIdentity DescribedDevice() { return {227, 93, 2, 0, "Velomir M / KVT 2xx / V2.00"}; }

std::string UtcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    // Fills the caller's own struct, where gmtime would share a static one between threads.
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Id and name are left out, so two units of the same kind match.
bool SameDeviceKind(const DeviceIdentity& a, const DeviceIdentity& b) {
    return a.manufacturer == b.manufacturer && a.deviceType == b.deviceType && a.deviceRevision == b.deviceRevision;
}

std::string DescribeKind(const DeviceIdentity& device) {
    return "manufacturer " + std::to_string(device.manufacturer) + ", device type " +
           std::to_string(device.deviceType) + ", device revision " + std::to_string(device.deviceRevision);
}

// ParseDataSetFile does not make this check, so a caller that needs the right kind of device has
// to call it on the parsed file.
void RequireDescribedDevice(const DataSetFile& file) {
    const DeviceIdentity described = DescribedDevice();
    if (SameDeviceKind(file.device, described)) return;
    throw DataSetFileError("a data set of another device (" + DescribeKind(file.device) + "), not of the " +
                           described.deviceName + " (" + DescribeKind(described) + ")");
}

std::string FormatDataSetFile(const DataSetFile& file) {
    const Json head{{"format", kFormat},
                    {"version", kVersion},
                    {"device",
                     {{"manufacturer", file.device.manufacturer},
                      {"deviceType", file.device.deviceType},
                      {"deviceRevision", file.device.deviceRevision},
                      {"deviceId", file.device.deviceId},
                      {"deviceName", file.device.deviceName}}},
                    {"time", file.time}};
    // The values are written by hand: the JSON library writes every real
    // as a double.
    std::string text = JsonText(head, 2);
    // Cutting the closing brace reopens the head object, so that "values" and "host" can follow as
    // further members before the brace is put back.
    text.resize(text.size() - 2);  // "\n}"
    const auto [device, host] = ValuesObjects(file);
    return text + ",\n  \"values\": " + device + ",\n  \"host\": " + host + "\n}\n";
}

// The device's name, if affected, comes first under "deviceName"; the variables follow in natural
// order.
std::vector<std::string> TextsNotUtf8(const DataSetFile& file) {
    std::vector<std::string> names;
    if (!IsUtf8(file.device.deviceName)) names.push_back("deviceName");
    for (const auto& [name, value] : file.values) {
        if (value.IsString() && !IsUtf8(value.AsString())) names.push_back(name);
    }
    return names;
}

DataSetFile ParseDataSetFile(const std::string& text) {
    ParsedJson json;
    try {
        json = ParseJsonInput(text);
    } catch (const InputFileError& error) {
        throw DataSetFileError(error.what());
    }
    // The object test has to come first, because value() throws on any other kind. A missing
    // "format" yields null, which equals no text and is refused too.
    if (!json.is_object() || json.value("format", ParsedJson()) != kFormat) {
        throw DataSetFileError("not a ddhost data set (\"format\" is not \"" + std::string(kFormat) + "\")");
    }
    const ParsedJson version = json.value("version", ParsedJson());
    if (version != kVersion && version != kFirstVersion) {
        throw DataSetFileError("data set version " + version.dump() + " not understood (expected " +
                               std::to_string(kFirstVersion) + " or " + std::to_string(kVersion) + ")");
    }
    const auto device = json.find("device");
    if (device == json.end() || !device->is_object()) throw DataSetFileError("no device object in the data set");
    const auto values = json.find("values");
    if (values == json.end() || !values->is_object()) throw DataSetFileError("no values object in the data set");
    DataSetFile file;
    file.device.manufacturer = Integer(*device, "manufacturer");
    file.device.deviceType = Integer(*device, "deviceType");
    file.device.deviceRevision = Integer(*device, "deviceRevision");
    file.device.deviceId = Integer(*device, "deviceId");
    file.device.deviceName = Text(*device, "device.", "deviceName");
    file.time = Text(json, "", "time");
    for (const auto& [name, value] : values->items()) file.values.emplace(name, ValueFromJson(name, value));
    const auto host = json.find("host");
    // A version 2 file may lack "host", leaving hostLocal empty. In a version 1 file a "host"
    // object is ignored.
    if (host != json.end() && version == kVersion) {
        if (!host->is_object()) throw DataSetFileError("host is " + TypeName(*host) + ", expected an object");
        for (const auto& [name, value] : host->items()) {
            // emplace does not overwrite, so a failed insertion shows that the name was already
            // read under "values".
            if (!file.values.emplace(name, ValueFromJson(name, value)).second) {
                throw DataSetFileError(name + " is both under values and under host");
            }
            // Inserted together with its value, so each name in hostLocal also has an entry in
            // values.
            file.hostLocal.insert(name);
        }
    }
    return file;
}

void WriteDataSetFile(const std::string& path, const DataSetFile& file) {
    if (const auto problem = OutputFile(path).Write(FormatDataSetFile(file))) throw DataSetFileError(*problem);
}

// Both kinds of error leave as DataSetFileError with the path in front. An exception thrown in one
// handler is not caught by the other, so the path is added only once.
DataSetFile ReadDataSetFile(const std::string& path) {
    try {
        return ParseDataSetFile(ReadInputFile(path));
    } catch (const InputFileError& error) {
        throw DataSetFileError(path + ": " + error.what());
    } catch (const DataSetFileError& error) {
        throw DataSetFileError(path + ": " + error.what());
    }
}

}  // namespace dd::host
