#pragma once

// What the description says of one variable now, under the host's current
// values, in a person's language: label, help, type, size, unit, range,
// formats, entries or bits with their texts, handling and validity.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/variant.h"

namespace dd::host {

class ReferenceHost;

struct EntryDescription {
    std::int64_t value = 0;
    std::string text;
    std::string help;
};

struct VariableDescription {
    std::string name;
    std::string label;
    std::string help;
    std::string type;  // "float", "integer", "unsigned", "enumerated", "bits", "index", "text", "date"
    std::optional<int> size;
    std::string unit;
    std::optional<Variant> minimum;
    std::optional<Variant> maximum;
    std::string displayFormat;
    std::string editFormat;
    std::vector<EntryDescription> entries;  // enumeration entries or bits, in the description's order
    bool readable = true;
    bool writable = true;
    bool valid = true;
};

// A HostError when the description cannot build the variable under the
// current values; the name must be a registered variable.
VariableDescription DescribeVariable(ReferenceHost& host, const std::string& name, const std::string& language);

// "float" for VarTypeCode::TypeFloat, and so on; "unknown" for none.
std::string TypeName(std::optional<std::int32_t> code);

}  // namespace dd::host
