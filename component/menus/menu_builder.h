#pragma once

// Entry of the menus subsystem for the data model's dispatch.

#include <string_view>

#include "component/builder/build_context.h"

namespace dd {

struct MenuRow;

const MenuRow* FindMenuRow(std::string_view name);
void BuildMenu(const BuildContext& context, const MenuRow& row, IMenu& menu);

}  // namespace dd
