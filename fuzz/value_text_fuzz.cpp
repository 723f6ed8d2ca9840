// Values as people type them and as the host shows them: the command line's
// option values (numbers, seconds, addresses, languages, assignments),
// number texts, display formats and the value check of a few variables of
// each kind, which reads VALUE of set, --set and --device-set. The input is
// "FORMAT\nVALUE".

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/ip_endpoint.h"
#include "fuzz/component_pin.h"
#include "host/core/reference_host.h"
#include "host/jobs/display_format.h"
#include "host/jobs/value_check.h"
#include "tools/ddhost/cli/command_line.h"

namespace {

using namespace dd::ddhost;

constexpr CommandOption kOptions[] = {WholeNumberOption("--count", "N", "", 1, kNoUpperLimit),
                                      WholeNumberOption("--response-code", "N", "", 0, 255),
                                      SecondsOption("--trend-interval", "", 0.05, 60),
                                      EndpointOption("--listen", "HOST:PORT", ""),
                                      LanguageCodeOption("--lang", ""),
                                      SettingsOption("--set", "")};

constexpr const char* kVariables[] = {
    "parTankShape", "device_status", "parDelayTimeOnLostEcho", "parCommAddress", "parOffsetOfMeasuredDist",
    "parTagNumber", "date"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PinComponent();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const auto newline = input.find('\n');
    const std::string format = input.substr(0, newline);
    const std::string text = newline == std::string::npos ? std::string() : input.substr(newline + 1);

    for (const auto& option : kOptions) ReadOptionValue(option, text);
    try {
        dd::hart::ParseIpEndpoint(text, {5094, 1});
    } catch (const dd::hart::EndpointError&) {
        // refused, as it should be for most inputs
    }
    dd::host::FormatValue(format, dd::Variant(text));
    const auto number = dd::Variant::ParseNumber(text);
    if (number) dd::host::FormatValue(format, dd::Variant(*number));
    for (const char* variable : kVariables) {
        dd::host::StoredValue(RegisteredHost(), variable, dd::Variant(text));
        if (number) dd::host::StoredValue(RegisteredHost(), variable, dd::Variant(*number));
    }
    return 0;
}
