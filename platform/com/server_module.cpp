/*
 * Remembers the library's own module handle when the process attaches, then derives from it the
 * file path and, through that path, the embedded type library. The handle must be set first: while
 * it is null, the path would be that of the host's executable.
 */
#include "platform/com/server_module.h"

#include <string>

namespace dd::com {
namespace {

HMODULE& ModuleHandle() {
    static HMODULE module = nullptr;
    return module;
}

}  // namespace

HMODULE ServerModule() { return ModuleHandle(); }

std::wstring ServerModuleFile() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(ServerModule(), path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        // A path that does not fit returns the whole buffer size, so only a smaller length is
        // complete; otherwise the buffer doubles.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

ITypeInfo* LoadServerTypeInfo(REFGUID interfaceId, HRESULT* result) {
    ITypeLib* library = nullptr;
    HRESULT hr = LoadTypeLibEx(ServerModuleFile().c_str(), REGKIND_NONE, &library);
    ITypeInfo* info = nullptr;
    if (SUCCEEDED(hr)) {
        hr = library->GetTypeInfoOfGuid(interfaceId, &info);
        library->Release();
    }
    if (result != nullptr) *result = hr;
    return SUCCEEDED(hr) ? info : nullptr;
}

}  // namespace dd::com

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        dd::com::ModuleHandle() = instance;
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}
