/*
 * Holds the fixed names and version text of the device, plus the resource numbers by which the
 * icon code picks a drawing.
 */
#pragma once

#include <string_view>

namespace dd {

// Identity values of the device, all fixed in the component.
inline constexpr std::string_view kServerName = "ZEBQMK_He35d0201";
// Repeats kServerName as a separate literal, so a rename must change both.
inline constexpr std::string_view kServerFileName = "ZEBQMK_He35d0201.dll";
inline constexpr std::string_view kDeviceName = "Velomir M / KVT 2xx / V2.00";
inline constexpr std::string_view kDeviceDescription = "Level (Microwave)";
inline constexpr std::string_view kManufacturerName = "Quenmark";
// The leading space belongs to the value and counts in comparisons.
inline constexpr std::string_view kLocalVersion = " 1.4.188.39";
inline constexpr std::string_view kHelpFileName = "";

inline constexpr int kManufacturerIconResource = 100;
inline constexpr int kDeviceIconResource = 101;

}  // namespace dd
