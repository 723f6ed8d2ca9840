#pragma once

// The component is loaded and unloaded with every host and every simulated
// device. Its coverage counters must stay mapped while the fuzzer runs, so
// each target loads it once more at start and never lets go.

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include "host/core/component_loader.h"
#include "host/core/reference_host.h"

inline void PinComponent() {
    const auto path = dd::host::LoadedComponent::DefaultPath();
    if (::dlopen(path.c_str(), RTLD_NOW | RTLD_NODELETE) == nullptr) {
        std::fprintf(stderr, "cannot load %s: %s\n", path.c_str(), ::dlerror());
        std::abort();
    }
}

// One host with the catalogue registered, kept for the whole run: registering
// asks the component for every item, too slow to repeat per input.
inline dd::host::ReferenceHost& RegisteredHost() {
    static auto* host = [] {
        auto* made = new dd::host::ReferenceHost();
        made->RegisterCatalogue();
        return made;
    }();
    return *host;
}
