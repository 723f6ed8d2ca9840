#pragma once

// Settings the device takes but cannot measure with, told to the user
// before they reach it, in the words of the device's own messages:
//   - a linearisation table is used from its first point as long as the
//     levels rise; the device needs two such points (W611) and reports a
//     curve that is not monotone (W601): a level that does not rise with
//     points after it still in use, or a volume that falls as the level rises;
//   - the full calibration is the span from the empty level up to the full
//     level; a span beyond the empty calibration (the distance down to the
//     empty level) puts the full level above the sensor.

#include <optional>
#include <string>
#include <vector>

#include "host/jobs/table_transfer.h"

namespace dd::host {

class ReferenceHost;

// What the device will say about the table, one line each; none when it
// uses every point it is given or the points after the last rising one are
// all zero (unused).
std::vector<std::string> TableWarnings(ReferenceHost& host, const std::vector<TablePointValues>& points);

// The contradiction between the host's empty and full calibration, when
// there is one.
std::optional<std::string> CalibrationWarning(ReferenceHost& host);

// The variables CalibrationWarning reads.
bool IsCalibration(const std::string& variable);

}  // namespace dd::host
