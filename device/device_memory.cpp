#include "device/device_memory.h"

namespace dd::device {
namespace {

struct Alias {
    std::string name;
    std::string stored;
};

// Universal variables that hold the same device value as a parameter of the
// device's own.
const Alias kAliases[] = {
    {"tag", "parTagNumber"},
    {"polling_address", "parCommAddress"},
};

}  // namespace

const std::string& DeviceMemory::Stored(const std::string& name) {
    for (const auto& alias : kAliases) {
        if (name == alias.name) return alias.stored;
    }
    return name;
}

host::DataSet DeviceMemory::DescriptionValues() const {
    host::DataSet values = values_;
    for (const auto& alias : kAliases) values.Set(alias.name, values_.Get(alias.stored));
    return values;
}

}  // namespace dd::device
