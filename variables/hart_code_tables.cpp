/*
 * Gives each code table its own accessor, all returning a default-constructed span with size zero
 * and a null data pointer. Callers can loop over a result without a special case, but must not
 * call front() or back() or index into it. The spans own no storage, so there is nothing to
 * release.
 */
#include "variables/hart_code_tables.h"

namespace dd {

std::span<const EnumEntry> UniqueDeviceTypeCodes() { return {}; }
std::span<const EnumEntry> RosemountModelCodes() { return {}; }
std::span<const EnumEntry> RosemountAnalyticalModelCodes() { return {}; }
std::span<const EnumEntry> KayrayModelCodes() { return {}; }
std::span<const EnumEntry> MicroMotionModelCodes() { return {}; }
std::span<const EnumEntry> EngineeringUnitCodes() { return {}; }
std::span<const EnumEntry> TransferFunctionCodes() { return {}; }
std::span<const EnumEntry> MaterialCodes() { return {}; }
std::span<const EnumEntry> AlarmSelectionCodes() { return {}; }
std::span<const EnumEntry> WriteProtectCodes() { return {}; }
std::span<const EnumEntry> CompanyIdentificationCodes() { return {}; }
std::span<const EnumEntry> BurstModeControlCodes() { return {}; }
std::span<const EnumEntry> PhysicalSignalingCodes() { return {}; }
std::span<const EnumEntry> FlagAssignmentCodes() { return {}; }
std::span<const EnumEntry> OperatingModeCodes() { return {}; }
std::span<const EnumEntry> AnalogOutputNumberCodes() { return {}; }

}  // namespace dd
