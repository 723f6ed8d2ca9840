// Compiles only while host_interface.def and the interfaces in model/
// agree: every row names an operation of its interface with that result,
// those parameters and that constness and passes those parameters on, and
// every operation of an interface has its row. Nothing links this file;
// building it is the check.

#include <type_traits>

#include "model/host_classes.h"
#include "model/host_proxy.h"

namespace dd {
namespace {

// Each row against the member it describes.
#define DD_HOST_OPERATION(Interface, Result, Name, Parameters, Arguments, Qualifier)                     \
    static_assert(std::is_same_v<decltype(&Interface::Name), Result(Interface::*) Parameters Qualifier>, \
                  #Interface "::" #Name ": the interface and host_interface.def declare it differently");
#include "model/host_interface.def"

// A transport that answers nothing: enough to see whether the proxy, which
// overrides the operations of the rows and no others, leaves one of the
// interface's operations unimplemented.
template <class Interface>
class Unconnected : public Interface {
public:
    template <class Result, class... Arguments>
    Result Call(const char*, const Arguments&...) const {
        return Result();
    }
};

#define DD_HOST_INTERFACE(Interface, Base)                                                     \
    static_assert(std::is_base_of_v<Base, Interface>, #Interface ": not derived from " #Base); \
    static_assert(!std::is_abstract_v<HostProxy<Interface, Unconnected<Interface>>>,           \
                  #Interface ": an operation of the interface has no row in host_interface.def");
#include "model/host_interface.def"

}  // namespace

// Every operation of every proxy, so that each row's arguments are checked
// against its parameters.
#define DD_HOST_INTERFACE(Interface, Base) template class HostProxy<Interface, Unconnected<Interface>>;
#include "model/host_interface.def"

}  // namespace dd
