// Checks the registered server as a Windows host sees it: registry entries,
// the registered type library, every resource of the library file, both
// classes through their vtables and through IDispatch, and the unload
// check. With "unregistered" it checks that no key of ours is left.
//
// Usage: dd_server_checks registered|unregistered PATH_OF_THE_DLL

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "component/frame/device_identity.h"
#include "component/frame/icon_artwork.h"
#include "model/server_interfaces.h"
#include "platform/com/dd_server.h"
#include "platform/com/tests/check.h"
#include "platform/com/text.h"
#include "platform/com/windows_api.h"

namespace {

using dd::com::Utf8FromWide;
using dd::com::test::Checks;

// Resource types by number: an icon image and an icon group.
const LPCWSTR kIconType = MAKEINTRESOURCEW(3);
const LPCWSTR kGroupIconType = MAKEINTRESOURCEW(14);

// Gives the braced form used in registry keys. That is 38 characters and a terminator, so 40 are
// enough.
std::wstring GuidText(REFGUID guid) {
    wchar_t text[40] = {};
    StringFromGUID2(guid, text, 40);
    return text;
}

// Compares field by field, so the two types need not share a memory layout; only the last eight
// bytes are compared as raw memory.
bool SameGuid(REFGUID platform, const dd::Guid& ours) {
    return platform.Data1 == ours.data1 && platform.Data2 == ours.data2 && platform.Data3 == ours.data3 &&
           std::memcmp(platform.Data4, ours.data4.data(), 8) == 0;
}

// Any failure to open counts as absent, a refused access as well as a key that does not exist.
bool KeyExists(const std::wstring& key) {
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
    RegCloseKey(handle);
    return true;
}

// A string value of HKCR\key; "<missing>" when the key or value is absent.
std::wstring ReadValue(const std::wstring& key, const wchar_t* name) {
    wchar_t buffer[1024] = {};
    // The size is in bytes and leaves out the last wchar_t (2048 - 2 = 2046), so the zeroed buffer
    // stays terminated whatever is read.
    DWORD size = sizeof buffer - sizeof(wchar_t);
    // Only REG_SZ is accepted: a value of another type, or one too long for the buffer, also reads
    // as "<missing>".
    if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), name, RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS) {
        return L"<missing>";
    }
    return buffer;
}

// Makes a relative command line argument absolute, since it is later compared with the registered
// server path and with the folder that ServerPath returns.
std::wstring FullPath(const std::wstring& path) {
    wchar_t buffer[MAX_PATH] = {};
    GetFullPathNameW(path.c_str(), MAX_PATH, buffer, nullptr);
    return buffer;
}

// Ignores case but compares only the text: a short and a long spelling of one file count as
// different.
bool SamePath(const std::wstring& a, const std::wstring& b) { return lstrcmpiW(a.c_str(), b.c_str()) == 0; }

std::string Narrow(const std::wstring& text) { return Utf8FromWide(text); }

// Every key the server adds, for the registered and the unregistered check.
std::vector<std::wstring> OurKeys() {
    // Only the top key of each entry is listed. Subkeys such as InprocServer32 are read in
    // CheckRegistry, and they cannot outlive their parent key.
    return {L"CLSID\\" + GuidText(CLSID_KernelInformation),  L"CLSID\\" + GuidText(CLSID_DDDataModel),
            L"ZEBQMK_He35d0201.KernelInformation",           L"ZEBQMK_He35d0201.DDDataModel",
            L"TypeLib\\" + GuidText(LIBID_ZEBQMK_He35d0201), L"Interface\\" + GuidText(IID_IKernelInformation),
            L"Interface\\" + GuidText(IID_IDDDataModel)};
}

// The identifiers exist twice, as platform constants and as our own Guid values. The later checks
// use the platform ones, so a difference between the two sets would otherwise go unnoticed.
void CheckIdentifiers(Checks& checks) {
    checks.Expect(SameGuid(CLSID_KernelInformation, dd::kClsidKernelInformation), "KernelInformation class id");
    checks.Expect(SameGuid(CLSID_DDDataModel, dd::kClsidDDDataModel), "DDDataModel class id");
    checks.Expect(SameGuid(IID_IKernelInformation, dd::kIidKernelInformation), "IKernelInformation id");
    checks.Expect(SameGuid(IID_IDDDataModel, dd::kIidDDDataModel), "IDDDataModel id");
}

