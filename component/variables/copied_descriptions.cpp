/*
 * Finds one entry of a code table by walking from the variable to its type, with each step checked
 * under a message that names the table.
 */
#include <string>

#include "component/builder/references.h"
#include "component/variables/attribute_steps.h"

namespace dd {

std::string CopiedDescription(const BuildContext& context, std::string_view table, std::int32_t value) {
    const std::string name(table);
    auto found = GetVariable(context, table);
    auto item = Need(found->AsItem(), "AsItem of variable " + name).AsVariable();
    auto type = Need(item, "AsVariable of variable " + name).VarType();
    auto entry = Need(type, "VarType of variable " + name).EnumValue(value);
    // Raised here so that the message names both the table and the missing value.
    if (!entry) {
        throw HostError("the code table " + name + " has no entry " + std::to_string(value) +
                        " to take a description from");
    }
    return entry->Description();
}

}  // namespace dd
