#pragma once

#include "platform/com/dd_server.h"
#include "platform/com/dispatch_object.h"

namespace dd::com {

// The DDDataModel class over COM.
HRESULT CreateDDDataModel(REFIID iid, void** out);

}  // namespace dd::com
