#pragma once

// A host object that lives elsewhere, seen through its interface: every
// operation of HostProxy<Interface, Transport> hands its name and arguments
// to
//     template <class Result, class... Arguments>
//     Result Transport::Call(const char* operation, const Arguments&... arguments) const;
// and returns what that answers. Transport derives from Interface. The
// operations come from host_interface.def, those of the interface's base
// first.

#include <tuple>
#include <type_traits>

#include "model/host_classes.h"

namespace dd {

// Whether a row passes on its parameters in their order (as far as their
// types tell): the types of the arguments as ArgumentTypes(...) gives them
// against the member's parameter types.
template <class... Arguments>
std::tuple<std::decay_t<Arguments>...> ArgumentTypes(const Arguments&...);

template <class Member, class Passed>
inline constexpr bool kPassesItsParameters = false;
template <class Class, class Result, class... Parameters, class Passed>
inline constexpr bool kPassesItsParameters<Result (Class::*)(Parameters...), Passed> =
    std::is_same_v<std::tuple<std::decay_t<Parameters>...>, Passed>;
template <class Class, class Result, class... Parameters, class Passed>
inline constexpr bool kPassesItsParameters<Result (Class::*)(Parameters...) const, Passed> =
    std::is_same_v<std::tuple<std::decay_t<Parameters>...>, Passed>;

template <class Interface, class Transport>
class HostProxy;

template <class Transport>
class HostProxy<IHostObject, Transport> : public Transport {
public:
    using Transport::Transport;
};

// Arguments after the operation's name: (a, b) gives ", a, b", () nothing.
#define DD_HOST_PROXY_ARGUMENTS(...) __VA_OPT__(, ) __VA_ARGS__

#define DD_HOST_INTERFACE(Interface, Base)                                      \
    template <class Transport>                                                  \
    class HostProxy<Interface, Transport> : public HostProxy<Base, Transport> { \
    public:                                                                     \
        using HostProxy<Base, Transport>::HostProxy;
#define DD_HOST_OPERATION(Interface, Result, Name, Parameters, Arguments, Qualifier)                       \
    Result Name Parameters Qualifier override {                                                            \
        static_assert(kPassesItsParameters<decltype(&Interface::Name), decltype(ArgumentTypes Arguments)>, \
                      #Interface "::" #Name ": the row passes on other arguments than its parameters");    \
        return this->template Call<Result>(#Name DD_HOST_PROXY_ARGUMENTS Arguments);                       \
    }
#define DD_HOST_INTERFACE_END(Interface) \
    }                                    \
    ;
#include "model/host_interface.def"

#undef DD_HOST_PROXY_ARGUMENTS

}  // namespace dd
