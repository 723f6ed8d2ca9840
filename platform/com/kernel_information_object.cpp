/*
 * Answers questions about the device's and the server's identity over COM: texts come from a
 * KernelInformation held by each object, pictures from icon resources of the library. A text call
 * runs inside Run, which turns an exception into an HRESULT with error information, and hands its
 * string to ReturnText for the caller's BSTR. The icon calls bypass Run and return the HRESULT of
 * IconPicture directly. Objects come into being through CreateKernelInformation, which leaves type
 * information and the first reference to the DispatchObject base.
 */
#include "platform/com/kernel_information_object.h"

#include <memory>

#include "component/frame/device_identity.h"
#include "component/frame/kernel_information.h"
#include "platform/com/windows_api.h"

namespace dd::com {
namespace {

// The identity answers need no host object; no class is ever created
// through this registry.
class NoHostClasses final : public IHostClasses {
public:
// Each use expands to one override that returns a null Ref. The override keyword turns a name or
// type that no longer matches IHostClasses into a compile error.
#define DD_NONE(Type, Name) \
    Ref<Type> Name() const override { return nullptr; }
    DD_NONE(IItemId, NewItemId)
    DD_NONE(IItemIdList, NewItemIdList)
    DD_NONE(IKeyedCollection, NewKeyedCollection)
    DD_NONE(IPicture, NewPicture)
    DD_NONE(IVariable, NewVariable)
    DD_NONE(IVarType, NewVarType)
    DD_NONE(IEnumValue, NewEnumValue)
    DD_NONE(IBitEnumValue, NewBitEnumValue)
    DD_NONE(IStatusClassSet, NewStatusClassSet)
    DD_NONE(IOutputClassList, NewOutputClassList)
    DD_NONE(IOutputClass, NewOutputClass)
    DD_NONE(IIndexValueList, NewIndexValueList)
    DD_NONE(ICommand, NewCommand)
    DD_NONE(ITransaction, NewTransaction)
    DD_NONE(IDataItemList, NewDataItemList)
    DD_NONE(IDataItem, NewDataItem)
    DD_NONE(IResponseCodeList, NewResponseCodeList)
    DD_NONE(IResponseCode, NewResponseCode)
    DD_NONE(IMenu, NewMenu)
    DD_NONE(IMenuItemList, NewMenuItemList)
    DD_NONE(IMenuItem, NewMenuItem)
    DD_NONE(IMethod, NewMethod)
    DD_NONE(IByteArray, NewByteArray)
    DD_NONE(IRefreshRelation, NewRefreshRelation)
    DD_NONE(IUnitRelation, NewUnitRelation)
    DD_NONE(IVariableIdList, NewVariableIdList)
    DD_NONE(IArray, NewArray)
    DD_NONE(IArrayElementList, NewArrayElementList)
    DD_NONE(IArrayElement, NewArrayElement)
    DD_NONE(ICollection, NewCollection)
    DD_NONE(ICollectionMemberList, NewCollectionMemberList)
    DD_NONE(ICollectionMember, NewCollectionMember)
#undef DD_NONE
};

// A new picture object of type icon, made from one icon resource of the
// library at the size of its only image.
HRESULT IconPicture(int resource, IPictureDisp** out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    // Width and height 0 without LR_DEFAULTSIZE keep the size stored in the resource. LR_SHARED is
    // absent too, so the handle belongs to this function until it is passed on.
    auto icon =
        static_cast<HICON>(LoadImageW(ServerModule(), MAKEINTRESOURCEW(resource), IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR));
    // The error code is read at once, because a later Windows call could overwrite it.
    if (icon == nullptr) return HRESULT_FROM_WIN32(GetLastError());
    PICTDESC description{};
    description.cbSizeofstruct = sizeof description;
    description.picType = PICTYPE_ICON;
    description.icon.hicon = icon;
    // TRUE makes the picture own the icon and destroy it with itself, so on success the handle
    // must not be destroyed here.
    const HRESULT result =
        OleCreatePictureIndirect(&description, IID_IPictureDisp, TRUE, reinterpret_cast<void**>(out));
    // Without a picture nobody else owns the icon, so it would leak.
    if (FAILED(result)) DestroyIcon(icon);
    return result;
}

class KernelInformationObject final : public DispatchObject<::IKernelInformation> {
public:
    // The base takes its own reference to info, so Create can release its reference right after
    // construction.
    explicit KernelInformationObject(ITypeInfo* info)
        : DispatchObject(info), identity_(std::make_shared<NoHostClasses>()) {}