// Follows the entries a host needs to create each class: from the class key to the library file,
// threading model and type library, and from the ProgID back to the class id.
void CheckRegistry(Checks& checks, const std::wstring& dll) {
    const struct {
        REFCLSID clsid;
        const wchar_t* name;
    } classes[] = {{CLSID_KernelInformation, L"KernelInformation"}, {CLSID_DDDataModel, L"DDDataModel"}};
    for (const auto& entry : classes) {
        const std::wstring key = L"CLSID\\" + GuidText(entry.clsid);
        const std::string label = Narrow(entry.name);
        // A null value name reads the key's default value.
        checks.Expect(ReadValue(key, nullptr) == entry.name, label + ": class name");
        const std::wstring server = ReadValue(key + L"\\InprocServer32", nullptr);
        checks.Expect(SamePath(server, dll), label + ": InprocServer32 is " + Narrow(server));
        checks.Expect(ReadValue(key + L"\\InprocServer32", L"ThreadingModel") == L"Apartment",
                      label + ": apartment threading");
        checks.Expect(ReadValue(key + L"\\TypeLib", nullptr) == GuidText(LIBID_ZEBQMK_He35d0201),
                      label + ": type library");
        // Starts as the null id, so a lookup that fails cannot pass by leaving the expected id
        // behind.
        CLSID fromProgId{};
        const std::wstring progId = std::wstring(L"ZEBQMK_He35d0201.") + entry.name;
        checks.Expect(SUCCEEDED(CLSIDFromProgID(progId.c_str(), &fromProgId)) && fromProgId == entry.clsid,
                      label + ": ProgID");
    }
}

