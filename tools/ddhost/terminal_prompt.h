#pragma once

#include <string>

#include "host/method_services.h"

namespace dd::ddhost {

// The user at the terminal answers a method's prompt: "y" or enter goes on,
// "n" or "a" stops the method; the end of the input stops it too.
host::PromptAnswer AskOnTerminal(const std::string& prompt);

// A yes/no question on standard error, answered on standard input: only
// "y" or "yes" agrees; enter, anything else and the end of the input decline.
bool Confirm(const std::string& question);

}  // namespace dd::ddhost
