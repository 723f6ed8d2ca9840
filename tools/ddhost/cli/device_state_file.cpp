/*
 * Keeps the values of simulated devices in a JSON file and puts them back. Saving builds the
 * complete text from the memories and hands it to OutputFile in one write. Loading has two phases:
 * CheckedValues converts each value to what its variable's field can hold, and Store touches a
 * memory only once the whole file has passed. The single-device functions call the ones for
 * several with a list of one. RemoveLeftTemporaries stands apart and clears what interrupted saves
 * left behind.
 */
#include "tools/ddhost/cli/device_state_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "base/output_file.h"
#include "base/utf8.h"
#include "device/simulated_device.h"
#include "hart/latin1_text.h"
#include "host/jobs/data_set_file.h"
#include "host/jobs/input_file.h"
#include "host/jobs/json_text.h"
#include "model/host_error.h"

namespace dd::ddhost {
namespace {

using Json = nlohmann::json;
constexpr const char* kFormat = "ddhost simulated device state";
constexpr int kVersion = 1;
// Several devices, each with its values, in the order they are served.
constexpr int kSeveralDevicesVersion = 2;
// Files written before the texts were kept as UTF-8 hold U+FFFD (the
// replacement character) for each byte of a text that was no UTF-8.
constexpr char32_t kReplacementCharacter = 0xFFFD;

std::string Utf8Text(const std::string& latin1) {
    return hart::Utf8FromLatin1({reinterpret_cast<const std::uint8_t*>(latin1.data()), latin1.size()});
}

std::string ValueText(const Variant& value) {
    // Texts are converted first because a Latin-1 byte above 0x7F is not valid UTF-8 by itself,
    // which JSON text has to be.
    if (value.IsString()) return host::JsonText(Json(Utf8Text(value.AsString())));
    return host::JsonText(host::ValueToJson(value));
}

// A value of the file as the device holds it, or why it cannot be.
struct Checked {
    // Empty exactly when the value was refused, and `problem` then says why; callers test this
    // field.
    std::optional<Variant> value;
    std::string problem;
};

Checked Refused(std::string problem) { return {std::nullopt, std::move(problem)}; }

// At most 40 characters of `text`, never half a character.
std::string Quoted(const std::string& text) {
    constexpr std::size_t kShown = 40;
    std::size_t end = 0;
    std::size_t characters = 0;
    while (end < text.size() && characters < kShown) {
        // Moves `end` past one whole character, so the cut falls between characters. A text of 41
        // ASCII letters shows its first 40 and then the dots.
        NextCharacter(text, end);
        ++characters;
    }
    return "'" + text.substr(0, end) + (end < text.size() ? "...'" : "'");
}

std::string Shown(const Json& json) {
    if (json.is_string()) return "the text " + Quoted(json.get<std::string>());
    return host::JsonText(json);
}

// The file's text as the device's Latin-1 bytes.
Checked Latin1Text(const Json& json, std::optional<int> fieldSize) {
    if (!json.is_string()) return Refused(Shown(json) + " is no text");
    const std::string text = json.get<std::string>();
    std::string bytes;
    for (std::size_t position = 0; position < text.size();) {
        // Kept so that a refusal can quote all the bytes of the character, not just the last.
        const std::size_t start = position;
        const auto character = NextCharacter(text, position);
        if (!character) return Refused("the text is no UTF-8");
        // Must come before the range test, which would refuse U+FFFD as beyond 0xFF and so make
        // those older files unloadable. The lost byte comes back as a question mark.
        if (*character == kReplacementCharacter) {
            bytes += '?';
        } else if (*character > 0xFF) {
            return Refused("'" + text.substr(start, position - start) +
                           "' is no ISO Latin-1 character, the only ones the device holds");
        } else {
            bytes += static_cast<char>(*character);
        }
    }
    // Measured after the conversion, in the device's bytes: an e with an acute accent takes two
    // bytes in the file but counts as one here. A shorter text is accepted as it is, without
    // padding.
    if (fieldSize && bytes.size() > static_cast<std::size_t>(*fieldSize)) {
        return Refused("a text of " + std::to_string(bytes.size()) + " characters for a field of " +
                       std::to_string(*fieldSize));
    }
    return {Variant(bytes), {}};
}

// A whole number the device can hold in a signed or unsigned field of
// `size` bytes.
Checked WholeNumber(const Json& json, bool isSigned, int size) {
    const auto doesNotFit = [&] {
        return Refused(Shown(json) + " does not fit " + (isSigned ? "a signed" : "an unsigned") + " field of " +
                       std::to_string(size) + (size == 1 ? " byte" : " bytes"));
    };
    long long whole = 0;
    // Asked first because is_number_integer is also true for unsigned numbers. Reading those as
    // unsigned lets a value above the signed 64-bit maximum be refused instead of wrapping to a
    // negative one.
    if (json.is_number_unsigned()) {
        const auto number = json.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<long long>::max())) return doesNotFit();
        whole = static_cast<long long>(number);
    } else if (json.is_number_integer()) {
        whole = json.get<long long>();
    } else if (json.is_number_float()) {
        const double number = json.get<double>();
        // A number written with a fraction part is accepted when that part is zero: 3.0 is stored
        // as 3, and 3.5 is refused.
        if (std::floor(number) != number) return Refused(Shown(json) + " is no whole number");
        // 2^63 is the first double beyond the signed 64-bit range.
        if (number < -9223372036854775808.0 || number >= 9223372036854775808.0) return doesNotFit();
        // Converting a double outside the range of long long is undefined, so the range test has
        // to come before this cast.
        whole = static_cast<long long>(number);
    } else {
        return Refused(Shown(json) + " is no number");
    }
    const int bits = 8 * size;
    if (isSigned) {
        // One signed byte gives 8 bits, a highest of 127 and a lowest of -127 - 1 = -128. At 64
        // bits the shift would overflow, so the limit is taken from the type; writing the lowest
        // as -highest - 1 stays in range there too.
        const long long highest = bits >= 64 ? std::numeric_limits<long long>::max() : (1LL << (bits - 1)) - 1;
        if (whole < -highest - 1 || whole > highest) return doesNotFit();
    } else {
        // Three bytes allow 0 to 16777215. The shift would already overflow at 63 bits, so an
        // unsigned field of eight bytes is held to the highest long long, the widest number a
        // value here carries.
        const long long highest = bits >= 63 ? std::numeric_limits<long long>::max() : (1LL << bits) - 1;
        if (whole < 0 || whole > highest) return doesNotFit();
    }
    return {Variant(whole), {}};
}