// Loads the library by its registered id and version instead of from the file, so a wrong TypeLib
// entry fails here too. Then it compares both interfaces with the order of operations that hosts
// rely on, and looks for both classes.
void CheckTypeLibrary(Checks& checks) {
    ITypeLib* library = nullptr;
    if (!checks.Expect(SUCCEEDED(LoadRegTypeLib(LIBID_ZEBQMK_He35d0201, 1, 0, LANG_NEUTRAL, &library)),
                       "LoadRegTypeLib")) {
        return;
    }
    TLIBATTR* attributes = nullptr;
    if (SUCCEEDED(library->GetLibAttr(&attributes))) {
        checks.Expect(attributes->wMajorVerNum == 1 && attributes->wMinorVerNum == 0, "type library version 1.0");
        checks.Expect(attributes->lcid == 0, "type library language neutral");
        // The attribute block belongs to the type library and has to go back through its own
        // release call, before the library itself is released.
        library->ReleaseTLibAttr(attributes);
    }
    // Operations in the order the host defines, after IDispatch's seven.
    const struct {
        REFIID iid;
        std::vector<std::wstring> operations;
    } interfaces[] = {
        {IID_IKernelInformation,
         {L"ManufacturerIcon", L"ManufacturerName", L"DeviceIcon", L"DeviceName", L"DeviceDescription",
          L"ExternalHelpFile", L"StdMenuEntry", L"ExtMenuEntry", L"GetExtMenuDescription", L"ServerPath", L"ServerName",
          L"GetLocalVersion"}},
        {IID_IDDDataModel,
         {L"GetCompilerAttrs",
          L"InitVariables",
          L"InitCommands",
          L"InitCollections",
          L"InitMenus",
          L"InitEditDisplays",
          L"InitMethods",
          L"InitRelations",
          L"InitArrays",
          L"ComputeArrayAttrs",
          L"ComputeCmdAttrs",
          L"ComputeCollectionAttrs",
          L"ComputeEditDisplayAttrs",
          L"ComputeMenuAttrs",
          L"ComputeMethodAttrs",
          L"ComputeRefreshSpecifier",
          L"ComputeUnitSpecifier",
          L"ComputeVarAttrs",
          L"ComputeWriteAsOneSpecifier",
          L"ExecuteMethodBody",
          L"ComputeMethodValidity",
          L"ComputeVarType",
          L"ComputeVarValidity"}},
    };
    for (const auto& entry : interfaces) {
        ITypeInfo* info = nullptr;
        if (!checks.Expect(SUCCEEDED(library->GetTypeInfoOfGuid(entry.iid, &info)), "interface in type library")) {
            // Without type information the remaining steps would use a null pointer, so this
            // interface is skipped and the next one still gets checked.
            continue;
        }
        TYPEATTR* type = nullptr;
        info->GetTypeAttr(&type);
        checks.Expect(type->typekind == TKIND_DISPATCH && (type->wTypeFlags & TYPEFLAG_FDUAL) != 0, "dual interface");
        info->ReleaseTypeAttr(type);
        ITypeInfo* vtable = nullptr;
        HREFTYPE reference = 0;
        // A dual interface has two descriptions, and the one found by id is the dispatch side.
        // Index -1 leads to its vtable side, which lists only the interface's own functions, so
        // that index 0 is the first operation.
        if (SUCCEEDED(info->GetRefTypeOfImplType(-1, &reference)) &&
            SUCCEEDED(info->GetRefTypeInfo(reference, &vtable))) {
            std::vector<std::wstring> names;
            // The loop has no count to stop at: GetFuncDesc fails for the first index past the
            // last function.
            for (UINT index = 0;; ++index) {
                FUNCDESC* function = nullptr;
                if (FAILED(vtable->GetFuncDesc(index, &function))) break;
                BSTR name = nullptr;
                vtable->GetDocumentation(function->memid, &name, nullptr, nullptr, nullptr);
                // oVft is a byte offset. Three slots of IUnknown and four of IDispatch come first,
                // so DeviceIcon, at index 2, must be at (7 + 2) * 4 = 36 in a 32-bit process.
                checks.Expect(function->oVft == static_cast<SHORT>((7 + index) * sizeof(void*)),
                              "vtable slot of " + Narrow(name ? name : L""));
                names.emplace_back(name ? name : L"");
                SysFreeString(name);
                vtable->ReleaseFuncDesc(function);
            }
            // Comparing whole lists makes a missing, extra or swapped operation fail alike.
            checks.Expect(names == entry.operations, "operations in the host's order");
            vtable->Release();
        }
        info->Release();
    }
    for (REFCLSID clsid : {CLSID_KernelInformation, CLSID_DDDataModel}) {
        ITypeInfo* info = nullptr;
        checks.Expect(SUCCEEDED(library->GetTypeInfoOfGuid(clsid, &info)), "class in type library");
        if (info) info->Release();
    }
    library->Release();
}

// The image bytes of the one icon of an icon group, and its size and depth.
struct IconImage {
    int width = 0;
    int height = 0;
    // Colour depth in bits per pixel, as the group entry states it; it is not read from the image
    // itself.
    int bits = 0;
    std::vector<std::uint8_t> bytes;
};

#pragma pack(push, 2)
// Takes 14 bytes in the resource. With default alignment the compiler would pad it to 16, and
// every entry after the first would be read from the wrong place.
struct GroupIconEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bits;
    DWORD size;
    WORD id;
};
// The single array element stands for as many entries as count says. They begin at byte 6, which
// also depends on the packing.
struct GroupIconHeader {
    WORD reserved, type, count;
    GroupIconEntry entries[1];
};
#pragma pack(pop)

// Returns a copy, so the bytes stay valid after the module is freed. A missing resource and an
// empty one both give an empty vector.
std::vector<std::uint8_t> ResourceBytes(HMODULE module, LPCWSTR name, LPCWSTR type) {
    HRSRC found = FindResourceW(module, name, type);
    if (found == nullptr) return {};
    const auto* data = static_cast<const std::uint8_t*>(LockResource(LoadResource(module, found)));
    if (data == nullptr) return {};
    return {data, data + SizeofResource(module, found)};
}

