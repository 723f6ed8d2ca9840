/*
 * Writes and removes the registry entries through which COM finds this library. RegisterServer
 * registers the type library embedded in the module's own file first, then the keys of each class
 * in kClasses, and undoes everything through UnregisterServer if a class fails. Both directions
 * derive their key names from the same table and helpers, so what is added can be found again for
 * removal.
 */
#include "platform/com/registration.h"

#include <string>

#include "platform/com/dd_server.h"
#include "platform/com/server_module.h"
#include "platform/com/windows_api.h"

namespace dd::com {
namespace {

struct ServerClass {
    const CLSID& clsid;
    const wchar_t* name;
};

// Registration and removal both loop over this table; an entry dropped from it leaves the keys of
// earlier registrations behind.
const ServerClass kClasses[] = {
    {CLSID_KernelInformation, L"KernelInformation"},
    {CLSID_DDDataModel, L"DDDataModel"},
};

constexpr wchar_t kLibraryName[] = L"ZEBQMK_He35d0201";

std::wstring GuidText(REFGUID guid) {
    // The text form with braces has 38 characters plus the terminator, so 40 is enough.
    wchar_t text[40] = {};
    StringFromGUID2(guid, text, 40);
    return text;
}

// For the second class this gives ZEBQMK_He35d0201.DDDataModel.
std::wstring ProgId(const ServerClass& entry) { return std::wstring(kLibraryName) + L"." + entry.name; }
std::wstring ClassKey(const ServerClass& entry) { return L"CLSID\\" + GuidText(entry.clsid); }

// Creates HKCR\key (and the keys above it) and sets one value; a null name
// is the key's default value.
HRESULT SetValue(const std::wstring& key, const wchar_t* name, const std::wstring& value) {
    HKEY handle = nullptr;
    LONG status = RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                                  nullptr, &handle, nullptr);
    if (status == ERROR_SUCCESS) {
        // The size is in bytes and includes the terminator: "1.0" is stored as (3 + 1) * 2 = 8
        // bytes.
        status = RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(handle);
    }
    return HRESULT_FROM_WIN32(status);
}

HRESULT DeleteTree(const std::wstring& key) {
    // Removes the key with all its subkeys, so InprocServer32, TypeLib and the others need no
    // calls of their own.
    const LONG status = RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str());
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND ? S_OK : HRESULT_FROM_WIN32(status);
}

HRESULT RegisterClass(const ServerClass& entry, const std::wstring& file) {
    const std::wstring classKey = ClassKey(entry);
    const std::wstring library = GuidText(LIBID_ZEBQMK_He35d0201);
    const std::wstring progId = ProgId(entry);
    const struct {
        std::wstring key;
        const wchar_t* name;
        std::wstring value;
    } values[] = {
        {classKey, nullptr, entry.name},
        {classKey + L"\\InprocServer32", nullptr, file},
        {classKey + L"\\InprocServer32", L"ThreadingModel", L"Apartment"},
        {classKey + L"\\ProgID", nullptr, progId},
        {classKey + L"\\TypeLib", nullptr, library},
        {classKey + L"\\Version", nullptr, L"1.0"},
        {progId, nullptr, entry.name},
        {progId + L"\\CLSID", nullptr, GuidText(entry.clsid)},
    };
    // Stops at the first failure and leaves the values already written; RegisterServer clears
    // them.
    for (const auto& value : values) {
        const HRESULT result = SetValue(value.key, value.name, value.value);
        if (FAILED(result)) return result;
    }
    return S_OK;
}

}  // namespace

HRESULT RegisterServer() {
    std::wstring file = ServerModuleFile();
    if (file.empty()) return SELFREG_E_CLASS;
    ITypeLib* library = nullptr;
    // REGKIND_NONE only loads the library, so registering it remains the explicit step below.
    HRESULT result = LoadTypeLibEx(file.c_str(), REGKIND_NONE, &library);
    if (FAILED(result)) return SELFREG_E_TYPELIB;
    result = RegisterTypeLib(library, file.data(), nullptr);
    library->Release();
    if (FAILED(result)) return SELFREG_E_TYPELIB;
    for (const auto& entry : kClasses) {
        if (FAILED(RegisterClass(entry, file))) {
            // The result is ignored, so the caller learns of the registration failure and not of
            // the cleanup.
            UnregisterServer();
            return SELFREG_E_CLASS;
        }
    }
    return S_OK;
}

HRESULT UnregisterServer() {
    HRESULT result = S_OK;
    for (const auto& entry : kClasses) {
        // A failure is remembered, but the loop goes on to the next class.
        if (FAILED(DeleteTree(ClassKey(entry))) || FAILED(DeleteTree(ProgId(entry)))) result = SELFREG_E_CLASS;
    }
    const HRESULT typeLibrary = UnRegisterTypeLib(LIBID_ZEBQMK_He35d0201, 1, 0, LANG_NEUTRAL, SYS_WIN64);
    // These two codes are tolerated, so a type library that is no longer registered is no failure.
    // An earlier class error keeps precedence over a type library error.
    if (FAILED(typeLibrary) && typeLibrary != TYPE_E_REGISTRYACCESS && typeLibrary != TYPE_E_CANTLOADLIBRARY &&
        result == S_OK) {
        result = SELFREG_E_TYPELIB;
    }
    return result;
}

}  // namespace dd::com
