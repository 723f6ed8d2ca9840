#pragma once

// Strings across the COM boundary: the component works in UTF-8, the
// platform in UTF-16 (BSTR).

#include <string>
#include <string_view>

#include "platform/com/windows_api.h"

namespace dd::com {

std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

// A new BSTR holding the text; null only when memory runs out.
BSTR NewBstr(std::string_view text);

// Stores a new BSTR for the text into *out. E_POINTER for a null out,
// E_OUTOFMEMORY when it cannot be allocated.
HRESULT ReturnText(std::string_view text, BSTR* out);

}  // namespace dd::com
