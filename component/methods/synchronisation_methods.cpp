// Edit, read and write actions of variables: pairs of variables that hold
// the same device value kept in step, values adjusted offline when a unit or
// mode changes, a derived display value, and further device reads.
// IsOnline (0 offline, 1 online) tells whether a device is connected.

#include <optional>
#include <string_view>

#include "component/methods/linearisation_status.h"
#include "component/methods/method_bodies.h"
#include "model/method_model.h"

namespace dd::method_bodies {
namespace {

using enum AfterCheck;

// HART engineering unit codes of the lengths.
constexpr std::int16_t kFeet = 44;
constexpr std::int16_t kMetres = 45;
constexpr std::int16_t kInches = 47;
constexpr std::int16_t kMillimetres = 49;
constexpr std::int32_t kPercent = 57;

bool IsMetric(std::int16_t unit) { return unit == kMetres || unit == kMillimetres; }
bool IsImperial(std::int16_t unit) { return unit == kFeet || unit == kInches; }

// The same factor between the systems whatever the unit within a system.
constexpr double kMillimetresPerInch = 25.4;

// The lengths converted when the distance unit changes system offline.
constexpr std::string_view kLengthVariables[] = {
    "parFilterBreite",
    "parTubeDiameter",
    "parUnfilteredDistance",
    "parHystereseWidth",
    "parEchoLostRampUp",
    "parEchoLostRampDown",
    "parUnfilteredDistanceRaw",
    "parFefDistanceNear",
    "parFefDistanceFar",
    "parMinLevelBottomDet",
    "parLevelSpeed",
    "parZeroDistance",
    "parInactiveLength",
    "parTotalLength",
    "parPositionOfReferencePulse",
    "parMaxDeltaPlausibilityFu",
    "parUpperAreaPlausibilityFu",
};

// Output damping for the process conditions 0 to 5.
constexpr float kDampingByProcessCondition[] = {3, 10, 5, 5, 0, 0};

std::optional<float> DampingFor(std::int32_t processCondition) {
    if (processCondition < 0 || processCondition >= static_cast<std::int32_t>(std::size(kDampingByProcessCondition))) {
        return std::nullopt;
    }
    return kDampingByProcessCondition[processCondition];
}

// parAbsMaxMessDist_special: millimetres for a metric, inches for an
// imperial distance unit.
std::optional<float> SpecialDistanceFactor(std::int16_t distanceUnit) {
    switch (distanceUnit) {
        case kMetres:
            return 1000.0f;
        case kMillimetres:
            return 1.0f;
        case kFeet:
            return 12.0f;
        case kInches:
            return 1.0f;
        default:
            return std::nullopt;
    }
}

// The element of variable_array_val that holds parAbsMaxMessDist, and the
// one of parActualError.
constexpr std::int32_t kAbsMaxMessDistElement = 85;
constexpr std::int16_t kActualErrorElement = 2;

bool IsDistanceUnitMode(std::int16_t levelUllageMode) { return levelUllageMode == 1 || levelUllageMode == 3; }

}  // namespace

void SetIsOnline(MethodRun& run) {
    run.AssignInt("IsOnline", 1);
    run.SaveValues();
}

void AddressPostEditAction(MethodRun& run) {
    run.AssignVariable("parCommAddress", "polling_address");
    run.SaveValues();
}

void TagPostEditAction(MethodRun& run) {
    if (run.GetInt("IsOnline") != 0) return;
    run.AssignVariable("parTagNumber", "tag");
    run.SaveValues();
}

void TagNumberPostEditAction(MethodRun& run) {
    if (run.GetInt("IsOnline") != 0) return;
    run.AssignVariable("tag", "parTagNumber");
    run.SaveValues();
}

void SyncOperationCodeOffP(MethodRun& run) {
    run.SetDeviceStatusAction(255, kActionIgnore);
    run.SetXmtrResponseCodesAction(kActionIgnore);
    run.AssignVariable("parOperationCodeOffP", "parOperationCode");
    run.SaveValues();
}

void OperationCodeOffPPostEdit(MethodRun& run) {
    run.SetDeviceStatusAction(255, kActionIgnore);
    run.SetXmtrResponseCodesAction(kActionIgnore);
    run.AssignVariable("parOperationCode", "parOperationCodeOffP");
    run.SaveValues();
}

void SyncProcessConditionToOutputDamping(MethodRun& run) {
    if (const auto damping = DampingFor(run.GetLong("parProcessCondition"))) {
        run.AssignFloat("parOutputDamping", *damping);
    }
    run.SaveValues();
}

void DistanceUnitPreEdit(MethodRun& run) {
    // The cache keeps the unit as it was before the user's edit.
    run.AssignVariable("parDistanceUnit_cache", "parDistanceUnit");
    run.SaveValues();
}

void DistanceUnitOffline(MethodRun& run) {
    if (run.GetInt("IsOnline") != 0) return;
    if (!IsDistanceUnitMode(run.GetInt("parLevelUllageMode"))) return;
    run.AssignVariable("parCustomerUnit", "parDistanceUnit");
    run.SaveValues();
}

void DistanceUnitPostEdit(MethodRun& run) {
    const std::int16_t online = run.GetInt("IsOnline");
    const std::int16_t oldUnit = run.GetInt("parDistanceUnit_cache");
    const std::int16_t newUnit = run.GetInt("parDistanceUnit");
    if (online != 0) return;

    if (IsMetric(oldUnit) && IsImperial(newUnit)) {
        for (const auto length : kLengthVariables) {
            run.AssignFloat(length, static_cast<float>(run.GetFloat(length) / kMillimetresPerInch));
        }
    }
    if (IsImperial(oldUnit) && IsMetric(newUnit)) {
        for (const auto length : kLengthVariables) {
            run.AssignFloat(length, static_cast<float>(run.GetFloat(length) * kMillimetresPerInch));
        }
    }
    run.AssignVariable("parDistanceUnit_cache", "parDistanceUnit");
    run.SaveValues();
}

void LevelUllageModePostEditOffline(MethodRun& run) {
    if (run.GetInt("IsOnline") != 0) return;
    run.AssignInt("parLinearisation", 0);  // "linear"
    if (!linearisation::IsCustomerUnitMode(run.GetInt("parLevelUllageMode"))) {
        run.AssignVariable("parCustomerUnit", "parDistanceUnit");
    } else {
        run.AssignLong("parCustomerUnit", kPercent);
    }
    run.SaveValues();
}

void AbsMaxMessDistSpecialRecalc(MethodRun& run) {
    if (const auto factor = SpecialDistanceFactor(run.GetInt("parDistanceUnit"))) {
        const float distance = run.GetFloat("parAbsMaxMessDist");
        run.AssignFloat("parAbsMaxMessDist_special", distance * *factor);
    }
    run.SaveValues();
}

void ReadMaxDist(MethodRun& run) {
    if (run.GetInt("DownloadActive") != 0) return;
    run.AssignLong("variable_array_index", kAbsMaxMessDistElement);
    if (run.SendCommandTrans(174, 1) == EndRun) return;  // reads parAbsMaxMessDist
}

void StartMappingRecordPostRead(MethodRun& run) {
    if (run.GetInt("parStartMappingRecord") == 0) return;
    run.AssignInt("variable_array_index", kActualErrorElement);
    if (run.SendCommand(174) == EndRun) return;
}

}  // namespace dd::method_bodies
