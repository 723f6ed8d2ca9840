#pragma once

#include "platform/com/windows_api.h"

namespace dd::com {

// Enters both classes (in-process server, apartment threading, ProgID,
// type library) and the type library into the system registry.
HRESULT RegisterServer();
// Removes exactly the keys RegisterServer adds; keys that are already gone
// are no failure.
HRESULT UnregisterServer();

}  // namespace dd::com
