#pragma once

// Small readers over the reference host's variable objects, shared by the
// tests of the device, service and host-local variables.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/core/reference_host.h"

namespace dd::catalogue_test {

using host::HostEnumValue;
using host::HostItemIdList;
using host::HostVariable;
using host::HostVarType;

// Current values to set before a request, in order.
using Values = std::vector<std::pair<std::string, Variant>>;

// A registered host with the given current values. It keeps every variable
// it computed alive, so references into them stay valid for the test.
class HostWithValues {
public:
    explicit HostWithValues(const Values& values = {}) {
        host_.RegisterCatalogue();
        for (const auto& [name, value] : values) host_.values().Set(name, value);
    }
    host::ReferenceHost& host() { return host_; }
    std::shared_ptr<HostVariable> Compute(const std::string& name) {
        computed_.push_back(host_.ComputeVariable(name));
        return computed_.back();
    }
    bool Validity(const std::string& name) { return host_.ComputeVariableValidity(name); }

private:
    host::ReferenceHost host_;
    std::vector<std::shared_ptr<HostVariable>> computed_;
};

inline HostVarType& TypeOf(const HostVariable& variable) {
    auto type = std::dynamic_pointer_cast<HostVarType>(variable.varType);
    if (!type) throw std::runtime_error("variable has no host type descriptor");
    return *type;
}

inline bool Readable(const HostVariable& variable) {
    const auto it = variable.handling.find(kHandlingRead);
    return it != variable.handling.end() && it->second;
}

inline bool Writable(const HostVariable& variable) {
    const auto it = variable.handling.find(kHandlingWrite);
    return it != variable.handling.end() && it->second;
}

inline std::vector<int> SetClassFlags(const HostVariable& variable) {
    std::vector<int> set;
    for (const auto& [index, value] : variable.classFlags->flags) {
        if (value) set.push_back(index);
    }
    return set;
}

inline std::vector<std::int32_t> EnumValues(const HostVarType& type) {
    std::vector<std::int32_t> values;
    for (const auto& entry : type.enums) values.push_back(entry.first);
    return values;
}

inline const HostEnumValue& EnumEntryOf(const HostVarType& type, std::int32_t value) {
    for (const auto& [entryValue, entry] : type.enums) {
        if (entryValue == value) return dynamic_cast<const HostEnumValue&>(*entry);
    }
    throw std::runtime_error("no enumeration entry " + std::to_string(value));
}

inline std::vector<std::string> ActionNames(const Ref<IItemIdList>& list) {
    std::vector<std::string> names;
    if (!list) return names;
    for (const auto& entry : dynamic_cast<const HostItemIdList&>(*list).entries) names.push_back(entry.id->Name());
    return names;
}

// A bound as a number, or NaN when none was written.
inline double MinOf(const HostVarType& type) {
    const auto it = type.minValues.find(0);
    return it == type.minValues.end() ? std::nan("") : it->second.ToReal();
}
inline double MaxOf(const HostVarType& type) {
    const auto it = type.maxValues.find(0);
    return it == type.maxValues.end() ? std::nan("") : it->second.ToReal();
}

inline std::string Describe(const Values& values) {
    std::string text;
    for (const auto& [name, value] : values) {
        text += name + "=" + (value.IsString() ? value.AsString() : std::to_string(value.ToReal())) + " ";
    }
    return text;
}

}  // namespace dd::catalogue_test
