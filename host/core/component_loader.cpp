/*
 * Loads the component's shared library and reaches it through its exported C entry points, each
 * looked up by name when called. Create asks DllGetClassObject for a class factory and has it make
 * the object; the two typed creators only choose the class id and cast the result. Loading, lookup
 * and creation failures become HostError, while the plain entry points hand back their result
 * codes.
 */
#include "host/core/component_loader.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "host/core/component_location.h"
#include "model/host_error.h"

namespace dd::host {

LoadedComponent::LoadedComponent(const std::string& path) : path_(path) {
    // RTLD_NOW makes unresolved functions fail here instead of at their first call; RTLD_LOCAL
    // keeps the component's symbols from resolving those of libraries loaded later.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        // Read once into a variable, because dlerror clears its message when called.
        const char* why = dlerror();
        throw HostError("cannot load component " + path + ": " + (why ? why : "unknown error"));
    }
}

LoadedComponent::~LoadedComponent() {
    // Like the platform, unload only when the server says no object lives.
    if (handle_ != nullptr && CanUnloadNow() == kOk) dlclose(handle_);
}

std::string LoadedComponent::DefaultPath() {
    // A variable set to empty text counts as unset.
    if (const char* path = std::getenv("DDHOST_COMPONENT"); path != nullptr && *path != '\0') return path;
    return ComponentBesideProgram(RunningProgram().parent_path()).string();
}

std::filesystem::path RunningProgram() {
    std::error_code error;
    auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) throw HostError("cannot tell where this program lies (/proc/self/exe): " + error.message());
    return program;
}

void* LoadedComponent::Symbol(const char* name) const {
    void* symbol = dlsym(handle_, name);
    if (symbol == nullptr) throw HostError(path_ + " does not export " + name);
    return symbol;
}

ResultCode LoadedComponent::GetClassObject(const Guid& clsid, const Guid& iid, void** factory) const {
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

Ref<IHostObject> LoadedComponent::Create(const Guid& clsid, Ref<IHostClasses> classes) const {
    void* raw = nullptr;
    const ResultCode result = GetClassObject(clsid, kIidClassFactory, &raw);
    // A success code with a null factory is refused too, as the pointer is used next.
    if (result != kOk || raw == nullptr) throw HostError("class factory not available from " + path_);
    auto object = static_cast<IClassFactory*>(raw)->CreateInstance(std::move(classes));
    if (!object) throw HostError("class factory created nothing");
    return object;
}

Ref<IKernelInformation> LoadedComponent::CreateKernelInformation(Ref<IHostClasses> classes) const {
    // The cast is unchecked: it relies on this class id creating this interface.
    return std::static_pointer_cast<IKernelInformation>(Create(kClsidKernelInformation, std::move(classes)));
}

Ref<IDDDataModel> LoadedComponent::CreateDataModel(Ref<IHostClasses> classes) const {
    return std::static_pointer_cast<IDDDataModel>(Create(kClsidDDDataModel, std::move(classes)));
}

}  // namespace dd::host