std::vector<IconImage> IconGroup(HMODULE module, int id) {
    const auto group = ResourceBytes(module, MAKEINTRESOURCEW(id), kGroupIconType);
    std::vector<IconImage> images;
    // Six bytes are the three header words; count may not be read before they are known to be
    // there.
    if (group.size() < 6) return images;
    const auto* header = reinterpret_cast<const GroupIconHeader*>(group.data());
    // One image needs 6 + 14 = 20 bytes. A group shorter than its own count claims yields no
    // images, which then fails the "one image" check.
    if (group.size() < 6 + header->count * sizeof(GroupIconEntry)) return images;
    for (WORD i = 0; i < header->count; ++i) {
        const auto& entry = header->entries[i];
        // Each dimension is stored in one byte, so 256 does not fit and is written as 0.
        images.push_back({entry.width == 0 ? 256 : entry.width, entry.height == 0 ? 256 : entry.height, entry.bits,
                          ResourceBytes(module, MAKEINTRESOURCEW(entry.id), kIconType)});
    }
    return images;
}

// The image of a one-image icon file, after its header and directory entry.
std::vector<std::uint8_t> IconFileImage(const std::vector<std::uint8_t>& file) {
    // An icon file starts with a 6-byte header and a 16-byte directory entry, 22 bytes together.
    // Within the entry the image size is at 8 and its offset at 12, hence positions 14 and 18 in
    // the file.
    if (file.size() < 22) return {};
    std::uint32_t size = 0, offset = 0;
    std::memcpy(&size, file.data() + 14, 4);
    std::memcpy(&offset, file.data() + 18, 4);
    if (offset + size > file.size()) return {};
    return {file.begin() + offset, file.begin() + offset + size};
}

// *found tells a string that is absent from one that is present but empty. OLESelfRegister needs
// this, because its expected value is empty and must still exist.
std::wstring VersionString(const std::vector<std::uint8_t>& block, const std::wstring& name, bool* found) {
    void* value = nullptr;
    UINT length = 0;
    // The block name joins language 0409 and code page 04B0, the same pair that CheckResources
    // expects in the Translation entry.
    const std::wstring path = L"\\StringFileInfo\\040904B0\\" + name;
    *found = VerQueryValueW(block.data(), path.c_str(), &value, &length) != FALSE;
    if (!*found || value == nullptr || length == 0) return {};
    return static_cast<const wchar_t*>(value);
}

