// The component as an in-process COM server of the platform: its objects
// are created with CoCreateInstance (the server registered beforehand with
// regsvr32) and reached through their vtables; the host's objects go to it
// as dispatch objects, and the host's classes are offered to it for the
// time of each call.

#include <filesystem>
#include <memory>

#include "host/core/component_loader.h"
#include "host/core/component_location.h"
#include "model/host_error.h"
#include "platform/com/bridge/com_values.h"
#include "platform/com/bridge/host_object_dispatch.h"
#include "platform/com/dd_server.h"
#include "platform/com/text.h"

#undef LoadIcon

namespace dd::host {
namespace {

using com::DispatchFor;
using com::HostClassScope;
using com::HostObjectOf;

// A COM interface pointer released at the end.
template <class T>
class Held {
public:
    Held() = default;
    // Takes over a reference that the caller already owns, without AddRef. A borrowed pointer
    // passed here would be released once too often.
    explicit Held(T* pointer) : pointer_(pointer) {}
    ~Held() {
        if (pointer_ != nullptr) pointer_->Release();
    }
    // A copy would hold the same pointer and release the one reference twice.
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    T* get() const { return pointer_; }
    // For out parameters, which arrive with their own reference. A pointer already held would be
    // overwritten without a Release, so use this on an empty holder.
    T** out() { return &pointer_; }
    T* operator->() const { return pointer_; }

private:
    T* pointer_ = nullptr;
};

// A failed call of the component as the host's error, with the text the
// component reported.
void Check(HRESULT result, const char* operation) {
    // Success codes other than S_OK, such as S_FALSE, pass as well.
    if (SUCCEEDED(result)) return;
    // The error text belongs to the thread and a later COM call may replace it, so it is fetched
    // before anything else. Without one, the message is built from the operation's name and the
    // result code.
    const std::string text = com::ThreadErrorText();
    throw HostError(text.empty() ? com::FailureText(operation, result, nullptr) : text);
}

// Consumes the string: it is freed here, so the caller must not use or free it afterwards. A null
// BSTR gives an empty text. The length comes from SysStringLen rather than from a terminator, so
// zero characters inside the text are kept.
std::string Text(BSTR text) {
    std::string value = com::Utf8FromWide(std::wstring_view(text == nullptr ? L"" : text, SysStringLen(text)));
    SysFreeString(text);
    return value;
}

// An input string for the component. Under COM's rules the caller keeps ownership of an input
// argument, so it is freed here after the call, also when Check throws.
class Bstr {
public:
    explicit Bstr(const std::string& text) : value_(com::NewBstr(text)) {
        if (value_ == nullptr) throw HostError("out of memory for a text");
    }
    ~Bstr() { SysFreeString(value_); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    BSTR get() const { return value_; }

private:
    BSTR value_;
};

// The host's view of the component's DDDataModel over its vtable.
class ComDataModel final : public IDDDataModel {
public:
    // Takes its own reference besides the caller's, because CreateDataModel releases the one it
    // holds as soon as this object is built.
    ComDataModel(::IDDDataModel* model, Ref<IHostClasses> classes) : model_(model), classes_(std::move(classes)) {
        model_->AddRef();
    }
    ~ComDataModel() override { model_->Release(); }
    ComDataModel(const ComDataModel&) = delete;
    ComDataModel& operator=(const ComDataModel&) = delete;

