#pragma once

#include <string>

#include "component/builder/build_context.h"

namespace dd {

// Runs a method's body through the method dispatch, as ExecuteMethodBody
// does; the abort sequence of a run uses it to run the abort methods.
void DispatchMethodBody(const BuildContext& context, const std::string& name, Ref<IHostObject>& run,
                        bool& inAbort);

}  // namespace dd