// Reads the file in two passes: first icons, strings and custom records through a module handle,
// then the version record through the file path. The second pass needs no loaded module.
void CheckResources(Checks& checks, const std::wstring& dll) {
    // Mapped as data, the library does not run its DllMain; the handle serves only to read
    // resources.
    HMODULE module = LoadLibraryExW(dll.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!checks.Expect(module != nullptr, "library loads as a data file")) return;

    const struct {
        int id;
        int size;
    } icons[] = {{dd::kManufacturerIconResource, 32}, {dd::kDeviceIconResource, 48}};
    for (const auto& icon : icons) {
        const auto images = IconGroup(module, icon.id);
        const std::string label = "icon group " + std::to_string(icon.id);
        // The checks below read images[0], so any other number of images must skip them.
        if (!checks.Expect(images.size() == 1, label + ": one image")) continue;
        checks.Expect(images[0].width == icon.size && images[0].height == icon.size, label + ": size");
        checks.Expect(images[0].bits == 24, label + ": 24 bits per pixel");
        // The resource holds only the image, while the artwork is a complete icon file, so its
        // header and directory entry are cut off before comparing.
        checks.Expect(images[0].bytes == IconFileImage(dd::LoadIconResource(icon.id)), label + ": our artwork");
    }

    wchar_t text[64] = {};
    checks.Expect(LoadStringW(module, 1000, text, 64) > 0 && std::wstring(text) == L"QUENMARK", "string 1000");
    // Strings are stored in blocks of 16, and 1000 and 1001 share the block from 992 to 1007. The
    // block exists, but an empty place in it has length 0.
    checks.Expect(LoadStringW(module, 1001, text, 64) == 0, "no string 1001");

    const struct {
        const wchar_t* name;
        REFIID iid;
    } records[] = {{L"_IID_DDDATAMODEL", IID_IDDDataModel}, {L"_IID_KERNELINFORMATION", IID_IKernelInformation}};
    for (const auto& record : records) {
        const auto bytes = ResourceBytes(module, record.name, L"CUSTOM");
        // The record is 20 bytes: the length 16 as a little-endian 32-bit number, then the
        // interface id exactly as it lies in memory.
        std::vector<std::uint8_t> expected = {16, 0, 0, 0};
        const auto* id = reinterpret_cast<const std::uint8_t*>(&record.iid);
        expected.insert(expected.end(), id, id + 16);
        checks.Expect(bytes == expected, "resource " + Narrow(record.name));
    }
    FreeLibrary(module);

    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(dll.c_str(), &handle);
    std::vector<std::uint8_t> block(size);
    // A size of 0 means there is no version record. The size is tested first, so the block is
    // never filled or queried in that case.
    if (!checks.Expect(size > 0 && GetFileVersionInfoW(dll.c_str(), 0, size, block.data()), "version record")) return;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (checks.Expect(
            VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) && length >= sizeof *fixed,
            "fixed version part")) {
        // MAKELONG takes the low word first: MAKELONG(4, 1) is 1.4 and MAKELONG(39, 188) is
        // 188.39.
        checks.Expect(fixed->dwFileVersionMS == MAKELONG(4, 1) && fixed->dwFileVersionLS == MAKELONG(39, 188),
                      "file version 1.4.188.39");
        checks.Expect(fixed->dwProductVersionMS == MAKELONG(4, 1) && fixed->dwProductVersionLS == MAKELONG(188, 0),
                      "product version 1.4.0.188");
        checks.Expect(fixed->dwFileType == VFT_DLL, "file type library");
        checks.Expect(fixed->dwFileOS == VOS__WINDOWS32, "operating system 32-bit Windows");
    }
    // Points into block, as fixed does, so it is not freed and is valid only while block lives.
    WORD* translation = nullptr;
    checks.Expect(
        VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length) &&
            length == 4 && translation[0] == 0x0409 && translation[1] == 0x04B0,
        "translation 0409 04B0");
    const struct {
        const wchar_t* name;
        const wchar_t* value;
    } strings[] = {{L"CompanyName", L"Quenmark"},
                   {L"ProductName", L"Velomir M / KVT 2xx / V2.00"},
                   {L"FileVersion", L"1.04.0188"},
                   {L"ProductVersion", L"1.4.188.39"},
                   {L"InternalName", L"ZEBQMK_He35d0201"},
                   {L"OriginalFilename", L"ZEBQMK_He35d0201.dll"},
                   {L"OLESelfRegister", L""}};
    for (const auto& entry : strings) {
        bool found = false;
        const std::wstring value = VersionString(block, entry.name, &found);
        checks.Expect(found && value == entry.value, "version string " + Narrow(entry.name) + " = " + Narrow(value));
    }
}

// Takes over the BSTR and frees it, so each one may be passed only once. Null gives an empty text,
// and the stored length is used so that embedded zeros survive.
std::wstring Text(BSTR text) {
    std::wstring copy = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return copy;
}

// Calls an operation by name through IDispatch, as a late-bound host does.
HRESULT CallByName(IDispatch* object, const wchar_t* name, std::vector<VARIANT> arguments, VARIANT* result) {
    DISPID id = 0;
    auto* names = const_cast<LPOLESTR>(name);
    HRESULT hr = object->GetIDsOfNames(IID_NULL, &names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr)) return hr;
    // DISPPARAMS expects the last argument first. The variants are copied bit by bit, so whatever
    // they own still belongs to the caller.
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    DISPPARAMS parameters{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    EXCEPINFO exception{};
    hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, result, &exception, nullptr);
    // A failing call may fill these texts, and the caller has to free them. They start as null,
    // which SysFreeString accepts.
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    return hr;
}

// The variant holds a plain number, so it needs no VariantClear.
VARIANT Long(LONG value) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_I4;
    V_I4(&v) = value;
    return v;
}

// Drops the separator too: C:\dd\x.dll gives C:\dd. A name without any separator comes back
// unchanged.
std::wstring Folder(const std::wstring& file) { return file.substr(0, file.find_last_of(L"\\/")); }

