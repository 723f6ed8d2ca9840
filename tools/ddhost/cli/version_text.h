#pragma once

#include <string>

namespace dd::ddhost {

// What ddhost --version prints: the program's version, then the name and
// version of the device description as the loaded component reports them
// (the deviceName and localVersion of `ddhost identity`), then the
// component's file. A HostError when the component cannot be loaded.
std::string VersionText();

}  // namespace dd::ddhost
