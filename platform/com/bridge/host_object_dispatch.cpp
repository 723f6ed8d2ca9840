/*
 * Makes the host's C++ objects callable through IDispatch and lets COM create them by class
 * identifier. DispatchFor pairs an object with the static operation table of its interface;
 * GetIDsOfNames turns a name into a position in that table, and Invoke runs the entry there, which
 * converts the arguments with Take, calls the member and writes the result with Put. HostObjectOf
 * goes the other way and unwraps an object through a carrier interface. Class objects are
 * registered once for the process under a holder count, while the registry that creates is the top
 * of a per-thread stack.
 */
#include "platform/com/bridge/host_object_dispatch.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "model/host_error.h"
#include "platform/com/bridge/com_values.h"
#include "platform/com/bridge/host_class_list.h"

// The host model's IPicture::LoadIcon, not the platform's macro of that name.
#undef LoadIcon

namespace dd::com {
namespace {

// Our dispatch objects answer this interface with the host object they
// carry; nothing else does.
// {7a1f0d40-3c2b-4d8e-8f10-2b6e1d440d40}
constexpr GUID kIidHostObjectCarrier{0x7a1f0d40, 0x3c2b, 0x4d8e, {0x8f, 0x10, 0x2b, 0x6e, 0x1d, 0x44, 0x0d, 0x40}};

// HostDispatch inherits IUnknown twice, through this class and through IDispatch; its single
// AddRef and Release override both, so either pointer counts on the same object.
class HostObjectCarrier : public IUnknown {
public:
    virtual const Ref<IHostObject>& Carried() const = 0;
};

class WrongArgumentCount : public HostError {
public:
    using HostError::HostError;
};

using Invoker = void (*)(IHostObject& object, const DISPPARAMS& parameters, VARIANT* result);

struct Operation {
    const wchar_t* name;
    Invoker invoke;
};
using Operations = std::vector<Operation>;

template <class T>
const Operations& OperationsOf();

// Arguments and results.

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

// Reads one argument as the parameter's plain type. The bool test has to stand before the integral
// one, since bool counts as integral and would otherwise be read through ReadInteger.
template <class T>
T Take(const VARIANT& value) {
    if constexpr (std::is_same_v<T, std::string>)
        return ReadText(value);
    else if constexpr (std::is_same_v<T, Variant>)
        return ReadValue(value);
    else if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>)
        return ReadBytes(value);
    else if constexpr (std::is_same_v<T, bool>)
        return ReadBool(value);
    else if constexpr (std::is_same_v<T, float>)
        return static_cast<float>(ReadReal(value));
    else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>)
        return static_cast<T>(ReadInteger(value));
    else if constexpr (IsRef<T>::value)
        return HostObjectOf<typename T::element_type>(ReadDispatch(value));
    else
        static_assert(sizeof(T) == 0, "no VARIANT form for this type");
}

// Expects an initialised VARIANT, as the type and value are overwritten without clearing what was
// there.
template <class T>
void Put(const T& value, VARIANT& out) {
    if constexpr (std::is_same_v<T, std::string>)
        StoreText(value, out);
    else if constexpr (std::is_same_v<T, Variant>)
        StoreValue(value, out);
    else if constexpr (std::is_same_v<T, bool>) {
        V_VT(&out) = VT_BOOL;
        V_BOOL(&out) = value ? VARIANT_TRUE : VARIANT_FALSE;
    } else if constexpr (std::is_same_v<T, float>) {
        V_VT(&out) = VT_R4;
        V_R4(&out) = value;
    } else if constexpr (std::is_same_v<T, std::uint8_t>) {
        V_VT(&out) = VT_UI1;
        V_UI1(&out) = value;
    } else if constexpr (std::is_same_v<T, std::int16_t>) {
        V_VT(&out) = VT_I2;
        V_I2(&out) = value;
    } else if constexpr (std::is_enum_v<T> || std::is_same_v<T, std::int32_t>) {
        V_VT(&out) = VT_I4;
        V_I4(&out) = static_cast<LONG>(value);
    } else if constexpr (IsRef<T>::value) {
        // DispatchFor returns a new object with one reference, which passes to the VARIANT and is
        // dropped when that is cleared. A null reference becomes a VT_DISPATCH holding null.
        V_VT(&out) = VT_DISPATCH;
        V_DISPATCH(&out) = DispatchFor(value);
    } else {
        static_assert(sizeof(T) == 0, "no VARIANT form for this type");
    }
}

