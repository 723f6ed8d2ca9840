#pragma once

// What the observer of a method run sees of each call: the operation, its
// arguments and what it answered, as JSON values.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "host/core/method_services.h"

namespace dd::host {

// One call a method made on its services object.
struct ServicesCall {
    std::string method;          // the method whose run made the call
    std::string call;            // the operation
    Json args = Json::array();   // its arguments
    std::optional<Json> result;  // what it answered, for reads (Get*, Aborted, AbortMethods)
    std::optional<Json> status;  // the status bytes Send filled

    // "AssignInt(\"Lin2index\",212)", "GetInt(\"IsOnline\")=0"
    std::string Text() const;
};

}  // namespace dd::host