// Takes over the caller's reference and releases it at the end, so the picture must not be used
// after this call.
void CheckPicture(Checks& checks, IPictureDisp* picture, int pixels, const std::string& label) {
    if (!checks.Expect(picture != nullptr, label + ": picture")) return;
    IPicture* view = nullptr;
    if (checks.Expect(SUCCEEDED(picture->QueryInterface(IID_IPicture, reinterpret_cast<void**>(&view))),
                      label + ": IPicture")) {
        SHORT type = 0;
        OLE_XSIZE_HIMETRIC width = 0;
        view->get_Type(&type);
        view->get_Width(&width);
        checks.Expect(type == PICTYPE_ICON, label + ": an icon");
        // HIMETRIC at the screen's resolution.
        HDC screen = GetDC(nullptr);
        const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
        ReleaseDC(nullptr, screen);
        // HIMETRIC counts hundredths of a millimetre, 2540 to the inch. At 96 dpi an icon of 32
        // pixels is 847 wide, and 847 * 96 / 2540 rounds back to 32.
        checks.Expect(MulDiv(width, dpi, 2540) == pixels, label + ": width " + std::to_string(pixels));
        view->Release();
    }
    picture->Release();
}

// Calls the text operations and StdMenuEntry twice, through the vtable and by name, and expects
// the same answer, since hosts may bind either way. Every reference and text obtained here must be
// released, because CheckUnloading later expects no living object.
void CheckKernelInformation(Checks& checks, const std::wstring& dll) {
    IKernelInformation* kernel = nullptr;
    if (!checks.Expect(SUCCEEDED(CoCreateInstance(CLSID_KernelInformation, nullptr, CLSCTX_INPROC_SERVER,
                                                  IID_IKernelInformation, reinterpret_cast<void**>(&kernel))),
                       "CoCreateInstance KernelInformation")) {
        return;
    }
    BSTR text = nullptr;
    const struct {
        // A member pointer lets one loop call all operations that have this signature; those with
        // other parameters are checked separately below.
        HRESULT (STDMETHODCALLTYPE IKernelInformation::*operation)(BSTR*);
        const wchar_t* name;
        std::wstring expected;
    } texts[] = {
        {&IKernelInformation::ManufacturerName, L"ManufacturerName", L"Quenmark"},
        {&IKernelInformation::DeviceName, L"DeviceName", L"Velomir M / KVT 2xx / V2.00"},
        {&IKernelInformation::DeviceDescription, L"DeviceDescription", L"Level (Microwave)"},
        {&IKernelInformation::ExternalHelpFile, L"ExternalHelpFile", L""},
        {&IKernelInformation::ServerPath, L"ServerPath", Folder(dll)},
        {&IKernelInformation::ServerName, L"ServerName", L"ZEBQMK_He35d0201.dll"},
        {&IKernelInformation::GetLocalVersion, L"GetLocalVersion", L" 1.4.188.39"},
    };
    for (const auto& entry : texts) {
        const HRESULT hr = (kernel->*entry.operation)(&text);
        const std::wstring value = Text(text);
        checks.Expect(SUCCEEDED(hr) && value == entry.expected,
                      Narrow(entry.name) + " through the vtable: \"" + Narrow(value) + "\"");
        VARIANT result;
        VariantInit(&result);
        const HRESULT late = CallByName(kernel, entry.name, {}, &result);
        // The type is tested before V_BSTR is read, as the union holds a text only for VT_BSTR.
        // Text then frees it, so no VariantClear follows.
        checks.Expect(SUCCEEDED(late) && V_VT(&result) == VT_BSTR && Text(V_BSTR(&result)) == entry.expected,
                      Narrow(entry.name) + " by name");
    }

    // Places with no menu, including 0, 13 and -1 outside the range, must succeed with an empty
    // text and not return an error.
    const std::pair<LONG, std::wstring> places[] = {{1, L"UploadMenuDTM"},
                                                    {2, L"menu_Print_Offline"},
                                                    {3, L"menu_Print_Online"},
                                                    {4, L"menuObserveTrend"},
                                                    {5, L"menuObserveTrend"},
                                                    {6, L"__ZEB__status_display"},
                                                    {7, L""},
                                                    {10, L""},
                                                    {11, L"menu_Simulation"},
                                                    {12, L"__ZEB__connection_menu"},
                                                    {0, L""},
                                                    {13, L""},
                                                    {-1, L""}};
    for (const auto& [place, menu] : places) {
        const HRESULT hr = kernel->StdMenuEntry(place, &text);
        checks.Expect(SUCCEEDED(hr) && Text(text) == menu, "StdMenuEntry(" + std::to_string(place) + ")");
        VARIANT result;
        VariantInit(&result);
        const HRESULT late = CallByName(kernel, L"StdMenuEntry", {Long(place)}, &result);
        checks.Expect(SUCCEEDED(late) && V_VT(&result) == VT_BSTR && Text(V_BSTR(&result)) == menu,
                      "StdMenuEntry(" + std::to_string(place) + ") by name");
    }
    checks.Expect(SUCCEEDED(kernel->ExtMenuEntry(3, &text)) && Text(text).empty(), "ExtMenuEntry is empty");

    // The first two texts go in by address and could be replaced by the operation. They are
    // allocated here and freed by Text; description starts as null and must remain so.
    BSTR application = SysAllocString(L"app"), name = SysAllocString(L"name"), description = nullptr;
    checks.Expect(SUCCEEDED(kernel->GetExtMenuDescription(0, &application, &name, &description)) &&
                      Text(application) == L"app" && Text(name) == L"name" && description == nullptr,
                  "GetExtMenuDescription keeps the caller's texts");
    checks.Expect(kernel->GetExtMenuDescription(0, nullptr, nullptr, nullptr) == E_POINTER,
                  "GetExtMenuDescription without targets");
    checks.Expect(kernel->ServerName(nullptr) == E_POINTER, "a null result pointer is E_POINTER");

    IPictureDisp* first = nullptr;
    IPictureDisp* second = nullptr;
    kernel->ManufacturerIcon(&first);
    kernel->ManufacturerIcon(&second);
    // Both pictures are still alive here, so equal addresses could only mean a shared object, not
    // reused memory.
    checks.Expect(first != nullptr && first != second, "a new picture on every call");
    CheckPicture(checks, first, 32, "ManufacturerIcon");
    // The first picture is already released at this point, so this also shows that the second does
    // not depend on it.
    CheckPicture(checks, second, 32, "ManufacturerIcon again");
    IPictureDisp* device = nullptr;
    kernel->DeviceIcon(&device);
    CheckPicture(checks, device, 48, "DeviceIcon");
    VARIANT picture;
    VariantInit(&picture);
    checks.Expect(SUCCEEDED(CallByName(kernel, L"DeviceIcon", {}, &picture)) && V_VT(&picture) == VT_DISPATCH,
                  "DeviceIcon by name");
    // Releases the picture that the variant holds.
    VariantClear(&picture);
    kernel->Release();
}