    Ref<IKeyedCollection> GetCompilerAttrs() override {
        // The scope is declared before the interface holders, so it is destroyed after them:
        // objects of the component are released while the host's classes are still on offer. The
        // other calls below keep the same order.
        HostClassScope scope(classes_);
        Held<IDispatch> result;
        Check(model_->GetCompilerAttrs(result.out()), "GetCompilerAttrs");
        // The host object is taken out of the dispatch object before the holder releases it at the
        // end of the function.
        return HostObjectOf<IKeyedCollection>(result.get());
    }

// Writes one override for each Init operation. The name given must be both the host method and the
// vtable method, and it also becomes the operation named in an error. The three objects are plain
// inputs, so nothing is written back after the call.
#define DD_INIT(Operation)                                                                      \
    void Operation(Component model, List commandList, List relationList) override {             \
        HostClassScope scope(classes_);                                                         \
        Held<IDispatch> component(DispatchFor(model)), commands(DispatchFor(commandList)),      \
            relations(DispatchFor(relationList));                                               \
        Check(model_->Operation(component.get(), commands.get(), relations.get()), #Operation); \
    }
    DD_INIT(InitVariables)
    DD_INIT(InitCommands)
    DD_INIT(InitCollections)
    DD_INIT(InitMenus)
    DD_INIT(InitEditDisplays)
    DD_INIT(InitMethods)
    DD_INIT(InitRelations)
    DD_INIT(InitArrays)
#undef DD_INIT

#define DD_COMPUTE(Operation, Type)                                                                         \
    Ref<Type> Operation(Kernel kernel, Component model, const std::string& name, Ref<Type>& obj) override { \
        return Compute<Type>(&::IDDDataModel::Operation, #Operation, kernel, model, name, obj);             \
    }
    DD_COMPUTE(ComputeArrayAttrs, IArray)
    DD_COMPUTE(ComputeCmdAttrs, ICommand)
    DD_COMPUTE(ComputeCollectionAttrs, ICollection)
    DD_COMPUTE(ComputeEditDisplayAttrs, IHostObject)
    DD_COMPUTE(ComputeMenuAttrs, IMenu)
    DD_COMPUTE(ComputeMethodAttrs, IMethod)
    DD_COMPUTE(ComputeRefreshSpecifier, IRefreshRelation)
    DD_COMPUTE(ComputeUnitSpecifier, IUnitRelation)
    DD_COMPUTE(ComputeVarAttrs, IVariable)
    DD_COMPUTE(ComputeWriteAsOneSpecifier, IHostObject)
    DD_COMPUTE(ComputeVarType, IVariable)
#undef DD_COMPUTE

    void ExecuteMethodBody(Kernel kernel, Component model, const std::string& name, Ref<IHostObject>& obj,
                           bool& inAbort) override {
        // Follows the same pattern as Compute, but has an abort flag that travels in both
        // directions instead of a computed result.
        HostClassScope scope(classes_);
        Held<IDispatch> host(DispatchFor(kernel)), component(DispatchFor(model));
        Bstr text(name);
        // Kept as a bare pointer because the component may release it and put another in its
        // place. Held from the start, the replaced object could be released twice and the new one
        // not at all.
        IDispatch* object = DispatchFor(obj);
        // VARIANT_TRUE is -1, not 1, so a C++ bool has to be translated in both directions rather
        // than cast.
        VARIANT_BOOL abort = inAbort ? VARIANT_TRUE : VARIANT_FALSE;
        const HRESULT result = model_->ExecuteMethodBody(host.get(), component.get(), text.get(), &object, &abort);
        // Whatever object the component left is taken over before the result is checked, so its
        // reference is released even when Check throws.
        Held<IDispatch> after(object);
        Check(result, "ExecuteMethodBody");
        // Reached on success alone: after a failed call the caller's obj and inAbort keep their
        // old values.
        obj = HostObjectOf<IHostObject>(after.get());
        inAbort = abort != VARIANT_FALSE;
    }

    bool ComputeMethodValidity(Kernel kernel, Component model, const std::string& name, Ref<IMethod>& obj) override {
        // The member pointer chooses which vtable method runs, so this and ComputeVarValidity
        // share one path through Validity.
        return Validity<IMethod>(&::IDDDataModel::ComputeMethodValidity, "ComputeMethodValidity", kernel, model, name,
                                 obj);
    }
    bool ComputeVarValidity(Kernel kernel, Component model, const std::string& name, Ref<IVariable>& obj) override {
        return Validity<IVariable>(&::IDDDataModel::ComputeVarValidity, "ComputeVarValidity", kernel, model, name, obj);
    }

private:
    // The common path of the Compute operations. The caller's object goes in by reference and may
    // come back as a different one, while the computed object arrives through a second out
    // parameter. Both are turned back into host objects, and obj is assigned only once the call
    // has succeeded.
    template <class T, class Operation>
    Ref<T> Compute(Operation operation, const char* what, const Kernel& kernel, const Component& model,
                   const std::string& name, Ref<T>& obj) {
        HostClassScope scope(classes_);
        Held<IDispatch> host(DispatchFor(kernel)), component(DispatchFor(model));
        Bstr text(name);
        IDispatch* object = DispatchFor(obj);
        Held<IDispatch> computed;
        const HRESULT result = (model_->*operation)(host.get(), component.get(), text.get(), &object, computed.out());
        // Takes over the in-out reference before Check can throw. The computed object needs no
        // such step, as its holder owned the slot from the start.
        Held<IDispatch> after(object);
        Check(result, what);
        obj = HostObjectOf<T>(after.get());
        return HostObjectOf<T>(computed.get());
    }

    // Works like Compute, except that the answer is a truth value. It starts as false, so a
    // component that succeeds without setting it reports the item as not valid.
    template <class T, class Operation>
    bool Validity(Operation operation, const char* what, const Kernel& kernel, const Component& model,
                  const std::string& name, Ref<T>& obj) {
        HostClassScope scope(classes_);
        Held<IDispatch> host(DispatchFor(kernel)), component(DispatchFor(model));
        Bstr text(name);
        IDispatch* object = DispatchFor(obj);
        VARIANT_BOOL valid = VARIANT_FALSE;
        const HRESULT result = (model_->*operation)(host.get(), component.get(), text.get(), &object, &valid);
        Held<IDispatch> after(object);
        Check(result, what);
        obj = HostObjectOf<T>(after.get());
        // Compared with VARIANT_FALSE rather than VARIANT_TRUE, so a component that answers 1
        // instead of -1 still means true.
        return valid != VARIANT_FALSE;
    }

    ::IDDDataModel* model_;
    Ref<IHostClasses> classes_;
};

// The icon file directory (one image) that describes the icon: size and
// colour depth of its colour bitmap. The platform's picture objects of type
// icon cannot be saved back into an icon file everywhere; the directory is
// what the host's picture object reads.
std::vector<std::uint8_t> IconDirectory(HICON icon) {
    ICONINFO info{};
    // GetIconInfo creates two bitmaps that belong to the caller, hence the deletions further down.
    // The icon itself stays with its picture.
    if (icon == nullptr || !GetIconInfo(icon, &info)) throw HostError("the component's picture holds no icon");
    BITMAP bitmap{};
    // A monochrome icon has no colour bitmap, which counts as a failed read. The outcome is kept
    // in a flag so that both bitmaps are deleted before the exception is thrown.
    const bool read = info.hbmColor != nullptr && GetObjectW(info.hbmColor, sizeof bitmap, &bitmap) != 0;
    if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
    if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
    if (!read) throw HostError("the component's picture holds no colour image");
    // The directory stores width and height in one byte each, where 0 stands for 256: a side of 48
    // is written as 48, a side of 256 as 0.
    const auto byte = [](long value) { return static_cast<std::uint8_t>(value >= 256 ? 0 : value); };
    // Six header bytes and one entry of sixteen make 22 bytes, which is also the image offset
    // written near the end. Numbers are little-endian. For a 32 by 32 icon of 32 bits per pixel
    // the entry begins 32, 32, 0, 0, 1, 0, 32, 0. The image size stays 0 because no pixel data
    // follows.
    return {0,
            0,
            1,
            0,
            1,
            0,  // reserved, type icon, one image
            byte(bitmap.bmWidth),
            byte(bitmap.bmHeight),
            0,
            0,
            1,
            0,
            static_cast<std::uint8_t>(bitmap.bmBitsPixel),
            0,
            0,
            0,
            0,
            0,
            22,
            0,
            0,
            0};
}

// The host's view of the component's KernelInformation over its vtable.
// Pictures come back as the host's picture objects.
class ComKernelInformation final : public IKernelInformation {
public:
    // As in ComDataModel, the wrapper adds its own reference and gives it back in the destructor.
    ComKernelInformation(::IKernelInformation* info, Ref<IHostClasses> classes)
        : info_(info), classes_(std::move(classes)) {
        info_->AddRef();
    }
    ~ComKernelInformation() override { info_->Release(); }
    ComKernelInformation(const ComKernelInformation&) = delete;
    ComKernelInformation& operator=(const ComKernelInformation&) = delete;

    Ref<IPicture> ManufacturerIcon() const override { return Picture(&::IKernelInformation::ManufacturerIcon); }
    std::string ManufacturerName() const override { return Get(&::IKernelInformation::ManufacturerName); }
    Ref<IPicture> DeviceIcon() const override { return Picture(&::IKernelInformation::DeviceIcon); }
    std::string DeviceName() const override { return Get(&::IKernelInformation::DeviceName); }
    std::string DeviceDescription() const override { return Get(&::IKernelInformation::DeviceDescription); }
    std::string ExternalHelpFile() const override { return Get(&::IKernelInformation::ExternalHelpFile); }
    std::string StdMenuEntry(std::int32_t menuId) const override {
        // Starts as null so that a component that succeeds without setting it yields an empty text
        // rather than a stray pointer.
        BSTR text = nullptr;
        Check(info_->StdMenuEntry(menuId, &text), "StdMenuEntry");
        return Text(text);
    }
    std::string ExtMenuEntry(std::int32_t index) const override {
        BSTR text = nullptr;
        Check(info_->ExtMenuEntry(index, &text), "ExtMenuEntry");
        return Text(text);
    }
    void GetExtMenuDescription(std::int32_t index, std::string& applicationId, std::string& name,
                               std::string& description) const override {
        // The three strings are in-out: the component may free one and store another, so they are
        // kept as bare BSTRs instead of Bstr objects, which would free the old pointer.
        BSTR texts[] = {com::NewBstr(applicationId), com::NewBstr(name), com::NewBstr(description)};
        const HRESULT result = info_->GetExtMenuDescription(index, &texts[0], &texts[1], &texts[2]);
        // Read back before the result is checked, because Text also frees them. The caller's
        // strings therefore receive whatever the component left, even when the call then throws.
        applicationId = Text(texts[0]);
        name = Text(texts[1]);
        description = Text(texts[2]);
        Check(result, "GetExtMenuDescription");
    }
    std::string ServerPath() const override { return Get(&::IKernelInformation::ServerPath); }
    std::string ServerName() const override { return Get(&::IKernelInformation::ServerName); }
    std::string GetLocalVersion() const override { return Get(&::IKernelInformation::GetLocalVersion); }

private:
    // Serves the getters that take nothing but an out string. The calling convention is part of
    // the member pointer's type and must match the interface's. Errors without a text of their own
    // name KernelInformation as a whole, not the single getter.
    std::string Get(HRESULT (STDMETHODCALLTYPE ::IKernelInformation::*operation)(BSTR*)) const {
        BSTR text = nullptr;
        Check((info_->*operation)(&text), "KernelInformation");
        return Text(text);
    }

    // Turns a platform picture into a host picture in three steps: ask the component for its
    // dispatch picture, get the icon handle through IPicture, then load the directory made from
    // that handle into a new host picture.
    Ref<IPicture> Picture(HRESULT (STDMETHODCALLTYPE ::IKernelInformation::*operation)(IPictureDisp**)) const {
        Held<IPictureDisp> picture;
        Check((info_->*operation)(picture.out()), "KernelInformation picture");
        // A success code with no object would otherwise lead to a call through null on the next
        // step.
        if (picture.get() == nullptr) throw HostError("the component returned no picture");
        Held<::IPicture> platformPicture;
        Check(picture->QueryInterface(IID_IPicture, reinterpret_cast<void**>(platformPicture.out())),
              "picture interface");
        OLE_HANDLE handle = 0;
        // The handle remains the property of the picture object, so it is not destroyed here, and
        // it is used while platformPicture still keeps that object alive.
        Check(platformPicture->get_Handle(&handle), "picture handle");
        // OLE_HANDLE is a 32-bit number, so it is widened to pointer size before it becomes a
        // handle.
        const auto bytes = IconDirectory(reinterpret_cast<HICON>(static_cast<UINT_PTR>(handle)));
        auto host = Need(classes_, "host classes").NewPicture();
        Need(host, "picture").LoadIcon(bytes);
        return host;
    }

    ::IKernelInformation* info_;
    Ref<IHostClasses> classes_;
};

// COM for this thread, the host's classes registered, and the library file
// itself once an entry point is asked for.
struct ComSession {
    // True when this session's CoInitializeEx succeeded and so has to be balanced by a
    // CoUninitialize.
    bool initialized = false;
    com::HostClassRegistration classes;
    HMODULE library = nullptr;
};

// The handle is set once, by the constructor, and always points to a ComSession.
ComSession& Session(void* handle) { return *static_cast<ComSession*>(handle); }

// Returns the new object with one reference, which the caller must release. Both callers put it
// straight into a Held. A success code with a null object is treated as a failure too.
template <class Interface>
Interface* CreateObject(const CLSID& clsid, const IID& iid, const char* what) {
    Interface* object = nullptr;
    const HRESULT result =
        CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, reinterpret_cast<void**>(&object));
    if (FAILED(result) || object == nullptr) {
        // An unregistered class gets a hint, as the remedy lies with the user and not in the
        // program.
        const char* hint = result == REGDB_E_CLASSNOTREG ? " (register the server with regsvr32 first)" : "";
        throw HostError(com::FailureText(std::string("creating ") + what, result, nullptr) + hint);
    }
    return object;
}

}  // namespace

LoadedComponent::LoadedComponent(const std::string& path) : path_(path) {
    const HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // RPC_E_CHANGED_MODE means that the thread already runs COM in another mode. COM is usable
    // then, so this is no error, but the call took no count that would have to be given back.
    if (FAILED(result) && result != RPC_E_CHANGED_MODE)
        throw HostError(com::FailureText("starting COM", result, nullptr));
    auto* session = new ComSession;
    // S_FALSE, for a thread already initialized in the same mode, counts as success here and needs
    // its CoUninitialize as well.
    session->initialized = SUCCEEDED(result);
    handle_ = session;
}

LoadedComponent::~LoadedComponent() {
    auto* session = &Session(handle_);
    // Copied out because the session is deleted before the flag is needed.
    const bool initialized = session->initialized;
    // The test for a loaded library comes first: asking CanUnloadNow without one would load the
    // file just to unload it. The library stays loaded while the component says it is in use,
    // since its code may still be called.
    if (session->library != nullptr && CanUnloadNow() == kOk) FreeLibrary(session->library);
    // Deleting the session also ends the registration of the host's classes, which must happen
    // while COM is still initialized.
    delete session;
    if (initialized) CoUninitialize();
}

std::string LoadedComponent::DefaultPath() {
    // A variable that is set but empty counts as not set, and the component beside the program is
    // used.
    if (const char* path = std::getenv("DDHOST_COMPONENT"); path != nullptr && *path != '\0') return path;
    return com::Utf8FromWide(ComponentBesideProgram(RunningProgram().parent_path()).wstring());
}

// Windows gives no length in advance, so the buffer grows until the path fits. With a path of 300
// characters the first call fills all 260 and returns 260, which is not below the size. The buffer
// doubles to 520, the next call returns 300, and the text is cut to that length.
std::filesystem::path RunningProgram() {
    std::wstring file(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, file.data(), static_cast<DWORD>(file.size()));
        if (length == 0) throw HostError("cannot tell where this program lies: GetModuleFileNameW failed");
        if (length < file.size()) {
            file.resize(length);
            return file;
        }
        file.resize(file.size() * 2);  // cut short: try a longer buffer
    }
}

// Loads the library on first use and keeps it in the session for later calls. Only the exported
// entry points need it: CreateKernelInformation and CreateDataModel go through COM, which finds
// the server by its registration and not by path_.
void* LoadedComponent::Symbol(const char* name) const {
    auto& session = Session(handle_);
    if (session.library == nullptr) {
        session.library = LoadLibraryW(com::WideFromUtf8(path_).c_str());
        if (session.library == nullptr) throw HostError("cannot load component " + path_);
    }
    auto* symbol = reinterpret_cast<void*>(GetProcAddress(session.library, name));
    if (symbol == nullptr) throw HostError(path_ + " does not export " + name);
    return symbol;
}

ResultCode LoadedComponent::GetClassObject(const Guid& clsid, const Guid& iid, void** factory) const {
    // This result code, like those of the three entry points below, goes back to the caller as it
    // is. An exception comes only from a library or export that cannot be found.
    return reinterpret_cast<DllGetClassObjectFn>(Symbol("DllGetClassObject"))(&clsid, &iid, factory);
}

ResultCode LoadedComponent::CanUnloadNow() const {
    return reinterpret_cast<DllCanUnloadNowFn>(Symbol("DllCanUnloadNow"))();
}

ResultCode LoadedComponent::RegisterServer() const {
    return reinterpret_cast<DllRegisterServerFn>(Symbol("DllRegisterServer"))();
}

ResultCode LoadedComponent::UnregisterServer() const {
    return reinterpret_cast<DllUnregisterServerFn>(Symbol("DllUnregisterServer"))();
}

// Creation by class identifier has no direct path in this loader, so both arguments are ignored
// and every call throws.
Ref<IHostObject> LoadedComponent::Create(const Guid&, Ref<IHostClasses>) const {
    throw HostError("the component's objects are created through COM");
}

Ref<IKernelInformation> LoadedComponent::CreateKernelInformation(Ref<IHostClasses> classes) const {
    // The holder owns the reference from creation while the wrapper adds a second one. On return
    // the holder drops its own, so the wrapper's remains, and if building the wrapper throws, the
    // object is still released.
    Held<::IKernelInformation> info(
        CreateObject<::IKernelInformation>(CLSID_KernelInformation, IID_IKernelInformation, "KernelInformation"));
    return std::make_shared<ComKernelInformation>(info.get(), std::move(classes));
}

Ref<IDDDataModel> LoadedComponent::CreateDataModel(Ref<IHostClasses> classes) const {
    Held<::IDDDataModel> model(CreateObject<::IDDDataModel>(CLSID_DDDataModel, IID_IDDDataModel, "DDDataModel"));
    return std::make_shared<ComDataModel>(model.get(), std::move(classes));
}

}  // namespace dd::host
