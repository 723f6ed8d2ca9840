/*
 * Builds English warnings about settings the device accepts but cannot measure with. TableWarnings
 * first finds how many points from the start have rising levels, then checks the volumes inside
 * that run and looks for points in use behind it. CalibrationWarning compares two values the host
 * already holds. Both return text and set no value themselves.
 */
#include "host/jobs/plausibility.h"

#include "host/core/description_names.h"
#include "host/core/reference_host.h"
#include "host/jobs/value_text.h"

namespace dd::host {
namespace {

using names::kEmptyCalibration;
using names::kFullCalibration;
// The device's error memory lists its messages by their numbers.
constexpr std::int64_t kNotMonotone = 601;
constexpr std::int64_t kTooFewPoints = 611;

// Quotes the device's English entry for the message number, or gives "message 601" when the error
// variable has no such entry.
std::string DeviceMessage(ReferenceHost& host, std::int64_t code) {
    if (auto text = VariableEntryText(host, names::kActualError, code, "en")) return "\"" + *text + "\"";
    return "message " + std::to_string(code);
}

std::string Point(int n) { return "point " + std::to_string(n); }

}  // namespace

std::vector<std::string> TableWarnings(ReferenceHost& host, const std::vector<TablePointValues>& points) {
    std::vector<std::string> warnings;
    // Counts the leading points with strictly rising levels: 0, 10, 20, 0, 0 gives 3, an empty
    // table 0.
    std::size_t used = points.empty() ? 0 : 1;
    while (used < points.size() && points[used].level.ToReal() > points[used - 1].level.ToReal()) ++used;
    const auto said = [&](std::int64_t code) { return "; the device reports this as " + DeviceMessage(host, code); };
    if (used < 2) {
        warnings.push_back("the levels rise over fewer than two points from point 0" + said(kTooFewPoints));
    }
    for (std::size_t n = 1; n < used; ++n) {
        if (points[n].volume.ToReal() < points[n - 1].volume.ToReal()) {
            warnings.push_back(Point(points[n].point) + ": the volume " + PlainText(points[n].volume) +
                               " falls below that of " + Point(points[n - 1].point) + " (" +
                               PlainText(points[n - 1].volume) + ")" + said(kNotMonotone));
        }
    }
    // Zeros behind the run are unused points and bring no warning; with levels 0, 10, 10 the run
    // is 2 and point 2 is reported against point 1.
    bool laterInUse = false;
    for (std::size_t n = used; n < points.size(); ++n) {
        laterInUse = laterInUse || points[n].level.ToReal() != 0 || points[n].volume.ToReal() != 0;
    }
    if (used >= 1 && used < points.size() && laterInUse) {
        warnings.push_back(Point(points[used].point) + ": the level " + PlainText(points[used].level) +
                           " does not rise above that of " + Point(points[used - 1].point) + " (" +
                           PlainText(points[used - 1].level) + "), so the device uses only points 0 to " +
                           std::to_string(points[used - 1].point) + said(kNotMonotone));
    }
    return warnings;
}

std::optional<std::string> CalibrationWarning(ReferenceHost& host) {
    const Variant empty = host.values().Get(kEmptyCalibration);
    const Variant full = host.values().Get(kFullCalibration);
    if (!empty.Numeric() || !full.Numeric()) return std::nullopt;
    // Compared as float, so that 0.1 held as a double and 0.1 held as a float count as equal;
    // equal calibrations give no warning.
    if (static_cast<float>(full.ToReal()) <= static_cast<float>(empty.ToReal())) return std::nullopt;
    return std::string("the full calibration ") + kFullCalibration + " (" + PlainText(full) +
           ") spans more than the empty calibration " + kEmptyCalibration + " (" + PlainText(empty) +
           "): the full level would lie above the sensor";
}

bool IsCalibration(const std::string& variable) {
    return variable == kEmptyCalibration || variable == kFullCalibration;
}

}  // namespace dd::host
