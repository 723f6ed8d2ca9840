#pragma once

// The conditions that change what a menu shows. parOperationCode is the
// device's unlock parameter: 412, 673 and 437 open the user-level
// parameters; 48205, 48204, 568, 673 and 437 make the service parameters
// visible, and so does the print switch.

#include "component/menus/menu_row.h"

namespace dd::menu_conditions {

// The service menu is shown.
inline constexpr Comparison kServiceViewTests[] = {
    {"parOperationCode", Relation::Equal, 48205}, {"parOperationCode", Relation::Equal, 48204},
    {"parOperationCode", Relation::Equal, 568},   {"parOperationCode", Relation::Equal, 673},
    {"parOperationCode", Relation::Equal, 437},   {"PrintActivate", Relation::Greater, 0},
};
inline constexpr ConditionGroup kServiceViewGroups[] = {{kServiceViewTests}};
inline constexpr MenuCondition kServiceView{"service view", kServiceViewGroups};

// Simulation may not be changed: overspill-protection mode ("german WHG"),
// write protection, or the user level not unlocked.
inline constexpr Comparison kOverspillProtectionMode[] = {{"parOperationMode", Relation::Equal, 1}};
inline constexpr Comparison kWriteProtected[] = {{"write_protect", Relation::Greater, 0}};
inline constexpr Comparison kUserLevelCodes[] = {
    {"parOperationCode", Relation::Equal, 412},
    {"parOperationCode", Relation::Equal, 673},
    {"parOperationCode", Relation::Equal, 437},
};
inline constexpr ConditionGroup kSimulationLockGroups[] = {
    {kOverspillProtectionMode},
    {kWriteProtected},
    {kUserLevelCodes, /*negated=*/true},
};
inline constexpr MenuCondition kSimulationLock{"simulation lock", kSimulationLockGroups};

}  // namespace dd::menu_conditions
