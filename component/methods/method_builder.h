#pragma once

// Entry of the methods subsystem for the data model's dispatch.

#include <string>
#include <string_view>

#include "component/builder/build_context.h"

namespace dd {

struct MethodRow;

const MethodRow* FindMethodRow(std::string_view name);
void WriteMethodAttributes(const BuildContext& context, const MethodRow& row, IMethod& method);
// Runs the body of one method. `run` is the host's object for the run,
// passed on to GetMethodServices and to abort methods.
void RunMethodBody(const BuildContext& context, const MethodRow& row, const std::string& name, Ref<IHostObject>& run,
                   bool& inAbort);

}  // namespace dd
