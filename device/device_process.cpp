/*
 * Computes what the transmitter measures at a given second and stores level, distance, primary
 * value, current and percent of range in the device memory. Measure first finds a level, simulated
 * or from a sine-shaped fill, then turns it into the shown value, the share of the range and
 * finally the current. The helpers only read settings, and the five results are stored at the end,
 * so no run depends on the results of an earlier one. The returned flags go into the field device
 * status, while a current fixed by command is passed in because it is not kept in memory.
 */
#include "device/device_process.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "device/device_wire.h"

namespace dd::device {
namespace {

constexpr double kLowestFill = 0.2;
constexpr double kHighestFill = 0.9;
constexpr double kCurrentAtEmpty = 4.0;
constexpr double kCurrentSpan = 16.0;
// These limits bind only while the current follows the process. They lie at shares of -0.0125 and
// 1.03125 of the range.
constexpr double kCurrentMinimum = 3.8;
constexpr double kCurrentMaximum = 20.5;
constexpr double kMultidropCurrent = 4.0;
constexpr int kTablePoints = 32;

// Codes of the device's settings.
constexpr int kUnitPercent = 57;
constexpr int kLinearisationCylinder = 245;
constexpr int kLinearisationTable = 4;
constexpr int kSimulateLevel = 1;
constexpr int kSimulateVolume = 2;
constexpr int kSimulateCurrent = 3;
constexpr int kCurrentTurnDown = 1;
constexpr int kCurrentFixed = 2;

// A sine around 0.55 with a swing of 0.35: 0.55 at 0 s, 0.9 at 150 s and 0.2 at 450 s, then again
// every 600 s.
double FillFraction(double seconds) {
    const double middle = (kLowestFill + kHighestFill) / 2;
    const double swing = (kHighestFill - kLowestFill) / 2;
    return middle + swing * std::sin(2 * std::numbers::pi * seconds / kFillCycleSeconds);
}

// The mode holds two choices: 2 and 3 show the room left above the level, 1 and 3 show a length
// without conversion to the customer unit. Mode 0 does neither.
bool UllageMode(std::int64_t mode) { return mode == 2 || mode == 3; }
bool DistanceUnitMode(std::int64_t mode) { return mode == 1 || mode == 3; }

// Share of a horizontal cylinder's volume below a level, the level given as a
// share of the diameter.
double CylinderShare(double levelShare) {
    // The clamp keeps the argument of acos between -1 and 1 when the level lies outside the
    // vessel. The circle segment gives 0.5 for a half-full vessel, but only about 0.196 at a
    // quarter of the diameter.
    const double h = std::clamp(levelShare, 0.0, 1.0);
    const double angle = 2 * std::acos(1 - 2 * h);
    return (angle - std::sin(angle)) / (2 * std::numbers::pi);
}

// The customer's table: the leading points with rising levels, at least two.
std::optional<double> FromTable(const DeviceMemory& memory, double level) {
    std::vector<std::pair<double, double>> points;
    for (int n = 0; n < kTablePoints; ++n) {
        const double x = memory.Real("LEInputLevelManual_1_" + std::to_string(n));
        const double y = memory.Real("LE_InputVolume_1_" + std::to_string(n));
        // The first level that does not rise ends the table, so levels 0, 2, 5, 0 leave three
        // points. It also keeps x1 - x0 above zero in the interpolation below.
        if (!points.empty() && x <= points.back().first) break;
        points.emplace_back(x, y);
    }
    if (points.size() < 2) return std::nullopt;
    // Levels outside the table take the volume of the nearest end point; nothing is extrapolated.
    if (level <= points.front().first) return points.front().second;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const auto [x0, y0] = points[i - 1];
        const auto [x1, y1] = points[i];
        // With points (2, 30) and (5, 100), a level of 3.5 gives 30 + 70 * 1.5 / 3 = 65.
        if (level <= x1) return y0 + (y1 - y0) * (level - x0) / (x1 - x0);
    }
    return points.back().second;
}

double CustomerValue(const DeviceMemory& memory, double shown, double share) {
    const auto scaled = [&](double s) {
        return memory.Integer("parCustomerUnit") == kUnitPercent ? s * 100 : s * memory.Real("parMaxVolume");
    };
    switch (memory.Integer("parLinearisation")) {
        case kLinearisationCylinder: {
            const double diameter = memory.Real("parCylinderVessel");
            // A diameter of zero or less cannot divide the level, so the linear share is used
            // instead. With a diameter of 2.5, a shown level of 1.25 gives 50 percent.
            return diameter > 0 ? scaled(CylinderShare(shown / diameter)) : scaled(share);
        }
        case kLinearisationTable:
            return FromTable(memory, shown).value_or(share * 100);
        default:
            return scaled(share);
    }
}

void Store(DeviceMemory& memory, const std::string& name, double value) {
    memory.Set(name, static_cast<double>(ToSingle(value)));
}

// The values every measurement produces, named once: the device measures
// for every reply.
const std::string kMeasuredLevel = "parMeasuredLevel";
const std::string kMeasuredDistance = "parMeasuredDistance";
const std::string kMeasuredValue = "parMeasuredValue";
const std::string kCurrentOutput = "parCurrentOutput";
const std::string kPercentRange = "percent_range";

}  // namespace

