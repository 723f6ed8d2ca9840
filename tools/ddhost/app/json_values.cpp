/*
 * Tests the variant's kinds in turn; whatever is not empty, Boolean, integer or real becomes a
 * JSON string.
 */
#include "tools/ddhost/app/json_values.h"

namespace dd::ddhost {

Json ValueJson(const Variant& value) {
    if (value.IsEmpty()) return nullptr;
    if (value.IsBool()) return value.AsBool();
    if (value.IsInteger()) return value.AsInteger();
    if (value.IsReal()) return value.AsReal();
    return value.AsString();
}

}  // namespace dd::ddhost
