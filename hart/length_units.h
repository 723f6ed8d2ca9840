#pragma once

// The HART unit codes of lengths (common table 2) with what one unit is in
// metres: what a host needs to tell that 10 m and 32.808 ft are one length.

#include <cstdint>
#include <optional>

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

}  // namespace dd::hart
