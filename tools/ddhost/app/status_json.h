#pragma once

// The device's status as both front ends give it: each status byte and
// error enumeration with its label, value and text, the bits set, and
// whether all of it is clear.

#include <vector>

#include "host/jobs/device_observation.h"
#include "tools/ddhost/app/json_values.h"

namespace dd::ddhost::app {

// {"status": [{variable, label, value, text, clear[, bits]}...], "clear": all clear}
Json StatusJson(const std::vector<host::StatusItem>& items);

}  // namespace dd::ddhost::app
