#pragma once

// The names of the host's operations as a host records calls:
// HostCall<IVarType>::SetSize is "IVarType.SetSize". An item interface has
// the item operations under its own name (HostCall<IMenu>::SetId is
// "IMenu.SetId"), and an object reached through another's operation can be
// named after that path: CallsOn<IFlagSet, HostCall<IVariable>::ClassFlags>::Set
// is "IVariable.ClassFlags.Set". All of it comes from host_interface.def, so
// a name that is not an operation of the interface does not compile.

#include <cstddef>
#include <string_view>

#include "model/host_classes.h"

namespace dd {

// A dotted name fixed at compile time, usable as a template argument.
template <std::size_t Size>
struct CallName {
    char text[Size]{};

    constexpr CallName() = default;
    constexpr CallName(const char (&name)[Size]) {
        for (std::size_t i = 0; i < Size; ++i) text[i] = name[i];
    }

    constexpr std::string_view view() const { return {text, Size - 1}; }
    constexpr operator std::string_view() const { return view(); }
};

// "IVariable.ClassFlags" and "Set" give "IVariable.ClassFlags.Set".
template <std::size_t PathSize, std::size_t NameSize>
constexpr CallName<PathSize + NameSize> JoinCallName(const CallName<PathSize>& path, const char (&name)[NameSize]) {
    CallName<PathSize + NameSize> joined;
    std::size_t at = 0;
    for (std::size_t i = 0; i + 1 < PathSize; ++i) joined.text[at++] = path.text[i];
    joined.text[at++] = '.';
    for (std::size_t i = 0; i < NameSize; ++i) joined.text[at++] = name[i];
    return joined;
}

// The operation's own name, the last part of a dotted name: "Set".
constexpr std::string_view OperationOf(std::string_view call) { return call.substr(call.rfind('.') + 1); }

// The names of Interface's operations, those of its base included, each
// under Path.
template <class Interface, CallName Path>
struct CallsOn;

template <CallName Path>
struct CallsOn<IHostObject, Path> {};

#define DD_HOST_INTERFACE(Interface, Base) \
    template <CallName Path>               \
    struct CallsOn<Interface, Path> : CallsOn<Base, Path> {
#define DD_HOST_OPERATION(Interface, Result, Name, Parameters, Arguments, Qualifier) \
    static constexpr auto Name = JoinCallName(Path, #Name);
#define DD_HOST_INTERFACE_END(Interface) \
    }                                    \
    ;
#include "model/host_interface.def"

// The names of Interface's operations under the interface's own name.
template <class Interface>
struct HostCall;

#define DD_HOST_INTERFACE(Interface, Base) \
    template <>                            \
    struct HostCall<Interface> : CallsOn<Interface, CallName(#Interface)> {};
#include "model/host_interface.def"

}  // namespace dd
