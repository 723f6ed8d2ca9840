#pragma once

// The menu rows, one table per part of the menu tree. Labels are stored
// exactly as the host receives them.

#include <span>

#include "component/menus/menu_row.h"

namespace dd {

// matrix_parameters and its groups, and their offline copies under
// OfflineMenuDTM.
std::span<const MenuRow> MatrixMenuRows();
// SERVICE_MENU, the twelve service levels, and their offline copies.
std::span<const MenuRow> ServiceMenuRows();
// UploadMenuDTM: what the host reads from the device as one data set.
std::span<const MenuRow> UploadMenuRows();
// The roots, the print menus, device data, and the menus the host reaches
// by name or through its standard menu places.
std::span<const MenuRow> TopMenuRows();

// Every row of the tables above.
std::span<const MenuRow* const> AllMenuRows();

}  // namespace dd
