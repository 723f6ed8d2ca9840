#pragma once

#include "platform/com/dd_server.h"
#include "platform/com/dispatch_object.h"

namespace dd::com {

// The KernelInformation class over COM: the component's answers, pictures
// made from the library's own icon resources.
HRESULT CreateKernelInformation(REFIID iid, void** out);

}  // namespace dd::com
