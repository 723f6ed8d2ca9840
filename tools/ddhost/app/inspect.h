#pragma once

// The JSON documents of ddhost's inspection interface: what a host object
// holds after the component filled it. A property nothing wrote is omitted.

#include <string>
#include <vector>

#include "host/core/reference_host.h"
#include "tools/ddhost/app/json_values.h"

namespace dd::ddhost {

Json IdentityJson(host::ReferenceHost& host);
Json ItemsJson(host::ReferenceHost& host);

// Null when the kind is not one of the inspectable kinds.
bool IsDumpKind(const std::string& kind);
Json DumpJson(host::ReferenceHost& host, const std::string& kind, const std::string& name);

// DumpJson of every registered item, in registration order.
std::vector<Json> DumpAllJson(host::ReferenceHost& host);

}  // namespace dd::ddhost