LoopCurrentState Measure(DeviceMemory& memory, double seconds, std::optional<double> fixedCurrent) {
    const double span = memory.Real("parFullCalibration");
    const auto simulation = memory.Integer("parSimulation");
    double level = simulation == kSimulateLevel ? memory.Real("parSimulationValueLevel") : span * FillFraction(seconds);
    // The offset applies to a simulated level too. Distance is derived afterwards and shrinks by
    // the same amount.
    level += memory.Real("parOffsetOfMeasuredDist");
    const double distance = memory.Real("parEmptyCalibration") - level;

    const auto mode = memory.Integer("parLevelUllageMode");
    const double shown = UllageMode(mode) ? span - level : level;
    // With a span of 8, a level of 4.4 gives 0.55. The share is not limited to 0 to 1, which lets
    // the current reach its limits.
    const double share = span > 0 ? shown / span : 0.0;
    double value = DistanceUnitMode(mode) ? shown : CustomerValue(memory, shown, share);
    // Must come before the turn-down step, which derives its share from this value.
    if (simulation == kSimulateVolume) value = memory.Real("parSimulationValueVolume");

    // Percent of range: of the span, or of the 4 mA to 20 mA values when the
    // output is turned down.
    double rangeShare = share;
    if (memory.Integer("parCurrentOutputMode") == kCurrentTurnDown) {
        const double at4 = memory.Real("par4mAValue");
        const double at20 = memory.Real("par20mAValue");
        // Equal end values would divide by zero, so the share of the span then stays. With ends of
        // 20 and 80, a value of 50 gives 0.5 and thus 12 mA.
        if (at20 != at4) rangeShare = (value - at4) / (at20 - at4);
    }

    LoopCurrentState state;
    double current = kCurrentAtEmpty + kCurrentSpan * rangeShare;
    // Branch order is precedence: the commanded current, multidrop, simulation, then the
    // fixed-current setting. Only the last branch follows the process and clears the flag.
    state.fixed = true;
    if (fixedCurrent) {
        current = *fixedCurrent;
    } else if (memory.Integer("parCommAddress") != 0) {
        current = kMultidropCurrent;
    } else if (simulation == kSimulateCurrent) {
        current = memory.Real("parSimulationValueCurrent");
    } else if (memory.Integer("parCurrentOutputMode") == kCurrentFixed) {
        current = memory.Real("parFixedCurrentValue");
    } else {
        state.fixed = false;
        if (current < kCurrentMinimum || current > kCurrentMaximum) {
            current = std::clamp(current, kCurrentMinimum, kCurrentMaximum);
            state.saturated = true;
        }
    }

    Store(memory, kMeasuredLevel, level);
    Store(memory, kMeasuredDistance, distance);
    Store(memory, kMeasuredValue, value);
    Store(memory, kCurrentOutput, current);
    // Percent of range is neither limited nor replaced by a held current: a share of 1.1 reports
    // 110 while the output stops at 20.5 mA.
    Store(memory, kPercentRange, rangeShare * 100);
    return state;
}

}  // namespace dd::device
