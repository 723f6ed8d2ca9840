/*
 * Gives the frame tests a host that is filled with the catalogue before each test body runs, and
 * helpers to compare registered names with catalogue names.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/core/reference_host.h"

namespace dd::testing {

// A reference host with the whole catalogue registered.
class RegisteredHost : public ::testing::Test {
protected:
    RegisteredHost() { host.RegisterCatalogue(); }

    // Keeps the order of registration, which lets callers check order as well as content.
    std::vector<std::string> RegisteredNames(ItemKind kind) const {
        std::vector<std::string> names;
        for (const auto& item : host.model()->items->items) {
            if (item->Id()->Kind() == kind) names.push_back(item->Id()->Name());
        }
        return names;
    }

    host::ReferenceHost host;
};

template <class Span>
std::vector<std::string> AsStrings(const Span& names) {
    std::vector<std::string> out;
    for (const auto& name : names) out.emplace_back(name);
    return out;
}

}  // namespace dd::testing
