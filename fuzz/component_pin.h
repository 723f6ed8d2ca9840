#pragma once

// The component is loaded and unloaded with every host and every simulated
// device. Its coverage counters must stay mapped while the fuzzer runs, so
// each target loads it once more at start and never lets go.

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include "host/component_loader.h"

inline void PinComponent() {
    const auto path = dd::host::LoadedComponent::DefaultPath();
    if (::dlopen(path.c_str(), RTLD_NOW | RTLD_NODELETE) == nullptr) {
        std::fprintf(stderr, "cannot load %s: %s\n", path.c_str(), ::dlerror());
        std::abort();
    }
}
