#pragma once

// What one unit is worth, so that a host can tell that 10 m, 32.808 ft and
// 10000 mm are one length, or 1 m³ and 1000 l one volume: lengths by their
// HART unit code (common table 2) and by the text a description writes
// beside a value; volumes and masses by their code.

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

enum class Quantity { Length, Volume, Mass };

// A unit code's quantity and what one unit is in the quantity's base unit
// (metre, cubic metre, kilogram); none for a code of no such unit.
struct UnitScale {
    Quantity quantity;
    double inBase;
};
constexpr std::optional<UnitScale> ScaleOf(std::int64_t code) {
    if (const auto metres = MetresPerUnit(code)) return UnitScale{Quantity::Length, *metres};
    switch (code) {
        case 40: return UnitScale{Quantity::Volume, 0.003785411784};  // US gal
        case 41: return UnitScale{Quantity::Volume, 0.001};           // l
        case 42: return UnitScale{Quantity::Volume, 0.00454609};      // imperial gal
        case 43: return UnitScale{Quantity::Volume, 1.0};             // m³
        case 112: return UnitScale{Quantity::Volume, 0.028316846592}; // ft³
        case 236: return UnitScale{Quantity::Volume, 0.1};            // hl
        case 244: return UnitScale{Quantity::Volume, 0.001};          // dm³
        case 245: return UnitScale{Quantity::Volume, 0.000001};       // cm³
        case 61: return UnitScale{Quantity::Mass, 1.0};               // kg
        case 62: return UnitScale{Quantity::Mass, 1000.0};            // t
        case 63: return UnitScale{Quantity::Mass, 0.45359237};        // lb
        case 64: return UnitScale{Quantity::Mass, 907.18474};         // short ton
        default: return std::nullopt;
    }
}

// The factor that turns a value in unit `from` into the same in unit `to`;
// none where either is unknown or they measure different quantities.
constexpr std::optional<double> ConversionFactor(std::int64_t from, std::int64_t to) {
    if (from == to) return 1.0;
    const auto a = ScaleOf(from);
    const auto b = ScaleOf(to);
    if (!a || !b || a->quantity != b->quantity) return std::nullopt;
    return a->inBase / b->inBase;
}

// A speed's unit text: a length per second.
constexpr bool IsSpeedText(std::string_view unit) { return unit.find('/') != std::string_view::npos; }

}  // namespace dd::hart
