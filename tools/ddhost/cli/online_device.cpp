/*
 * Opens a connected device session, turns the text of settings into typed values and checks them,
 * ties a method's prompts and response codes to the terminal, and words the refusal of data set
 * files. Host settings and device settings part ways: the former are converted and at most warned
 * about, the latter are refused when a value does not suit its variable. Both checks rewrite the
 * caller's vector in place and judge against a private host, whose catalogue is registered before
 * names are looked up. The settings go into that host together before the first is judged, so one
 * may depend on another given after it.
 */
#include "tools/ddhost/cli/online_device.h"

#include <algorithm>
#include <charconv>
#include <iostream>

#include "device/simulated_device.h"
#include "hart/latin1_text.h"
#include "host/core/reference_host.h"
#include "host/jobs/description_languages.h"
#include "host/jobs/json_text.h"
#include "host/jobs/response_codes.h"
#include "host/jobs/value_check.h"
#include "host/jobs/value_text.h"
#include "model/host_error.h"
#include "tools/ddhost/cli/device_link.h"
#include "tools/ddhost/cli/device_target.h"
#include "tools/ddhost/cli/terminal_prompt.h"

namespace dd::ddhost {
std::unique_ptr<host::OnlineSession> OpenDevice(const Arguments& arguments) {
    // Both refusals come before OpenLink, so a wrong command line ends here without a device being
    // contacted.
    if (!arguments.Text("--device")) throw UsageError("--device sim is needed: the command talks to a device");
    if (!arguments.assignments.empty()) throw UsageError("--set is not taken here; --device-set fills the device");
    auto session = std::make_unique<host::OnlineSession>(OpenLink(arguments, "the command"), TargetOf(arguments));
    session->Connect();
    return session;
}

namespace {

// Quotes mark a text, so that the text '5' and the number 5 can be told apart in a warning.
std::string Shown(const Variant& value) {
    return value.IsString() ? "'" + value.AsString() + "'" : host::PlainText(value);
}

}  // namespace

Variant HostValueFromText(const std::string& text) {
    const auto number = Variant::ParseNumber(text);
    if (!number) return Variant(text);
    // Relies on ParseNumber refusing a text of blanks alone: there first would be npos and substr
    // would throw.
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t");
    const std::string trimmed = text.substr(first, last - first + 1);
    // A whole number read digit by digit, so that one beyond a double's 53
    // bits keeps every digit; one beyond 64 bits is held as a real.
    const char* begin = trimmed.data() + (trimmed[0] == '+' ? 1 : 0);
    const char* end = trimmed.data() + trimmed.size();
    long long whole = 0;
    // from_chars takes a leading minus but no plus, which is why begin steps over it: "+412" is
    // read from the 4. It stops at the first character that is no digit, so "22.5" gives 22 with
    // stop at the point, short of end, and falls through to the real. A number that overflows
    // falls through by its error.
    const auto [stop, error] = std::from_chars(begin, end, whole);
    if (error == std::errc() && stop == end) return Variant(whole);
    return Variant(*number);
}

void CheckHostSettings(std::vector<Setting>& settings, const std::string& command) {
    if (settings.empty()) return;
    host::ReferenceHost host;
    host.RegisterCatalogue();
    for (auto& [name, value] : settings) value = HostValueFromText(value.AsString());
    // Set in full before the loop below, since ComputeVariable works on what the host holds and a
    // later setting may bear on an earlier one.
    for (const auto& [name, value] : settings) host.values().Set(name, value);
    // The host computes the description under whatever it holds; a value
    // that its variable would read otherwise, or not at all, is said once.
    const std::string prefix = "ddhost " + command + ": warning: --set ";
    for (const auto& [name, value] : settings) {
        if (!host.model()->items->Find(name, ItemKind::Variable)) {
            std::cerr << prefix << name
                      << ": no variable of this device is named so; the host holds the value all the same\n";
            continue;
        }
        const host::ValueCheck check = host::ReadValue(*host.ComputeVariable(name), value);
        if (!check.value) {
            std::cerr << prefix << name << ": " << check.refusal << "; the host holds " << Shown(value) << " as given\n";
        } else if (value.IsString() != check.value->IsString()) {
            // Reached when the kind changes between text and number, as for an entry's text read
            // as its number. An integer read as a real is passed over in silence.
            std::cerr << prefix << name << ": the host holds " << Shown(value) << "; as a value of " << name
                      << " it is " << Shown(*check.value) << "\n";
        }
    }
}

void CheckDeviceSettings(std::vector<Setting>& settings, const device::DeviceMemory& memory) {
    if (settings.empty()) return;
    // A host of its own, so that the values do not count as read from the device.
    host::ReferenceHost host;
    host.RegisterCatalogue();
    for (const auto& [name, value] : settings) {
        if (!host.model()->items->Find(name, ItemKind::Variable)) {
            throw UsageError("--device-set " + name + ": no variable of this device is named so (see ddhost items)");
        }
    }
    // The device's values with all the settings in them, as given first and
    // then as the variables hold them (an entry's text as its value), so
    // that every range is judged under the values the device will hold.
    const auto applied = [&](const std::vector<Variant>& values) {
        // A fresh copy for each round: the caller's memory stays untouched, and the second round
        // holds nothing left over from the first.
        device::DeviceMemory device = memory;
        for (std::size_t i = 0; i < settings.size(); ++i) device.Set(settings[i].first, values[i]);
        host.values() = device.DescriptionValues();
    };
    std::vector<Variant> values;
    for (const auto& setting : settings) values.push_back(setting.second);
    applied(values);
    for (std::size_t i = 0; i < settings.size(); ++i) {
        const host::ValueCheck check = host::StoredValue(host, settings[i].first, values[i]);
        // No refusal yet, because a neighbour may still be held as raw text and upset the range. A
        // value that does not suit stays as given and is judged again below.
        if (check.value) values[i] = *check.value;
    }
    applied(values);
    for (std::size_t i = 0; i < settings.size(); ++i) {
        auto& [name, value] = settings[i];
        const host::ValueCheck check = host::StoredValue(host, name, values[i]);
        if (!check.value) throw UsageError("--device-set " + name + ": " + check.refusal);
        // The host was filled by applied, not from settings, so writing back here does not change
        // how the next one is judged. A later throw leaves the earlier settings already replaced.
        value = *check.value;
    }
    // The device holds ISO Latin-1, one byte per character (the check
    // refused any other character).
    for (auto& [name, value] : settings) {
        if (!value.IsString()) continue;
        // Kept for last, as the text is UTF-8 up to here: an é is the two bytes C3 A9 before and
        // the single byte E9 after.
        const auto bytes = hart::Latin1FromUtf8(value.AsString());
        value = Variant(std::string(bytes.begin(), bytes.end()));
    }
}

void CheckDeviceSettings(std::vector<Setting>& settings) {
    if (settings.empty()) return;
    const device::SimulatedDevice fresh;
    CheckDeviceSettings(settings, fresh.memory());
}

void RequireDescribedLanguage(host::ReferenceHost& host, const std::string& language) {
    const auto languages = host::DescriptionLanguages(host);
    // An exact match, so letter case counts.
    if (std::find(languages.begin(), languages.end(), language) != languages.end()) return;
    std::string list;
    for (const auto& known : languages) list += (list.empty() ? "" : ", ") + known;
    throw UsageError("unknown language '" + language + "': the description has texts in " + list);
}

void AnswerPrompts(host::ReferenceHost& host, bool yes) {
    auto& session = host.methods();
    if (yes) {
        // The prompt's text is dropped, so this answer shows nothing of it.
        session.prompt = [](const std::string&) { return host::PromptAnswer::Continue; };
    } else {
        session.prompt = AskOnTerminal;
    }
    // The host's own services keep this callback and it refers back to the host, so the host must
    // stay in place as long as they may call it.
    session.display = [&host](std::int32_t command, std::int32_t code) {
        std::cerr << "command " << command << ", response code " << code << ": "
                  << host::ResponseCodeText(host, command, code) << "\n";
    };
}

host::DataSetFile ReadDeviceDataSet(const std::string& path) {
    // Outside the try block: errors of reading reach the caller as they are, while a file of
    // another device gets the path put before the message and becomes a HostError.
    auto file = host::ReadDataSetFile(path);
    try {
        host::RequireDescribedDevice(file);
    } catch (const host::DataSetFileError& error) {
        throw HostError(path + ": " + error.what());
    }
    return file;
}

int DataSetRefused(const char* command, const std::string& path, const std::vector<host::DataSetProblem>& problems,
                   const std::string& aftermath) {
    // One line a problem; with several, a last line counts them.
    const std::string prefix = std::string("ddhost ") + command + ": " + path + ": ";
    // With problems A and B, this loop prints A; then come B and "2 problems" with the aftermath,
    // on lines of their own. A single problem shares its line with the aftermath. Testing i + 1 <
    // size keeps an empty vector from wrapping round below zero.
    for (std::size_t i = 0; i + 1 < problems.size(); ++i) std::cerr << prefix << problems[i].text << "\n";
    if (problems.size() > 1)
        std::cerr << prefix << problems.back().text << "\n" << prefix << problems.size() << " problems";
    if (problems.size() == 1) std::cerr << prefix << problems.front().text;
    std::cerr << "; " << aftermath << "\n";
    return 1;
}

std::string JsonLine(const host::Json& json) { return host::JsonText(json) + "\n"; }

}  // namespace dd::ddhost
