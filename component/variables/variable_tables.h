#pragma once

// The variable rows, one table per group of the catalogue. Each table lists
// its rows in catalogue order.

#include <span>

#include "component/variables/variable_row.h"

namespace dd {

// HART universal and common-practice variables: code tables, identity,
// protocol and user data, status bytes.
std::span<const VariableRow> StandardVariableRows();
// The device's own configuration parameters.
std::span<const VariableRow> DeviceParameterRows();
// Service and diagnostic parameters (all valid under the service view).
std::span<const VariableRow> ServiceParameterRows();
// Variables that exist only in the host.
std::span<const VariableRow> HostLocalVariableRows();

}  // namespace dd
