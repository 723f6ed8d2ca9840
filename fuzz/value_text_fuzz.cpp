// Values as people type them and as the host shows them: the command line's
// value parser, number texts, display formats and the value check of a few
// variables of each kind. The input is "FORMAT\nVALUE".

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/component_pin.h"
#include "host/display_format.h"
#include "host/reference_host.h"
#include "host/value_check.h"
#include "tools/ddhost/command_line.h"

namespace {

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

    const dd::Variant typed = dd::ddhost::ParseValue(text);
    dd::Variant::ParseNumber(text);
    dd::host::FormatValue(format, typed);
    if (const auto number = dd::Variant::ParseNumber(text)) dd::host::FormatValue(format, dd::Variant(*number));
    for (const char* variable : kVariables) {
        dd::host::StoredValue(RegisteredHost(), variable, typed);
        dd::host::StoredValue(RegisteredHost(), variable, dd::Variant(text));
    }
    return 0;
}
