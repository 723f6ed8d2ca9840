#pragma once

// The host's side: the host's C++ objects handed to the component as
// dispatch objects whose operations are called by name, and the host's
// classes offered to the component by class identifier while the host
// calls into it.

#include "model/host_classes.h"
#include "platform/com/windows_api.h"

namespace dd::com {

// A new dispatch object for the host object (one reference for the
// caller); null for a null reference.
template <class T>
IDispatch* DispatchFor(const Ref<T>& object);

// The host object behind one of our dispatch objects; null for a null
// object. Throws HostError for a foreign object or one of another kind.
template <class T>
Ref<T> HostObjectOf(IDispatch* object);

// While it lives, the component creates host objects through `classes`
// (the innermost scope of the thread wins). The class objects are
// registered with the platform while any scope or registration holder is
// alive.
class HostClassScope {
public:
    explicit HostClassScope(const Ref<IHostClasses>& classes);
    ~HostClassScope();
    HostClassScope(const HostClassScope&) = delete;
    HostClassScope& operator=(const HostClassScope&) = delete;
};

// Keeps the host's class objects registered with the platform.
class HostClassRegistration {
public:
    HostClassRegistration();
    ~HostClassRegistration();
    HostClassRegistration(const HostClassRegistration&) = delete;
    HostClassRegistration& operator=(const HostClassRegistration&) = delete;
};

}  // namespace dd::com