void CheckDataModel(Checks& checks) {
    IDDDataModel* model = nullptr;
    if (!checks.Expect(SUCCEEDED(CoCreateInstance(CLSID_DDDataModel, nullptr, CLSCTX_INPROC_SERVER, IID_IDDDataModel,
                                                  reinterpret_cast<void**>(&model))),
                       "CoCreateInstance DDDataModel")) {
        return;
    }
    IDispatch* attributes = nullptr;
    // No host offers its classes in this process: the component cannot
    // create the collection and says so.
    checks.Expect(FAILED(model->GetCompilerAttrs(&attributes)) && attributes == nullptr,
                  "GetCompilerAttrs fails plainly without the host's classes");
    // The error object belongs to the thread and another COM call could replace it, so it is
    // fetched straight after the failure.
    IErrorInfo* error = nullptr;
    BSTR description = nullptr;
    // GetErrorInfo returns S_FALSE when no error object is set. That passes SUCCEEDED, hence the
    // comparison with S_OK before error is used.
    checks.Expect(
        GetErrorInfo(0, &error) == S_OK && SUCCEEDED(error->GetDescription(&description)) && !Text(description).empty(),
        "the failure carries its reason");
    if (error) error->Release();
    model->Release();
}

// Runs after the other object checks and depends on them: one reference left over there would make
// the first "may unload" check fail. The factory is held throughout, so the same check also shows
// that a factory alone does not keep the library loaded.
void CheckUnloading(Checks& checks) {
    IClassFactory* factory = nullptr;
    if (!checks.Expect(SUCCEEDED(CoGetClassObject(CLSID_KernelInformation, CLSCTX_INPROC_SERVER, nullptr,
                                                  IID_IClassFactory, reinterpret_cast<void**>(&factory))),
                       "class factory")) {
        return;
    }
    // Getting the class factory has already loaded the library, so it is found by name here, and
    // this call adds no reference to it.
    HMODULE module = GetModuleHandleW(L"ZEBQMK_He35d0201.dll");
    auto canUnload = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(
        reinterpret_cast<void*>(GetProcAddress(module, "DllCanUnloadNow")));
    if (!checks.Expect(canUnload != nullptr, "DllCanUnloadNow exported")) return;

    checks.Expect(canUnload() == S_OK, "nothing alive: may unload");
    IUnknown* first = nullptr;
    IUnknown* second = nullptr;
    factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&first));
    factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&second));
    // Two objects show that the library counts them: 2 and 1 alive must both answer S_FALSE, and
    // only 0 answers S_OK.
    checks.Expect(first != nullptr && second != nullptr && canUnload() == S_FALSE, "objects alive: stays");
    first->Release();
    checks.Expect(canUnload() == S_FALSE, "one object alive: stays");
    second->Release();
    checks.Expect(canUnload() == S_OK, "after the last release: may unload");
    // A lock has to keep the library loaded even when no object exists.
    factory->LockServer(TRUE);
    checks.Expect(canUnload() == S_FALSE, "locked: stays");
    factory->LockServer(FALSE);
    checks.Expect(canUnload() == S_OK, "unlocked: may unload");
    IUnknown* aggregated = nullptr;
    // A non-null outer object asks for aggregation. The request must be refused before the outer
    // object matters, so the factory merely fills the place.
    checks.Expect(factory->CreateInstance(reinterpret_cast<IUnknown*>(factory), IID_IUnknown,
                                          reinterpret_cast<void**>(&aggregated)) == CLASS_E_NOAGGREGATION,
                  "no aggregation");
    factory->Release();
    IUnknown* unknown = nullptr;
    // IClassFactory belongs to the factory and not to the objects it makes, so creation must fail
    // with E_NOINTERFACE.
    checks.Expect(CoCreateInstance(CLSID_KernelInformation, nullptr, CLSCTX_INPROC_SERVER, IID_IClassFactory,
                                   reinterpret_cast<void**>(&unknown)) == E_NOINTERFACE,
                  "an interface the class lacks");
}

