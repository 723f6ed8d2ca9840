#include "menus/menu_builder.h"

namespace dd {

struct MenuRow {};

const MenuRow* FindMenuRow(std::string_view) { return nullptr; }
void BuildMenu(const BuildContext&, const MenuRow&, IMenu&) {}

}  // namespace dd
