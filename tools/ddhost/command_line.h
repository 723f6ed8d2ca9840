#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "frame/host/variant.h"

namespace dd::ddhost {

// A mistake in the words of a call: reported as one line and a non-zero
// exit code.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// VALUE of --set NAME=VALUE: an integer when it is one, else a real, else a
// string.
Variant ParseValue(const std::string& text);

// "NAME=VALUE" into its two parts; a usage error when malformed.
std::pair<std::string, Variant> ParseAssignment(const std::string& text);

// The words after the subcommand: positional arguments, repeated --set
// assignments and the flags and valued options a subcommand accepts.
struct Arguments {
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, Variant>> assignments;
    // --device-set NAME=VALUE: values put into the simulated device's memory.
    std::vector<std::pair<std::string, Variant>> deviceAssignments;
    std::map<std::string, std::string> options;  // valued options and flags ("" for a flag)

    bool Has(const std::string& option) const { return options.count(option) != 0; }
    std::optional<std::string> Get(const std::string& option) const {
        const auto it = options.find(option);
        if (it == options.end()) return std::nullopt;
        return it->second;
    }
};

// One option a subcommand accepts: a flag when `value` is null, else an
// option taking one word shown as `value` in the help. --set and
// --device-set take NAME=VALUE and may be repeated.
struct OptionSpec {
    const char* name;
    const char* value;
    const char* description;
};

// The language of --lang: two lower-case letters such as de; "en" when the
// option is not given. A usage error when malformed.
std::string LanguageOption(const Arguments& arguments);

}  // namespace dd::ddhost
