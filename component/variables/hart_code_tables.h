#pragma once

// The sixteen HART standard code tables (Common Tables for universal
// revision 5) as enumeration entries, in the order the description adds
// them. Texts: English default, then "|fr|", "|de|" and "|kt|" segments.

#include <span>

#include "component/variables/variable_row.h"

namespace dd {

std::span<const EnumEntry> UniqueDeviceTypeCodes();
std::span<const EnumEntry> RosemountModelCodes();
std::span<const EnumEntry> RosemountAnalyticalModelCodes();
std::span<const EnumEntry> KayrayModelCodes();
std::span<const EnumEntry> MicroMotionModelCodes();
std::span<const EnumEntry> EngineeringUnitCodes();
std::span<const EnumEntry> TransferFunctionCodes();
std::span<const EnumEntry> MaterialCodes();
std::span<const EnumEntry> AlarmSelectionCodes();
std::span<const EnumEntry> WriteProtectCodes();
std::span<const EnumEntry> CompanyIdentificationCodes();
std::span<const EnumEntry> BurstModeControlCodes();
std::span<const EnumEntry> PhysicalSignalingCodes();
std::span<const EnumEntry> FlagAssignmentCodes();
std::span<const EnumEntry> OperatingModeCodes();
std::span<const EnumEntry> AnalogOutputNumberCodes();

}  // namespace dd
