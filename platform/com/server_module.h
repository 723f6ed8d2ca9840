#pragma once

// The loaded server library: its module handle and file, and its type
// library.

#include <string>

#include "platform/com/windows_api.h"

namespace dd::com {

HMODULE ServerModule();
// Full path of the library file, as the loader knows it.
std::wstring ServerModuleFile();

// Type information of one interface of the server's embedded type library.
// Null with the failure in *result when the library cannot be loaded.
ITypeInfo* LoadServerTypeInfo(REFGUID interfaceId, HRESULT* result);

}  // namespace dd::com
