#pragma once

// The JSON form both front ends give values in: the command line's output
// and the browser's answers.

#include <nlohmann/json.hpp>

#include "model/variant.h"

namespace dd::ddhost {

using Json = nlohmann::ordered_json;

// null, a Boolean, an integer, a real or a text, as the value holds it.
Json ValueJson(const Variant& value);

}  // namespace dd::ddhost
