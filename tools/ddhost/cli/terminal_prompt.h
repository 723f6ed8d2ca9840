#pragma once

#include <string>

#include "host/core/method_services.h"

namespace dd::ddhost {

// The user at the terminal answers a method's prompt: "y" goes on, "n" or
// "a" stops the method; the end of the input and Ctrl-C stop it too. There
// is no default: a prompt may be about to restart the device, and a
// stray enter must not answer it.
host::PromptAnswer AskOnTerminal(const std::string& prompt);

// A yes/no question on standard error, answered on standard input: only
// "y" or "yes" agrees; enter, anything else and the end of the input decline.
bool Confirm(const std::string& question);

}  // namespace dd::ddhost