// Checks both directions: our keys must be gone, and the shared parent keys with entries of others
// must remain, in case unregistering deletes too much.
void CheckNothingLeft(Checks& checks) {
    for (const auto& key : OurKeys()) checks.Expect(!KeyExists(key), "left behind: " + Narrow(key));
    checks.Expect(KeyExists(L"CLSID"), "the CLSID key stays");
    checks.Expect(KeyExists(L"Interface\\" + GuidText(IID_IDispatch)), "other interfaces stay");
    checks.Expect(KeyExists(L"CLSID\\" + GuidText(CLSID_StdPicture)), "other classes stay");
}

}  // namespace

// Exits with 0 when all checks passed, 1 when any failed and 2 for a wrong command line. The path
// is required in both modes, though only "registered" uses it.
int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::printf("usage: dd_server_checks registered|unregistered PATH_OF_THE_DLL\n");
        return 2;
    }
    const std::wstring mode = argv[1];
    const std::wstring dll = FullPath(argv[2]);
    Checks checks;
    // A single-threaded apartment matches the registered "Apartment" model, so objects are created
    // on this thread and vtable calls reach them directly, without a proxy.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (mode == L"registered") {
        CheckIdentifiers(checks);
        CheckRegistry(checks, dll);
        // The same key list serves both modes, so a key that CheckNothingLeft looks for is known
        // to have existed after registration.
        for (const auto& key : OurKeys()) checks.Expect(KeyExists(key), "registered: " + Narrow(key));
        CheckTypeLibrary(checks);
        CheckResources(checks, dll);
        CheckKernelInformation(checks, dll);
        CheckDataModel(checks);
        CheckUnloading(checks);
    } else if (mode == L"unregistered") {
        CheckNothingLeft(checks);
    } else {
        std::printf("unknown mode\n");
        CoUninitialize();
        return 2;
    }
    CoUninitialize();
    return checks.Finish();
}
