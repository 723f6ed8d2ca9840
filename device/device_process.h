#pragma once

// The tank in front of the transmitter: a level that rises and falls slowly
// between a fifth and nine tenths of the span, and what the transmitter
// makes of it: distance, level, primary value in the customer unit (linear,
// horizontal cylinder or the customer's table), percent of range and loop
// current, with simulation, fixed current and multidrop as the device's
// settings ask.

#include <optional>

#include "device/device_memory.h"

namespace dd::device {

inline constexpr double kFillCycleSeconds = 600.0;

struct LoopCurrentState {
    bool fixed = false;      // not following the process
    bool saturated = false;  // held at a limit of the output
};

// Stores the measured values for the moment `seconds` into memory.
LoopCurrentState Measure(DeviceMemory& memory, double seconds, std::optional<double> fixedCurrent);

}  // namespace dd::device
