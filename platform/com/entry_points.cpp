// The library's four entry points: class factories for the two public
// classes, the unload check and self-registration.

#include <atomic>
#include <new>

#include "component/frame/server_lifetime.h"
#include "platform/com/dd_data_model_object.h"
#include "platform/com/kernel_information_object.h"
#include "platform/com/registration.h"
#include "platform/com/windows_api.h"

namespace dd::com {
namespace {

using Creator = HRESULT (*)(REFIID iid, void** out);

// One factory per class, living as long as the library; its references do
// not keep the server loaded, its locks do.
class ClassFactory final : public IClassFactory {
public:
    explicit constexpr ClassFactory(Creator create) : create_(create) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *out = static_cast<IClassFactory*>(this);
            // No reference is counted: the factories are static objects, so a pointer handed out
            // stays valid for as long as the library is loaded.
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // Fixed non-zero answers in place of a count; a Release that returned 0 would tell the caller
    // that the object is gone.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        // The created objects have no outer unknown to delegate to, so aggregation is refused
        // before anything is created.
        if (outer != nullptr) return CLASS_E_NOAGGREGATION;
        return create_(iid, out);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        if (lock) {
            // Goes into the same count that DllCanUnloadNow reads, so each TRUE needs its own
            // FALSE before the library can unload.
            ServerLifetime::Acquire();
        } else {
            ServerLifetime::Release();
        }
        return S_OK;
    }

private:
    Creator create_;
};

// The constexpr constructor lets both factories be initialised at compile time, so they do not
// depend on the order of other static initialisers.
ClassFactory kernelInformationFactory{&CreateKernelInformation};
ClassFactory dataModelFactory{&CreateDDDataModel};

}  // namespace
}  // namespace dd::com

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    IClassFactory* factory = nullptr;
    if (clsid == CLSID_KernelInformation) {
        factory = &dd::com::kernelInformationFactory;
    } else if (clsid == CLSID_DDDataModel) {
        factory = &dd::com::dataModelFactory;
    } else {
        // The out pointer is already null here, as COM callers expect on failure.
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    return factory->QueryInterface(iid, out);
}

STDAPI DllCanUnloadNow() { return dd::ServerLifetime::Live() == 0 ? S_OK : S_FALSE; }

STDAPI DllRegisterServer() { return dd::com::RegisterServer(); }

STDAPI DllUnregisterServer() { return dd::com::UnregisterServer(); }
