#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/ip_endpoint.h"
#include "model/variant.h"

namespace dd::ddhost {

// A mistake in the words of a call: reported as one line and a non-zero
// exit code.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// NAME=VALUE of set, --set and --device-set, VALUE as typed. set and
// --device-set read it by the variable's type (host/jobs/value_check.h): a number
// text for a number (decimal, no 0x), an entry's text for its value, a text
// as it stands, judged against the entries and range the variable allows.
// --set holds it by its own form (HostValueFromText), the number texts read
// by the same rule.
using Setting = std::pair<std::string, Variant>;

// "NAME=VALUE" into its two parts, VALUE as typed; a usage error naming
// `what` (an option or "assignment") when malformed.
Setting ParseAssignment(const std::string& text, const std::string& what);

// What an option takes, and so what the command receives.
enum class OptionKind {
    Flag,         // no value; true when given
    Text,         // a word as given: a file, a device
    Settings,     // NAME=VALUE, repeatable
    Texts,        // a word as given, repeatable; every one kept in order
    Language,     // two lower-case letters such as de
    WholeNumber,  // from `lowest` to `highest`
    Seconds,      // a number of seconds, decimals allowed, from `lowest` to `highest`
    Endpoint,     // HOST:PORT (base/ip_endpoint.h), the port needed, 0 for any free one
};

constexpr double kNoUpperLimit = std::numeric_limits<double>::infinity();

// One option a subcommand accepts: its name, the word that stands for its
// value in the help (none for a flag), its help text, its kind and, for
// numbers, the values allowed.
struct CommandOption {
    const char* name;
    const char* value;
    const char* description;
    OptionKind kind = OptionKind::Text;
    double lowest = 0;
    double highest = 0;
};

constexpr CommandOption FlagOption(const char* name, const char* description) {
    return {name, nullptr, description, OptionKind::Flag};
}
constexpr CommandOption TextOption(const char* name, const char* value, const char* description) {
    return {name, value, description, OptionKind::Text};
}
constexpr CommandOption SettingsOption(const char* name, const char* description) {
    return {name, "NAME=VALUE", description, OptionKind::Settings};
}
constexpr CommandOption TextsOption(const char* name, const char* value, const char* description) {
    return {name, value, description, OptionKind::Texts};
}
constexpr CommandOption LanguageCodeOption(const char* name, const char* description) {
    return {name, "xx", description, OptionKind::Language};
}
constexpr CommandOption WholeNumberOption(const char* name, const char* value, const char* description, double lowest,
                                          double highest) {
    return {name, value, description, OptionKind::WholeNumber, lowest, highest};
}
constexpr CommandOption SecondsOption(const char* name, const char* description, double lowest, double highest) {
    return {name, "SECONDS", description, OptionKind::Seconds, lowest, highest};
}
constexpr CommandOption EndpointOption(const char* name, const char* value, const char* description) {
    return {name, value, description, OptionKind::Endpoint};
}

// The value of an option as the command receives it.
using OptionValue = std::variant<bool, std::string, std::int64_t, double, hart::IpEndpoint>;

// An option's text read as its kind reads it (for every kind but Flag), or
// what is wrong with it: a message that follows the option's name, saying
// what is wanted ("expected a whole number from 1 to 255, not '256'").
std::variant<OptionValue, std::string> ReadOptionValue(const CommandOption& option, const std::string& text);

// The words after the subcommand: positional arguments, repeated --set and
// --device-set assignments and the other options given, each as its kind
// reads it.
struct Arguments {
    std::vector<std::string> positional;
    // --set NAME=VALUE: the host's current values, each VALUE as its
    // variable holds it.
    std::vector<Setting> assignments;
    // --device-set NAME=VALUE: values put into the simulated device's memory.
    std::vector<Setting> deviceAssignments;
    std::map<std::string, OptionValue> options;  // the options given (a flag only when true)
    // Repeatable words (OptionKind::Texts), in the order given; the last
    // one is in `options` as well.
    std::map<std::string, std::vector<std::string>> texts;

    bool Has(const std::string& option) const { return options.count(option) != 0; }
    bool Flag(const std::string& option) const { return Typed<bool>(option).value_or(false); }
    std::optional<std::string> Text(const std::string& option) const { return Typed<std::string>(option); }
    std::vector<std::string> Texts(const std::string& option) const {
        const auto it = texts.find(option);
        return it == texts.end() ? std::vector<std::string>{} : it->second;
    }
    std::optional<std::int64_t> WholeNumber(const std::string& option) const { return Typed<std::int64_t>(option); }
    std::optional<double> Seconds(const std::string& option) const { return Typed<double>(option); }
    std::optional<hart::IpEndpoint> Endpoint(const std::string& option) const {
        return Typed<hart::IpEndpoint>(option);
    }

private:
    // The table of commands declares the kind each command reads.
    template <class T>
    std::optional<T> Typed(const std::string& option) const {
        const auto it = options.find(option);
        if (it == options.end()) return std::nullopt;
        return std::get<T>(it->second);
    }
};

// The language of --lang; "en" when the option is not given.
std::string LanguageOption(const Arguments& arguments);

}  // namespace dd::ddhost