Checked RealNumber(const Json& json) {
    if (!json.is_number()) return Refused(Shown(json) + " is no number");
    const double number =
        json.is_number_float() ? host::RealFromFile(json.get<double>()) : host::ValueFromJson("", json).ToReal();
    // The value travels as a double but must fit the device's float: 1e39 is an ordinary double
    // and is refused, because the largest float is about 3.4e38.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
        return Refused(Shown(json) + " does not fit the device's single-precision float");
    }
    return {Variant(number), {}};
}

// The value as the variable's declared field holds it; for a value the
// description does not declare, of the kind the memory holds now.
Checked StoredValue(const Json& json, const std::optional<device::WireField>& field, const Variant& current) {
    // With no declared field there is no size to check against. A current text accepts a text of
    // any length, and any other current value accepts any number.
    if (!field) {
        if (current.IsString()) return Latin1Text(json, std::nullopt);
        if (!json.is_number()) return Refused(Shown(json) + " is no number");
        return {host::ValueFromJson("", json), {}};
    }
    switch (field->kind) {
        case device::WireKind::Float:
            return RealNumber(json);
        case device::WireKind::Signed:
            return WholeNumber(json, true, field->size);
        case device::WireKind::Unsigned:
            return WholeNumber(json, false, field->size);
        case device::WireKind::Text:
            return Latin1Text(json, field->size);
        case device::WireKind::Date: {
            if (!json.is_string()) return Refused(Shown(json) + " is no date");
            const Variant date(json.get<std::string>());
            // The parsed date serves only as a check; the text itself is what gets stored.
            if (!device::ParseDate(date)) return Refused(Shown(json) + " is no date (YYYY-MM-DD)");
            return {date, {}};
        }
    }
    // Reached only by a kind that none of the cases names, since each case returns.
    return Refused("no value the device can hold");
}

}  // namespace

