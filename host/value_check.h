#pragma once

// Whether a value suits a variable as the description describes it at this
// moment (under the host's current values): a text for text and date
// variables, a number for the others, a whole one for integer, enumerated
// and index types; it fits the variable's size, is an entry of its
// enumeration or made of its bits, and lies within its range.

#include <optional>
#include <string>

#include "frame/host/variant.h"

namespace dd::host {

class ReferenceHost;

// Nothing when the value suits the variable, else why not, e.g.
// "9 is not an entry of its enumeration (0, 245, 2, 3, 4, 5)" or
// "25 is above its maximum 22".
std::optional<std::string> ValueProblem(ReferenceHost& host, const std::string& variable, const Variant& value);

}  // namespace dd::host
