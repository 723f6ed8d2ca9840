#pragma once

#include <map>
#include <string>

#include "frame/host/variant.h"

namespace dd::host {

// The host's current values, by variable name. A variable never set holds
// the integer 0.
class DataSet {
public:
    Variant Get(const std::string& name) const {
        const auto it = values_.find(name);
        return it == values_.end() ? Variant(0) : it->second;
    }
    bool Has(const std::string& name) const { return values_.count(name) != 0; }
    void Set(const std::string& name, Variant value) { values_[name] = std::move(value); }
    const std::map<std::string, Variant>& values() const { return values_; }

    // A method's SaveValues marks the data set as one to persist; values
    // assigned without a following save are kept in memory all the same.
    void MarkSaved() { ++saves_; }
    int saves() const { return saves_; }

private:
    std::map<std::string, Variant> values_;
    int saves_ = 0;
};

}  // namespace dd::host
