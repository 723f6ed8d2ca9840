#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "component/builder/build_context.h"
#include "host/core/reference_host.h"

namespace dd::testing {

// A reference host with the whole catalogue registered, and a build context
// on it for calling the rules and the attribute writer directly.
class VariablesTest : public ::testing::Test {
protected:
    VariablesTest() { host.RegisterCatalogue(); }

    BuildContext Context() const { return BuildContext(host.kernel(), host.model(), *host.classes()); }

    // The calls recorded while `action` ran, with the trace on.
    template <class Action>
    std::vector<std::string> Traced(Action action) {
        host.trace().Clear();
        host.trace().Enable(true);
        action();
        host.trace().Enable(false);
        auto calls = host.trace().calls();
        host.trace().Clear();
        return calls;
    }

    static int Count(const std::vector<std::string>& calls, std::string_view call) {
        return static_cast<int>(std::count(calls.begin(), calls.end(), std::string(call)));
    }

    static int CountPrefix(const std::vector<std::string>& calls, std::string_view prefix) {
        return static_cast<int>(
            std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.starts_with(prefix); }));
    }

    // Position of the first call equal to `call` at or after `from`; -1 if none.
    static int Find(const std::vector<std::string>& calls, std::string_view call, int from = 0) {
        for (int i = from; i < static_cast<int>(calls.size()); ++i) {
            if (calls[static_cast<std::size_t>(i)] == call) return i;
        }
        return -1;
    }

    host::ReferenceHost host;
};

}  // namespace dd::testing
