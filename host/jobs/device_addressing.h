#pragma once

// How the host reaches a device value: a device parameter through the
// parameter-index commands (transaction 1, the index in
// variable_array_index), a point of the linearisation table through their
// table transaction (transaction 2, the index in Lin2index, level and
// volume together), anything else through the universal commands. The
// indices come from the description's arrays.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "host/core/description_names.h"

namespace dd::host {

class ReferenceHost;

inline constexpr std::int32_t kReadIndexParameter = 174;
inline constexpr std::int32_t kWriteIndexParameter = 175;
inline constexpr std::int32_t kParameterTransaction = 1;
inline constexpr std::int32_t kTableTransaction = 2;

// Variable name to element number, for the variable elements of an array
// as the component builds it now.
std::map<std::string, std::int32_t> ElementIndices(ReferenceHost& host, const std::string& array);

struct DeviceAddresses {
    std::map<std::string, std::int32_t> parameters;  // variable to parameter index
    std::map<std::string, std::int32_t> levels;      // level point to table index
    std::map<std::string, std::int32_t> volumes;     // volume point to table index

    static DeviceAddresses Of(ReferenceHost& host);

    // The table index of a level or volume point.
    std::optional<std::int32_t> TableIndex(const std::string& variable) const;
};

}  // namespace dd::host
