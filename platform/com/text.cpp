/*
 * Converts strings between UTF-8 and UTF-16 by asking the platform for the size first and filling
 * a buffer of that size second; BSTRs are built on top of that conversion.
 */
#include "platform/com/text.h"

namespace dd::com {

std::wstring WideFromUtf8(std::string_view text) {
    // The platform call fails on a length of 0, so empty text is answered here.
    if (text.empty()) return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

std::string Utf8FromWide(std::wstring_view text) {
    if (text.empty()) return {};
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), size, nullptr, nullptr);
    return narrow;
}

BSTR NewBstr(std::string_view text) {
    const std::wstring wide = WideFromUtf8(text);
    // Passing the length keeps embedded null characters, which a null-terminated copy would cut
    // off.
    return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

HRESULT ReturnText(std::string_view text, BSTR* out) {
    if (out == nullptr) return E_POINTER;
    *out = NewBstr(text);
    return *out == nullptr ? E_OUTOFMEMORY : S_OK;
}

}  // namespace dd::com