template <class Class, class Result, class... Arguments, class Member, std::size_t... Index>
void Apply(Member member, IHostObject& object, const DISPPARAMS& parameters, VARIANT* result,
           std::index_sequence<Index...>) {
    // Checked before an argument is read, because the indexing below relies on cArgs being equal
    // to the parameter count.
    if (parameters.cArgs != sizeof...(Arguments) || parameters.cNamedArgs != 0) {
        throw WrongArgumentCount("wrong number of arguments");
    }
    auto* target = dynamic_cast<Class*>(&object);
    if (target == nullptr) throw HostError("host object of another kind");
    // Dispatch arguments come last to first.
    auto call = [&] {
        // With three parameters, Index 0 reads rgvarg[2] and Index 2 reads rgvarg[0]. The decay
        // turns a const reference parameter into the value type that Take knows.
        return (target->*member)(Take<std::decay_t<Arguments>>(parameters.rgvarg[sizeof...(Arguments) - 1 - Index])...);
    };
    if constexpr (std::is_void_v<Result>) {
        call();
    } else {
        auto value = call();
        // A caller may pass no result slot; the operation has still run and its value is dropped.
        if (result != nullptr) Put(value, *result);
    }
}

template <auto Member>
struct Invoke;
template <class Class, class Result, class... Arguments, Result (Class::*Member)(Arguments...)>
struct Invoke<Member> {
    static void Run(IHostObject& object, const DISPPARAMS& parameters, VARIANT* result) {
        Apply<Class, Result, Arguments...>(Member, object, parameters, result, std::index_sequence_for<Arguments...>{});
    }
};
template <class Class, class Result, class... Arguments, Result (Class::*Member)(Arguments...) const>
struct Invoke<Member> {
    static void Run(IHostObject& object, const DISPPARAMS& parameters, VARIANT* result) {
        Apply<const Class, Result, Arguments...>(Member, object, parameters, result,
                                                 std::index_sequence_for<Arguments...>{});
    }
};

Operations Joined(Operations first, const Operations& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// One dispatch object of the host.
class HostDispatch final : public IDispatch, public HostObjectCarrier {
public:
    HostDispatch(Ref<IHostObject> object, const Operations& operations)
        : object_(std::move(object)), operations_(operations) {}

    // IUnknown and IDispatch are answered with the same pointer, because COM clients compare
    // IUnknown pointers to tell whether two references mean one object.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDispatch) {
            *out = static_cast<IDispatch*>(this);
        } else if (iid == kIidHostObjectCarrier) {
            *out = static_cast<HostObjectCarrier*>(this);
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
    const Ref<IHostObject>& Carried() const override { return object_; }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count == nullptr) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info != nullptr) *info = nullptr;
        return DISP_E_BADINDEX;
    }
    // Only the first name is looked up as an operation; further names would be parameter names,
    // which keep DISPID_UNKNOWN and make the call fail. The comparison ignores case. A match at
    // index 0 gives id 1, so id 0, which COM reserves for the default member, is not handed out.
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
        if (names == nullptr || ids == nullptr || count == 0) return E_INVALIDARG;
        for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
        for (std::size_t i = 0; i < operations_.size(); ++i) {
            if (names[0] != nullptr && lstrcmpiW(names[0], operations_[i].name) == 0) {
                ids[0] = static_cast<DISPID>(i + 1);
                return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
            }
        }
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                                     EXCEPINFO* exception, UINT*) override {
        if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
        // Ids are signed: the test against 1 turns away zero and negatives such as DISPID_UNKNOWN
        // before the cast to an unsigned index. With five operations, ids 1 to 5 pass.
        if (id < 1 || static_cast<std::size_t>(id) > operations_.size()) return DISP_E_MEMBERNOTFOUND;
        if ((flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)) == 0) return DISP_E_MEMBERNOTFOUND;
        static const DISPPARAMS none{nullptr, nullptr, 0, 0};
        // Initialised rather than cleared, since the caller's slot may hold leftover bytes that
        // VariantClear would treat as an owned value.
        if (result != nullptr) VariantInit(result);
        try {
            operations_[static_cast<std::size_t>(id) - 1].invoke(*object_, parameters ? *parameters : none, result);
            return S_OK;
        } catch (const WrongArgumentCount&) {
            return DISP_E_BADPARAMCOUNT;
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        } catch (const std::exception& error) {
            if (result != nullptr) VariantClear(result);
            return Raise(error.what(), exception);
        } catch (...) {
            if (result != nullptr) VariantClear(result);
            return Raise("unknown failure", exception);
        }
    }