namespace {

// One device's values as a JSON object, indented under `indent`. Written
// out by hand: a JSON object that keeps the order of its keys looks each
// one up as it is added.
std::string ValuesText(const device::DeviceMemory& memory, const std::string& indent) {
    std::string values;
    for (const auto& [name, value] : memory.values().values()) {
        // The text so far also tells whether this is the first entry: it opens the brace then, and
        // puts a comma before each later one. A memory without values stays empty and becomes {}
        // below.
        values += values.empty() ? "{\n" : ",\n";
        values += indent + "  " + host::JsonText(Json(name)) + ": " + ValueText(value);
    }
    return values.empty() ? "{}" : values + "\n" + indent + "}";
}

using StoredValues = std::vector<std::pair<std::string, Variant>>;

// The file's values of one device as its memory holds them; a HostError
// naming the first that it cannot hold.
StoredValues CheckedValues(const std::string& path, const std::string& where, const Json& values,
                           device::SimulatedDevice& device) {
    const auto& memory = device.memory();
    StoredValues stored;
    for (const auto& [name, value] : values.items()) {
        const auto declared = device.description().Declaration(name);
        // Either source is enough: a value may be in memory without a declaration, or declared
        // without being in memory yet.
        if (!memory.Has(name) && !declared) {
            throw HostError(path + ": " + where + name + ": the simulated device has no value of this name");
        }
        auto checked = StoredValue(value, declared, memory.Get(name));
        if (!checked.value) throw HostError(path + ": " + where + name + ": " + checked.problem);
        stored.emplace_back(name, std::move(*checked.value));
    }
    return stored;
}

// Expects values that CheckedValues has already converted for this same device, and does no
// checking of its own.
void Store(const StoredValues& values, device::SimulatedDevice& device) {
    for (const auto& [name, value] : values) device.memory().Set(name, value);
}

}  // namespace

std::optional<std::string> SaveDeviceStates(const std::string& path,
                                            const std::vector<const device::DeviceMemory*>& memories) {
    std::string text = "{\n \"format\": " + host::JsonText(Json(kFormat));
    // Exactly one memory gives the single-device layout; any other number, even none, gives the
    // list.
    if (memories.size() == 1) {
        text += ",\n \"version\": " + std::to_string(kVersion) + ",\n \"values\": " + ValuesText(*memories.front(), " ");
    } else {
        text += ",\n \"version\": " + std::to_string(kSeveralDevicesVersion) + ",\n \"devices\": [";
        for (std::size_t i = 0; i < memories.size(); ++i) {
            text += std::string(i ? "," : "") + "\n  {\"values\": " + ValuesText(*memories[i], "  ") + "}";
        }
        text += "\n ]";
    }
    text += "\n}\n";
    // The text is complete by now, so a failure while building it cannot touch the file.
    if (const auto problem = OutputFile(path).Write(text)) return "cannot keep the device state: " + *problem;
    return std::nullopt;
}

std::optional<std::string> SaveDeviceState(const std::string& path, const device::DeviceMemory& memory) {
    return SaveDeviceStates(path, {&memory});
}

