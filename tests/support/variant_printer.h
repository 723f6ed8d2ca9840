#pragma once

#include <ostream>

#include "host/core/call_trace.h"
#include "model/variant.h"

namespace dd {

// Lets GoogleTest show a Variant as its value in failure messages.
inline void PrintTo(const Variant& value, std::ostream* out) { *out << host::TraceText(value); }

}  // namespace dd