private:
    // Without an EXCEPINFO the text is lost and only E_FAIL remains. Otherwise the BSTR made by
    // StoreText passes to the caller, who frees it, so the local VARIANT must not be cleared here.
    // If the text cannot be stored, the failure is still reported, without a description.
    static HRESULT Raise(const std::string& text, EXCEPINFO* exception) {
        if (exception == nullptr) return E_FAIL;
        *exception = EXCEPINFO{};
        exception->scode = E_FAIL;
        VARIANT description;
        VariantInit(&description);
        try {
            StoreText(text, description);
            exception->bstrDescription = V_BSTR(&description);
        } catch (...) {
        }
        return DISP_E_EXCEPTION;
    }

    std::atomic<ULONG> references_{1};
    Ref<IHostObject> object_;
    const Operations& operations_;
};

// The operation tables, one per interface of the host object model: those
// of the interface's base first, then its own, as host_interface.def lists
// them.

template <>
const Operations& OperationsOf<IHostObject>() {
    static const Operations operations;
    return operations;
}

// Builds the table once per interface, on first use. A base table with two operations puts the
// interface's own first operation at index 2, hence id 3. HostDispatch keeps a reference to the
// table, so it must stay static and unchanged.
#define DD_HOST_INTERFACE(Interface, Base)        \
    template <>                                   \
    const Operations& OperationsOf<Interface>() { \
        static const Operations operations = Joined(OperationsOf<Base>(), {
#define DD_HOST_OPERATION(Interface, Result, Name, Parameters, Arguments, Qualifier) \
    Operation{L"" #Name, &Invoke<&Interface::Name>::Run},
#define DD_HOST_INTERFACE_END(Interface) \
    });                                  \
    return operations;                   \
    }
#include "model/host_interface.def"

// Host classes: the innermost scope's registry of each thread creates.
thread_local std::vector<Ref<IHostClasses>> currentClasses;

template <class Interface, Ref<Interface> (IHostClasses::*Creator)() const>
class HostClassFactory final : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *out = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // Static objects of the host, alive as long as the process.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (outer != nullptr) return CLASS_E_NOAGGREGATION;
        // Registration covers the process but the registry stack is per thread, so a creation on a
        // thread without an open scope is refused here even while the class objects are
        // registered.
        if (currentClasses.empty() || !currentClasses.back()) return CLASS_E_CLASSNOTAVAILABLE;
        try {
            IDispatch* object = DispatchFor(((*currentClasses.back()).*Creator)());
            if (object == nullptr) return E_FAIL;
            // QueryInterface adds the caller's reference and the Release drops the one from
            // DispatchFor. When the iid is refused, that Release destroys the object.
            const HRESULT result = object->QueryInterface(iid, out);
            object->Release();
            return result;
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        } catch (...) {
            return E_FAIL;
        }
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

struct RegisteredClasses {
    int holders = 0;
    std::vector<DWORD> cookies;
};
RegisteredClasses& registered() {
    static RegisteredClasses classes;
    return classes;
}

void RegisterClasses() {
    auto& classes = registered();
    // The first holder takes the count from 0 to 1 and registers; a second takes it from 1 to 2
    // and leaves at once.
    if (classes.holders++ > 0) return;
// Each expansion has its own block and so its own static factory. A class that cannot be
// registered leaves no cookie and the rest are still tried. REGCLS_MULTIPLEUSE lets one class
// object serve repeated creations.
#define DD_REGISTER(Interface, Creator, Number)                                                                     \
    {                                                                                                               \
        static HostClassFactory<Interface, &IHostClasses::Creator> factory;                                         \
        DWORD cookie = 0;                                                                                           \
        const GUID clsid = DD_HOST_CLASS_ID(Number);                                                                \
        if (SUCCEEDED(CoRegisterClassObject(clsid, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie))) { \
            classes.cookies.push_back(cookie);                                                                      \
        }                                                                                                           \
    }
    DD_HOST_CLASSES(DD_REGISTER)
#undef DD_REGISTER
}

void RevokeClasses() {
    auto& classes = registered();
    if (--classes.holders > 0) return;
    for (const DWORD cookie : classes.cookies) CoRevokeClassObject(cookie);
    // Emptied so that a later first holder starts a new list and old cookies are not revoked
    // again.
    classes.cookies.clear();
}

}  // namespace