bool LoadDeviceStates(const std::string& path, const std::vector<device::SimulatedDevice*>& devices) {
    std::error_code missing;
    // With the error_code overload a failed lookup does not throw; it counts as a missing file and
    // returns false.
    if (!std::filesystem::exists(path, missing)) return false;
    Json json;
    try {
        json = host::ParseJsonInput(host::ReadInputFile(path));
    } catch (const host::InputFileError& error) {
        throw HostError(path + ": " + error.what());
    }
    // Null when the top level is no object or lacks the key. The test comes first because
    // operator[] would add a missing key to this non-const JSON, or throw on something that is no
    // object.
    const auto field = [&](const char* key) { return json.is_object() && json.contains(key) ? &json[key] : nullptr; };
    const auto* format = field("format");
    const auto* version = field("version");
    if (!format || *format != kFormat || !version) throw HostError(path + " is not a simulated device state file");
    if (*version == kVersion) {
        const auto* values = field("values");
        if (!values || !values->is_object()) throw HostError(path + " is not a simulated device state file");
        // CheckedValues runs to its end before Store is entered, so a refused value leaves the
        // memory alone. `devices` must hold at least one device, and those after the first keep
        // what they have.
        Store(CheckedValues(path, "values.", *values, *devices.front()), *devices.front());
        return true;
    }
    const auto* several = field("devices");
    if (*version != kSeveralDevicesVersion || !several || !several->is_array()) {
        throw HostError(path + " is not a simulated device state file");
    }
    // Fewer devices in the file are fine: with two kept and three served, the third stays as it
    // is.
    if (several->size() > devices.size()) {
        throw HostError(path + " keeps " + std::to_string(several->size()) + " devices and this run serves " +
                        std::to_string(devices.size()) + "; --devices " + std::to_string(several->size()) +
                        " serves them all");
    }
    // Checked whole before any device takes a value: a bad value anywhere
    // leaves every device as it was.
    std::vector<StoredValues> stored;
    for (std::size_t i = 0; i < several->size(); ++i) {
        const Json& entry = (*several)[i];
        // Makes the error point into the file, as in devices[1].values. followed by the variable's
        // name.
        const std::string where = "devices[" + std::to_string(i) + "].values.";
        // `entry` is const, and operator[] on a const JSON object requires the key to exist, so
        // contains has to be asked first.
        if (!entry.is_object() || !entry.contains("values") || !entry["values"].is_object()) {
            throw HostError(path + ": devices[" + std::to_string(i) + "] holds no values");
        }
        stored.push_back(CheckedValues(path, where, entry["values"], *devices[i]));
    }
    // Entry i of `stored` came from entry i of the file and was checked against device i, so the
    // positions must stay matched.
    for (std::size_t i = 0; i < stored.size(); ++i) Store(stored[i], *devices[i]);
    return true;
}

bool LoadDeviceState(const std::string& path, device::SimulatedDevice& device) {
    return LoadDeviceStates(path, {&device});
}

int RemoveLeftTemporaries(const std::string& path) {
    // Saves write beside the file that the path's links lead to.
    std::error_code error;
    // Resolves the part of the path that exists, so this also works before a first save has made
    // the file.
    const auto target = std::filesystem::weakly_canonical(path, error);
    if (error) return 0;
    const auto folder = target.parent_path();
    std::filesystem::directory_iterator entries(folder, error);
    if (error) return 0;
    int removed = 0;
    for (const auto& entry : entries) {
        const auto writer = OutputFile::TemporaryWriter(entry.path().filename().string());
        // Zero and negative numbers are skipped because kill takes them as process groups, not as
        // one process. A file bearing this process's own number may belong to a save of its own.
        if (!writer || *writer <= 0 || *writer == ::getpid()) continue;
        struct stat status {};
        // lstat looks at the entry itself, so a symbolic link with a fitting name is passed over
        // instead of being judged by its target.
        if (::lstat(entry.path().c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) {
            continue;
        }
        // A process that is alive, or of another user, may still be writing it.
        if (::kill(static_cast<pid_t>(*writer), 0) == 0 || errno != ESRCH) continue;
        // Signal 0 delivers nothing and only asks whether the process exists; just the answer
        // ESRCH, no such process, leads here. A file that cannot be removed is not counted and
        // does not stop the rest.
        if (::unlink(entry.path().c_str()) == 0) ++removed;
    }
    return removed;
}

}  // namespace dd::ddhost
