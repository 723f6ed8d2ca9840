#pragma once

// The transmitter's parameter memory: one value per variable of its
// description, by the variable's name. A few device values are known to the
// description under two names (the HART tag and the device's tag number, the
// polling address and the communication address); both names reach the one
// stored value.

#include <cstdint>
#include <string>

#include "host/core/data_set.h"

namespace dd::device {

class DeviceMemory {
public:
    Variant Get(const std::string& name) const { return values_.Get(Stored(name)); }
    void Set(const std::string& name, Variant value) { values_.Set(Stored(name), std::move(value)); }
    bool Has(const std::string& name) const { return values_.Has(Stored(name)); }
    double Real(const std::string& name) const { return Get(name).ToReal(); }
    std::int64_t Integer(const std::string& name) const { return Get(name).ToInteger(); }

    // The values as the description's conditions read them: every stored
    // value, under its other name too.
    host::DataSet DescriptionValues() const;
    const host::DataSet& values() const { return values_; }

private:
    static const std::string& Stored(const std::string& name);
    host::DataSet values_;
};

}  // namespace dd::device
