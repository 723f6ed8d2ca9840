/*
 * Finds a variable's row by exact name, searching the four groups in turn; the first match wins.
 */
#include "component/variables/variable_tables.h"

#include "component/variables/variable_builder.h"

namespace dd {

const VariableRow* FindVariableRow(std::string_view name) {
    for (const auto group : {StandardVariableRows(), DeviceParameterRows(), ServiceParameterRows(),
                             HostLocalVariableRows()}) {
        for (const auto& row : group) {
            // The pointer refers to the table's own row, not a copy.
            if (row.name == name) return &row;
        }
    }
    return nullptr;
}

}  // namespace dd
