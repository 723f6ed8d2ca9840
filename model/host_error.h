#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace dd {

// The one error type of the project: a host operation that fails, or a
// missing object where the component needs one. Entry operations let it
// reach the caller; nothing in the component catches it.
class HostError : public std::runtime_error {
public:
    explicit HostError(const std::string& message) : std::runtime_error(message) {}
};

// Dereferences an object the component must use. A null pointer is an error
// raised to the caller, never undefined behaviour.
template <class T>
T& Need(const std::shared_ptr<T>& object, std::string_view what) {
    if (!object) {
        throw HostError("object not set: " + std::string(what));
    }
    return *object;
}

}  // namespace dd
