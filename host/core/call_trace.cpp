/*
 * Turns a variant into trace text by testing its kinds in turn; reals get 17 significant digits,
 * so different finite doubles never read alike.
 */
#include "host/core/call_trace.h"

#include <cstdio>

namespace dd::host {

std::string TraceText(const Variant& value) {
    if (value.IsEmpty()) return "Empty";
    if (value.IsBool()) return value.AsBool() ? "true" : "false";
    if (value.IsInteger()) return std::to_string(value.AsInteger());
    if (value.IsReal()) {
        char text[40];
        std::snprintf(text, sizeof text, "%.17g", value.AsReal());
        return text;
    }
    return "\"" + value.AsString() + "\"";
}

}  // namespace dd::host