// The table follows the static type T, not the object's real class: an object passed as
// Ref<IHostObject> gets the empty table and answers no operation name. Each call makes a new
// dispatch object, so two pointers for one host object differ.
template <class T>
IDispatch* DispatchFor(const Ref<T>& object) {
    if (!object) return nullptr;
    return new HostDispatch(std::static_pointer_cast<IHostObject>(object), OperationsOf<T>());
}

template <class T>
Ref<T> HostObjectOf(IDispatch* object) {
    if (object == nullptr) return nullptr;
    HostObjectCarrier* carrier = nullptr;
    if (FAILED(object->QueryInterface(kIidHostObjectCarrier, reinterpret_cast<void**>(&carrier))) ||
        carrier == nullptr) {
        throw HostError("object not of this host");
    }
    Ref<IHostObject> carried = carrier->Carried();
    carrier->Release();
    if constexpr (std::is_same_v<T, IHostObject>) {
        return carried;
    } else {
        // The cast looks at the real object, so one wrapped as IHostObject can still be taken back
        // as an interface it implements.
        auto typed = std::dynamic_pointer_cast<T>(carried);
        if (!typed) throw HostError("host object of another kind");
        return typed;
    }
}

// The template bodies are visible only here, so other source files can link just against the
// interfaces instantiated below. Using another interface elsewhere needs a line of its own in this
// list.
#define DD_INSTANTIATE(Interface)                                      \
    template IDispatch* DispatchFor<Interface>(const Ref<Interface>&); \
    template Ref<Interface> HostObjectOf<Interface>(IDispatch*);
DD_INSTANTIATE(IHostObject)
DD_INSTANTIATE(IComponentModel)
DD_INSTANTIATE(IItemIdList)
DD_INSTANTIATE(IKernel)
DD_INSTANTIATE(IKeyedCollection)
DD_INSTANTIATE(IVariable)
DD_INSTANTIATE(ICommand)
DD_INSTANTIATE(IMenu)
DD_INSTANTIATE(IMethod)
DD_INSTANTIATE(IRefreshRelation)
DD_INSTANTIATE(IUnitRelation)
DD_INSTANTIATE(IArray)
DD_INSTANTIATE(ICollection)
#undef DD_INSTANTIATE

HostClassScope::HostClassScope(const Ref<IHostClasses>& classes) {
    RegisterClasses();
    currentClasses.push_back(classes);
}

// pop_back removes the newest entry of the current thread, so a scope must end on the thread that
// opened it, and nested scopes must end in reverse order.
HostClassScope::~HostClassScope() {
    currentClasses.pop_back();
    RevokeClasses();
}

HostClassRegistration::HostClassRegistration() { RegisterClasses(); }
HostClassRegistration::~HostClassRegistration() { RevokeClasses(); }

}  // namespace dd::com
