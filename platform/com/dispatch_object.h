#pragma once

// Reference counting, IDispatch through the server's type library and rich
// error information for one COM object of the server. Late-bound callers
// reach the same vtable entries as early-bound ones: ITypeInfo::Invoke
// calls through the vtable.

#include <atomic>
#include <exception>
#include <new>
#include <string>
#include <utility>

#include "component/frame/server_lifetime.h"
#include "platform/com/server_module.h"
#include "platform/com/text.h"
#include "platform/com/windows_api.h"

namespace dd::com {

// Hands a failure to the caller as an HRESULT with its text in the thread's
// error information. Never throws.
HRESULT ReportFailure(REFGUID interfaceId, HRESULT result, const std::string& text);

// Runs an operation of the server and turns an escaping exception into a
// failure with its message.
template <class Operation>
HRESULT Guarded(REFGUID interfaceId, Operation&& operation) noexcept {
    try {
        return operation();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const std::exception& error) {
        return ReportFailure(interfaceId, E_FAIL, error.what());
    } catch (...) {
        return ReportFailure(interfaceId, E_FAIL, "unknown failure");
    }
}

template <class Interface>
class DispatchObject : public Interface, public ISupportErrorInfo {
public:
    // Creates the object with one reference held by the caller. Fails when
    // the type library cannot be read.
    template <class Derived>
    static HRESULT Create(REFIID iid, void** out) {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        HRESULT result = S_OK;
        ITypeInfo* info = LoadServerTypeInfo(__uuidof(Interface), &result);
        if (info == nullptr) return result;
        auto* object = new (std::nothrow) Derived(info);
        info->Release();
        if (object == nullptr) return E_OUTOFMEMORY;
        result = object->QueryInterface(iid, out);
        object->Release();
        return result;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(Interface)) {
            *out = static_cast<Interface*>(this);
        } else if (iid == IID_ISupportErrorInfo) {
            *out = static_cast<ISupportErrorInfo*>(this);
        } else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count == nullptr) return E_POINTER;
        *count = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** info) override {
        if (info == nullptr) return E_POINTER;
        *info = nullptr;
        if (index != 0) return DISP_E_BADINDEX;
        typeInfo_->AddRef();
        *info = typeInfo_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
        return DispGetIDsOfNames(typeInfo_, names, count, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                                     EXCEPINFO* exception, UINT* argumentError) override {
        if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
        return typeInfo_->Invoke(static_cast<Interface*>(this), id, flags, parameters, result, exception,
                                 argumentError);
    }

    HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID iid) override {
        return iid == __uuidof(Interface) ? S_OK : S_FALSE;
    }

protected:
    explicit DispatchObject(ITypeInfo* info) : typeInfo_(info) { typeInfo_->AddRef(); }
    virtual ~DispatchObject() { typeInfo_->Release(); }
    DispatchObject(const DispatchObject&) = delete;
    DispatchObject& operator=(const DispatchObject&) = delete;

    template <class Operation>
    HRESULT Run(Operation&& operation) noexcept {
        return Guarded(__uuidof(Interface), std::forward<Operation>(operation));
    }

private:
    std::atomic<ULONG> references_{1};
    ITypeInfo* typeInfo_;
    LiveObject live_;
};

}  // namespace dd::com
