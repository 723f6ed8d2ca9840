#pragma once

#include <span>

#include "component/methods/method_row.h"

namespace dd {

// The description's 29 methods in catalogue order.
std::span<const MethodRow> MethodTable();

}  // namespace dd
