/*
 * Joins the four menu tables into one list of pointers, built on the first call and then kept; the
 * rows themselves stay in their tables.
 */
#include "component/menus/menu_tables.h"

#include <vector>

namespace dd {
namespace {

std::vector<const MenuRow*> CollectRows() {
    std::vector<const MenuRow*> rows;
    for (const auto table : {MatrixMenuRows(), ServiceMenuRows(), UploadMenuRows(), TopMenuRows()}) {
        for (const MenuRow& row : table) rows.push_back(&row);
    }
    return rows;
}

}  // namespace

std::span<const MenuRow* const> AllMenuRows() {
    static const std::vector<const MenuRow*> rows = CollectRows();
    return rows;
}

}  // namespace dd
