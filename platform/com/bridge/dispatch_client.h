#pragma once

// The component's side of the host's dispatch objects: a host object the
// component holds is a dispatch object of the host, called by operation
// name. Values cross as VARIANTs; a failed call is a HostError with the
// host's own error text, a missing object a null reference.

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "model/host_classes.h"
#include "model/host_error.h"
#include "platform/com/bridge/com_values.h"

namespace dd::com {

// Wraps a host dispatch object as the component's C++ view of interface T;
// null for a null object.
template <class T>
Ref<T> ClientOf(IDispatch* object);

// The dispatch object behind a host object the component holds; null for a
// null reference. Throws HostError for an object that is not the host's.
IDispatch* DispatchOf(const Ref<IHostObject>& object);

// The host classes: each object created by its class identifier, as the
// platform creates objects.
Ref<IHostClasses> DispatchHostClasses();

class DispatchClient {
public:
    explicit DispatchClient(IDispatch* object) : object_(object) { object_->AddRef(); }
    virtual ~DispatchClient() { object_->Release(); }
    DispatchClient(const DispatchClient&) = delete;
    DispatchClient& operator=(const DispatchClient&) = delete;

    IDispatch* dispatch() const { return object_; }

protected:
    // Calls the host object's operation `name` with the arguments and reads
    // its result as R.
    template <class R = void, class... Arguments>
    R Call(const char* name, const Arguments&... arguments) const {
        VARIANT slots[sizeof...(Arguments) + 1];
        for (auto& slot : slots) VariantInit(&slot);
        // Dispatch arguments go last to first.
        std::size_t position = sizeof...(Arguments);
        try {
            ((Store(arguments, slots[--position])), ...);
        } catch (...) {
            for (auto& slot : slots) VariantClear(&slot);
            throw;
        }
        OwnedVariant result = Invoke(name, slots, static_cast<UINT>(sizeof...(Arguments)));
        if constexpr (!std::is_void_v<R>) return Read<R>(*result);
    }

private:
    // Clears the arguments whatever happens.
    OwnedVariant Invoke(const char* name, VARIANT* arguments, UINT count) const;

    static void Store(const std::string& value, VARIANT& out) { StoreText(value, out); }
    static void Store(const Variant& value, VARIANT& out) { StoreValue(value, out); }
    static void Store(const std::vector<std::uint8_t>& value, VARIANT& out) { StoreBytes(value, out); }
    static void Store(bool value, VARIANT& out) {
        V_VT(&out) = VT_BOOL;
        V_BOOL(&out) = value ? VARIANT_TRUE : VARIANT_FALSE;
    }
    static void Store(std::int16_t value, VARIANT& out) {
        V_VT(&out) = VT_I2;
        V_I2(&out) = value;
    }
    static void Store(std::int32_t value, VARIANT& out) {
        V_VT(&out) = VT_I4;
        V_I4(&out) = value;
    }
    static void Store(float value, VARIANT& out) {
        V_VT(&out) = VT_R4;
        V_R4(&out) = value;
    }
    template <class E>
    requires std::is_enum_v<E>
    static void Store(E value, VARIANT& out) { Store(static_cast<std::int32_t>(value), out); }
    template <class T>
    static void Store(const Ref<T>& value, VARIANT& out) {
        IDispatch* object = DispatchOf(value);
        if (object != nullptr) object->AddRef();
        V_VT(&out) = VT_DISPATCH;
        V_DISPATCH(&out) = object;
    }

    template <class T>
    struct IsRef : std::false_type {};
    template <class T>
    struct IsRef<Ref<T>> : std::true_type {};

    template <class R>
    static R Read(const VARIANT& value) {
        if constexpr (std::is_same_v<R, std::string>)
            return ReadText(value);
        else if constexpr (std::is_same_v<R, Variant>)
            return ReadValue(value);
        else if constexpr (std::is_same_v<R, bool>)
            return ReadBool(value);
        else if constexpr (std::is_same_v<R, float>)
            return static_cast<float>(ReadReal(value));
        else if constexpr (std::is_enum_v<R> || std::is_integral_v<R>)
            return static_cast<R>(ReadInteger(value));
        else if constexpr (IsRef<R>::value)
            return ClientOf<typename R::element_type>(ReadDispatch(value));
        else
            static_assert(sizeof(R) == 0, "no VARIANT form for this type");
    }

    IDispatch* object_;
};

}  // namespace dd::com
