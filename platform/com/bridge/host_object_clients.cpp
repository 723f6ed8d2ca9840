// The component's C++ views of the host's dispatch objects: for each
// interface of the host object model a proxy whose operations call the
// host object's operation of the same name, all of them generated from
// model/host_interface.def.

#include <memory>
#include <string>

#include "model/host_proxy.h"
#include "platform/com/bridge/dispatch_client.h"
#include "platform/com/bridge/host_class_list.h"
#include "platform/com/text.h"

// The host model's IPicture::LoadIcon, not the platform's macro of that name.
#undef LoadIcon

namespace dd::com {
namespace {

// Joins a model interface with the dispatch pointer behind it. DispatchOf relies on the second
// base: its dynamic_cast crosses from the interface to DispatchClient, so a view that lacked it
// would be refused as not from the host.
template <class Interface>
class Client : public Interface, public DispatchClient {
public:
    explicit Client(IDispatch* object) : DispatchClient(object) {}
};

// Creates each host object by its class identifier, in-process.
class DispatchClasses final : public IHostClasses {
public:
#define DD_CREATE(Interface, Creator, Number) \
    Ref<Interface> Creator() const override { return Create<Interface>(DD_HOST_CLASS_ID(Number), #Interface); }
    DD_HOST_CLASSES(DD_CREATE)
#undef DD_CREATE

private:
    template <class T>
    static Ref<T> Create(const GUID& clsid, const char* what) {
        IDispatch* object = nullptr;
        const HRESULT result =
            CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&object));
        if (FAILED(result) || object == nullptr) {
            // Error information on the thread is preferred, as it can tell more than a code;
            // without it the text is built from the interface name and the result.
            const std::string why = ThreadErrorText();
            throw HostError(why.empty() ? FailureText(std::string("creating the host's ") + what, result, nullptr)
                                        : why);
        }
        auto client = ClientOf<T>(object);
        // CoCreateInstance returned one reference and the view has added its own, so the creation
        // reference is given up here and the view's remains.
        object->Release();
        return client;
    }
};

}  // namespace

// An opaque host object the component only passes on.
template <>
Ref<IHostObject> ClientOf<IHostObject>(IDispatch* object) {
    return object == nullptr ? nullptr : std::make_shared<Client<IHostObject>>(object);
}

#define DD_HOST_INTERFACE(Interface, Base)                                                                      \
    template <>                                                                                                 \
    Ref<Interface> ClientOf<Interface>(IDispatch * object) {                                                    \
        return object == nullptr ? nullptr : std::make_shared<HostProxy<Interface, Client<Interface>>>(object); \
    }
#include "model/host_interface.def"

// The pointer is borrowed from the view, whose reference keeps it alive. A caller that stores it
// or hands it out must add a reference first, as Store does for arguments.
IDispatch* DispatchOf(const Ref<IHostObject>& object) {
    if (!object) return nullptr;
    const auto* client = dynamic_cast<const DispatchClient*>(object.get());
    if (client == nullptr) throw HostError("object not from the host: it cannot be handed to the host");
    return client->dispatch();
}

Ref<IHostClasses> DispatchHostClasses() { return std::make_shared<DispatchClasses>(); }

OwnedVariant DispatchClient::Invoke(const char* name, VARIANT* arguments, UINT count) const {
    // Runs on each way out, also when the text conversion throws or the name lookup fails, so the
    // slots filled by Call are released once and Call needs no cleanup after Invoke.
    struct Clear {
        VARIANT* arguments;
        UINT count;
        ~Clear() {
            for (UINT i = 0; i < count; ++i) VariantClear(&arguments[i]);
        }
    } clear{arguments, count};
    const std::string operation = name;
    std::wstring wide = WideFromUtf8(operation);
    DISPID id = DISPID_UNKNOWN;
    LPOLESTR names = wide.data();
    HRESULT result = object_->GetIDsOfNames(IID_NULL, &names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(result))
        throw HostError(FailureText("host object has no operation " + operation + ":", result, nullptr));
    DISPPARAMS parameters{arguments, nullptr, count, 0};
    EXCEPINFO exception{};
    OwnedVariant value;
    result = object_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &parameters,
                             value.get(), &exception, nullptr);
    if (FAILED(result)) {
        // The text is built before the strings are freed, since the description is among them. The
        // callee leaves these strings to its caller, and SysFreeString accepts null for those it
        // did not set.
        const std::string text = FailureText(operation, result, &exception);
        SysFreeString(exception.bstrSource);
        SysFreeString(exception.bstrDescription);
        SysFreeString(exception.bstrHelpFile);
        throw HostError(text);
    }
    return value;
}

}  // namespace dd::com
