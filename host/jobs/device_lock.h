#pragma once

// The device guards its configuration with an unlock parameter,
// parOperationCode: 412 opens the user-level parameters for writing, 673
// also the service level and 437 also the debug level. A data set carries
// the code a download unlocks the device with in parOperationCodeOffP,
// which the user enters in the offline menus. These functions name the
// lock state and tell a person where an unlock code goes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/core/description_names.h"
#include "host/jobs/refusal.h"

namespace dd::host {

class ReferenceHost;

using names::kDataSetUnlockCode;
using names::kUnlockParameter;
inline constexpr std::int64_t kUserUnlockCode = 412;
inline constexpr std::int64_t kDebugUnlockCode = 437;  // opens every level

// Whether the code opens the user-level parameters for writing.
bool OpensUserLevel(std::int64_t code);

// "user", "service" or "debug": the highest level the code opens for
// writing; "service view" for the codes that only show the service
// parameters; "locked" for every other code.
std::string LockLevel(std::int64_t code);

// "412 (user), 673 (service) or 437 (debug)".
std::string UnlockCodesText();

// The path of labels from the root menu to the variable, in the language,
// such as "Offline > Matrix group sel. > diagnostics > unlock parameter";
// none when the tree under `root` does not show the variable.
std::optional<std::string> MenuPlaceOf(ReferenceHost& host, const std::string& root, const std::string& variable,
                                       const std::string& language = "en");

// The same path as the menus' and the variable's labels in every language.
std::optional<std::vector<DescribedText>> MenuPathOf(ReferenceHost& host, const std::string& root,
                                                     const std::string& variable);

// Where a person enters a variable: "NAME (menu PATH)", or the name alone
// when no menu under `root` shows it.
std::string PlaceText(ReferenceHost& host, const std::string& root, const std::string& variable,
                      const std::string& language = "en");

}  // namespace dd::host
