#pragma once

#include <ostream>

#include "frame/host/variant.h"
#include "host/call_trace.h"

namespace dd {

// Lets GoogleTest show a Variant as its value in failure messages.
inline void PrintTo(const Variant& value, std::ostream* out) { *out << host::TraceText(value); }

}  // namespace dd
