#include "device/device_state.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "device/device_wire.h"
#include "hart/unit_scales.h"

namespace dd::device {
namespace {

// Codes of the unlock parameter that open the user-level parameters. The
// description's own handling rules decide for every variable that has one;
// these codes decide for the values it leaves to the host (the tag, the
// linearisation points), which the transmitter keeps at user level.
// Distances the device holds in its distance unit besides those whose unit
// the description relates to it: the sensor limits that command 14 reports
// in the distance unit.
constexpr const char* kSensorDistances[] = {"sensor_upper_limit", "sensor_lower_limit", "sensor_minimum_span"};

constexpr const char* kDistanceUnit = "parDistanceUnit";
constexpr std::int64_t kMetres = 45;
constexpr std::int64_t kFeet = 44;

// A length kept as the device keeps it: a single-precision float.
double Converted(double value, double fromMetres, double toMetres) {
    return static_cast<double>(static_cast<float>(value * fromMetres / toMetres));
}

// The values the description's rules read once the distance unit is `unit`.
host::DataSet WithDistanceUnit(const DeviceMemory& memory, std::int64_t unit) {
    DeviceMemory changed = memory;
    changed.Set(kDistanceUnit, unit);
    return changed.DescriptionValues();
}

constexpr std::int64_t kUserUnlockCodes[] = {412, 673, 437};

constexpr const char* kUnlockParameter = "parOperationCode";
constexpr const char* kOperatingMode = "parOperationMode";
constexpr std::int64_t kWhgMode = 1;

constexpr const char* kAdditionalStatus[] = {"xmtr_specific_status_0", "xmtr_specific_status_1",
                                             "xmtr_specific_status_2", "xmtr_specific_status_3",
                                             "xmtr_specific_status_4", "xmtr_specific_status_5"};

bool Above(const Variant& value, double limit) {
    if (value.IsReal()) return ToSingle(value.AsReal()) > ToSingle(limit);
    return value.ToReal() > limit;
}

bool Below(const Variant& value, double limit) {
    if (value.IsReal()) return ToSingle(value.AsReal()) < ToSingle(limit);
    return value.ToReal() < limit;
}

}  // namespace

DeviceState::DeviceState(const DeviceOptions& options)
    : description_(options.componentPath), writeProtected_(options.writeProtected) {
    LoadFactorySettings(memory_, description_, options);
    Measure(0);
}

void DeviceState::FindLengths() {
    // Asked of the description at the first change of unit only: most
    // devices never see one, and a fleet of them starts faster.
    if (lengthsFound_) return;
    lengthsFound_ = true;
    distances_ = description_.UnitFollowers(kDistanceUnit);
    distances_.insert(distances_.end(), std::begin(kSensorDistances), std::end(kSensorDistances));

    // Lengths too small for the distance unit (millimetres or inches) and
    // speeds carry a unit text of their own that the description makes
    // metric or imperial with the distance unit: the values it names.
    const auto metric = WithDistanceUnit(memory_, kMetres);
    const auto imperial = WithDistanceUnit(memory_, kFeet);
    for (const auto& [name, value] : memory_.values().values()) {
        if (!value.IsReal()) continue;
        const auto metricUnit = description_.UnitText(name, metric);
        if (hart::MetresPerUnitText(metricUnit) && metricUnit != description_.UnitText(name, imperial)) {
            smallLengths_.push_back(name);
        }
    }
}

void DeviceState::ConvertDistances(std::int64_t to) {
    const std::int64_t from = memory_.Integer(kDistanceUnit);
    const auto old = hart::MetresPerUnit(from);
    const auto wanted = hart::MetresPerUnit(to);
    if (!old || !wanted || from == to) return;
    FindLengths();
    const auto before = memory_.DescriptionValues();
    const auto after = WithDistanceUnit(memory_, to);
    for (const auto& name : smallLengths_) {
        const auto oldUnit = hart::MetresPerUnitText(description_.UnitText(name, before));
        const auto newUnit = hart::MetresPerUnitText(description_.UnitText(name, after));
        if (oldUnit && newUnit) memory_.Set(name, Converted(memory_.Real(name), *oldUnit, *newUnit));
    }
    for (const auto& name : distances_) {
        if (memory_.Has(name)) memory_.Set(name, Converted(memory_.Real(name), *old, *wanted));
    }
}

std::uint8_t DeviceState::Write(const std::vector<Assignment>& assignments, const RefusalCodes& codes) {
    if (writeProtected_) return response::kWriteProtected;
    const auto values = memory_.DescriptionValues();
    std::vector<WriteRules> rules;
    for (const auto& assignment : assignments) {
        rules.push_back(description_.Rules(assignment.variable, values));
        if (!Writable(assignment.variable, rules.back())) return response::kAccessRestricted;
    }
    for (std::size_t i = 0; i < assignments.size(); ++i) {
        if (const auto code = CheckValue(assignments[i], rules[i], codes); code != response::kSuccess) return code;
    }
    for (const auto& assignment : assignments) {
        if (assignment.variable == kDistanceUnit) ConvertDistances(assignment.value.ToInteger());
    }
    for (const auto& assignment : assignments) memory_.Set(assignment.variable, assignment.value);
    configurationChanged_ = true;
    return response::kSuccess;
}

bool DeviceState::Writable(const std::string& variable, const WriteRules& rules) const {
    // In WHG mode (overspill protection) the configuration is sealed; only
    // the unlock parameter still takes a value.
    if (memory_.Integer(kOperatingMode) == kWhgMode && variable != kUnlockParameter) return false;
    if (rules.writable) return *rules.writable;
    return std::ranges::find(kUserUnlockCodes, memory_.Integer(kUnlockParameter)) != std::end(kUserUnlockCodes);
}

std::uint8_t DeviceState::CheckValue(const Assignment& assignment, const WriteRules& rules, const RefusalCodes& codes) {
    const Variant& value = assignment.value;
    if (value.IsString()) return response::kSuccess;
    if (value.IsReal() && !std::isfinite(value.AsReal())) return codes.invalid;
    const auto whole = value.ToInteger();
    if (rules.enumerated && !rules.entries.empty() && std::ranges::find(rules.entries, whole) == rules.entries.end()) {
        return codes.invalid;
    }
    if (rules.bitEnumerated && (whole & ~rules.bits) != 0) return codes.invalid;
    for (const auto& maximum : {rules.maximum, assignment.maximum}) {
        if (maximum && Above(value, *maximum)) return codes.tooHigh;
    }
    for (const auto& minimum : {rules.minimum, assignment.minimum}) {
        if (minimum && Below(value, *minimum)) return codes.tooLow;
    }
    return response::kSuccess;
}

std::uint8_t DeviceState::Status(Master master) const {
    std::uint8_t bits = 0;
    if (configurationChanged_) bits |= status::kConfigurationChanged;
    if (coldStart_[static_cast<std::size_t>(master)]) bits |= status::kColdStart;
    for (const char* name : kAdditionalStatus) {
        if (memory_.Integer(name) != 0) bits |= status::kMoreStatus;
    }
    if (loopCurrent_.fixed) bits |= status::kCurrentFixed;
    if (loopCurrent_.saturated) bits |= status::kCurrentSaturated;
    return bits;
}

void DeviceState::Restart() {
    fixedCurrent_.reset();
    ResetVolatileSettings(memory_);
    coldStart_ = {true, true};
}

void DeviceState::Measure(double seconds) { loopCurrent_ = device::Measure(memory_, seconds, fixedCurrent_); }

}  // namespace dd::device
