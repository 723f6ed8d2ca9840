#pragma once

// The lengths a host and the device must tell apart: what one unit is in
// metres, by its HART unit code (common table 2) and by the text a
// description writes beside a value, so that 10 m, 32.808 ft and
// 10000 mm are one length.

#include <cstdint>
#include <optional>
#include <string_view>

namespace dd::hart {

// Metres in one unit of `code`; none for a code that is no length.
constexpr std::optional<double> MetresPerUnit(std::int64_t code) {
    switch (code) {
        case 44: return 0.3048;  // ft
        case 45: return 1.0;     // m
        case 47: return 0.0254;  // in
        case 48: return 0.01;    // cm
        case 49: return 0.001;   // mm
        default: return std::nullopt;
    }
}

// Metres in one unit named by its text ("mm", "inch", ...); for a speed
// ("mm/s", "in/s") the metres per second in one unit. None for a text that
// names no length.
constexpr std::optional<double> MetresPerUnitText(std::string_view unit) {
    constexpr std::string_view kPerSecond = "/s";
    if (unit.size() > kPerSecond.size() && unit.ends_with(kPerSecond)) unit.remove_suffix(kPerSecond.size());
    struct Length {
        std::string_view text;
        double metres;
    };
    constexpr Length kLengths[] = {{"m", 1.0},     {"cm", 0.01},    {"mm", 0.001},
                                   {"ft", 0.3048}, {"in", 0.0254}, {"inch", 0.0254}};
    for (const auto& length : kLengths) {
        if (length.text == unit) return length.metres;
    }
    return std::nullopt;
}

// A speed's unit text: a length per second.
constexpr bool IsSpeedText(std::string_view unit) { return unit.find('/') != std::string_view::npos; }

}  // namespace dd::hart
