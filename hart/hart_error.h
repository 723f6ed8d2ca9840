#pragma once

#include <stdexcept>
#include <string>

namespace dd::hart {

// A frame or value that breaks the HART rules: short, bad check byte, wrong
// byte count, unknown delimiter, a value that does not fit its field.
class HartError : public std::runtime_error {
public:
    explicit HartError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace dd::hart
