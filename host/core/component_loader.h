#pragma once

#include <string>

#include "model/server_interfaces.h"

namespace dd::host {

// The component as a loaded library: opened with dlopen, its objects created
// through the class factory that DllGetClassObject hands out.
class LoadedComponent {
public:
    explicit LoadedComponent(const std::string& path);
    ~LoadedComponent();
    LoadedComponent(const LoadedComponent&) = delete;
    LoadedComponent& operator=(const LoadedComponent&) = delete;

    Ref<IKernelInformation> CreateKernelInformation(Ref<IHostClasses> classes) const;
    Ref<IDDDataModel> CreateDataModel(Ref<IHostClasses> classes) const;

    ResultCode CanUnloadNow() const;
    ResultCode RegisterServer() const;
    ResultCode UnregisterServer() const;
    ResultCode GetClassObject(const Guid& clsid, const Guid& iid, void** factory) const;
    const std::string& path() const { return path_; }

    // The component named by DDHOST_COMPONENT, else the one beside this
    // program (see ComponentBesideProgram).
    static std::string DefaultPath();

private:
    Ref<IHostObject> Create(const Guid& clsid, Ref<IHostClasses> classes) const;
    void* Symbol(const char* name) const;

    std::string path_;
    void* handle_ = nullptr;
};

}  // namespace dd::host