    HRESULT STDMETHODCALLTYPE ManufacturerIcon(IPictureDisp** picture) override {
        // No Run is needed: IconPicture uses only Windows calls that report failure by their
        // return values.
        return IconPicture(kManufacturerIconResource, picture);
    }
    HRESULT STDMETHODCALLTYPE ManufacturerName(BSTR* name) override {
        return Run([&] { return ReturnText(identity_.ManufacturerName(), name); });
    }
    HRESULT STDMETHODCALLTYPE DeviceIcon(IPictureDisp** picture) override {
        return IconPicture(kDeviceIconResource, picture);
    }
    HRESULT STDMETHODCALLTYPE DeviceName(BSTR* name) override {
        return Run([&] { return ReturnText(identity_.DeviceName(), name); });
    }
    HRESULT STDMETHODCALLTYPE DeviceDescription(BSTR* description) override {
        return Run([&] { return ReturnText(identity_.DeviceDescription(), description); });
    }
    HRESULT STDMETHODCALLTYPE ExternalHelpFile(BSTR* file) override {
        return Run([&] { return ReturnText(identity_.ExternalHelpFile(), file); });
    }
    HRESULT STDMETHODCALLTYPE StdMenuEntry(LONG menuId, BSTR* menuName) override {
        return Run([&] { return ReturnText(identity_.StdMenuEntry(menuId), menuName); });
    }
    HRESULT STDMETHODCALLTYPE ExtMenuEntry(LONG index, BSTR* menuName) override {
        return Run([&] { return ReturnText(identity_.ExtMenuEntry(index), menuName); });
    }
    // The description offers no extra menu entries: the by-reference texts
    // keep what the caller put in.
    HRESULT STDMETHODCALLTYPE GetExtMenuDescription(LONG index, BSTR* applicationId, BSTR* name,
                                                    BSTR* description) override {
        // All three pointers are checked before any is read, so a call that fails here changes
        // nothing.
        if (applicationId == nullptr || name == nullptr || description == nullptr) return E_POINTER;
        return Run([&] {
            // A null BSTR counts as an empty string in COM, so it is read as empty text.
            std::string application = Utf8FromWide(*applicationId ? *applicationId : L"");
            std::string entry = Utf8FromWide(*name ? *name : L"");
            std::string text = Utf8FromWide(*description ? *description : L"");
            // Copies of the incoming texts, taken because the next call receives the strings by
            // reference and may change them.
            const std::string before[] = {application, entry, text};
            identity_.GetExtMenuDescription(index, application, entry, text);
            const std::string after[] = {application, entry, text};
            BSTR* targets[] = {applicationId, name, description};
            for (int i = 0; i < 3; ++i) {
                // Only a changed text is written back. If just the name changes, the caller's
                // other two BSTRs stay the same pointers, and a null one stays null instead of
                // becoming an empty string.
                if (after[i] == before[i]) continue;
                BSTR replacement = NewBstr(after[i]);
                // The new string is allocated before the old one is freed, so the target never
                // points at freed memory. A failure at i = 1 leaves the first text possibly
                // replaced and the other two as they were.
                if (replacement == nullptr) return E_OUTOFMEMORY;
                SysFreeString(*targets[i]);
                *targets[i] = replacement;
            }
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE ServerPath(BSTR* path) override {
        return Run([&] { return ReturnText(identity_.ServerPath(), path); });
    }
    HRESULT STDMETHODCALLTYPE ServerName(BSTR* name) override {
        return Run([&] { return ReturnText(identity_.ServerName(), name); });
    }
    HRESULT STDMETHODCALLTYPE GetLocalVersion(BSTR* version) override {
        return Run([&] { return ReturnText(identity_.GetLocalVersion(), version); });
    }

private:
    KernelInformation identity_;
};

}  // namespace

// Create starts with one reference; a supported iid raises it to 2 and the closing Release brings
// it back to 1 for the caller. For an unsupported iid that Release reaches 0 and deletes the
// object, and the caller gets E_NOINTERFACE.
HRESULT CreateKernelInformation(REFIID iid, void** out) {
    return DispatchObject<::IKernelInformation>::Create<KernelInformationObject>(iid, out);
}

}  // namespace dd::com
