// The library's four entry points for an in-process server: class factories
// for the two public classes, the unload check and self-registration.

#include <cstdio>
#include <string>
#include <vector>

#include "component/frame/dd_data_model.h"
#include "component/frame/device_identity.h"
#include "component/frame/kernel_information.h"
#include "component/frame/registry_file.h"
#include "component/frame/server_lifetime.h"

namespace dd {
namespace {

// Makes objects of one public class for the host. Class must be constructible from the host's
// class source, and a shared pointer to it must convert to Ref<IHostObject>, or the instantiation
// does not compile.
template <class Class>
class ClassFactory final : public IClassFactory {
public:
    Ref<IHostObject> CreateInstance(Ref<IHostClasses> classes) override {
        return std::make_shared<Class>(std::move(classes));
    }
    // Goes through the same ServerLifetime that DllCanUnloadNow asks, so each lock needs its own
    // unlock.
    void LockServer(bool lock) override {
        if (lock) {
            ServerLifetime::Acquire();
        } else {
            ServerLifetime::Release();
        }
    }
};

std::string GuidText(const Guid& guid) {
    // The text has 38 characters (32 hex digits, 4 hyphens, 2 braces); with the closing zero it
    // takes 39 of the 40 bytes.
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", guid.data1, guid.data2,
                  guid.data3, guid.data4[0], guid.data4[1], guid.data4[2], guid.data4[3], guid.data4[4],
                  guid.data4[5], guid.data4[6], guid.data4[7]);
    return text;
}

// The section is named by CLSID, a backslash and the braced GUID. The library path is asked for
// anew on each call.
RegistrySection ClassSection(const Guid& clsid, const char* className) {
    return {"CLSID\\" + GuidText(clsid),
            {"Class=" + std::string(className), "Server=" + std::string(kServerName),
             "InprocServer=" + LoadedLibraryFile(), "ThreadingModel=Apartment"}};
}

std::vector<RegistrySection> ServerSections() {
    return {ClassSection(kClsidKernelInformation, "KernelInformation"),
            ClassSection(kClsidDDDataModel, "DDDataModel")};
}

}  // namespace
}  // namespace dd

extern "C" {

__attribute__((visibility("default"))) dd::ResultCode DllGetClassObject(const dd::Guid* clsid, const dd::Guid* iid,
                                                                         void** factory) {
    // Past this check the result is cleared first, so the later error returns leave the caller a
    // null factory.
    if (factory == nullptr) return dd::kPointer;
    *factory = nullptr;
    if (clsid == nullptr || iid == nullptr) return dd::kPointer;
    if (!(*iid == dd::kIidClassFactory)) return dd::kNoInterface;
    // Both factories are built once, on the first call that gets this far, and stay owned by the
    // library; callers must not delete them.
    static dd::ClassFactory<dd::KernelInformation> kernelInformation;
    static dd::ClassFactory<dd::DDDataModel> dataModel;
    // The cast to IClassFactory comes before the conversion to void*, so the caller can turn the
    // pointer back into exactly that type.
    if (*clsid == dd::kClsidKernelInformation) {
        *factory = static_cast<dd::IClassFactory*>(&kernelInformation);
    } else if (*clsid == dd::kClsidDDDataModel) {
        *factory = static_cast<dd::IClassFactory*>(&dataModel);
    } else {
        return dd::kClassNotAvailable;
    }
    return dd::kOk;
}

__attribute__((visibility("default"))) dd::ResultCode DllCanUnloadNow() {
    return dd::ServerLifetime::Live() == 0 ? dd::kOk : dd::kFalse;
}

__attribute__((visibility("default"))) dd::ResultCode DllRegisterServer() {
    // Building the sections allocates strings and may throw; no exception may cross the C
    // interface, so it becomes the same code as a failed edit.
    try {
        return dd::EditRegistryFile(dd::RegistryFilePath(), dd::ServerSections(), dd::RegistryEdit::Put)
                   ? dd::kOk
                   : dd::kSelfRegClass;
    } catch (...) {
        return dd::kSelfRegClass;
    }
}

__attribute__((visibility("default"))) dd::ResultCode DllUnregisterServer() {
    // Passes the sections built by the same function as for registration, so both edits name the
    // same two classes.
    try {
        return dd::EditRegistryFile(dd::RegistryFilePath(), dd::ServerSections(), dd::RegistryEdit::Remove)
                   ? dd::kOk
                   : dd::kSelfRegClass;
    } catch (...) {
        return dd::kSelfRegClass;
    }
}

}  // extern "C"
