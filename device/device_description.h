#pragma once

// What the simulated transmitter knows from its own device description: the
// parameter-index table (which variables each 16-bit index carries, with
// their declared wire form) and, at write time, what the description allows
// for a variable given the device's current values: handling, enumeration
// entries and range. It asks the component through a reference host of its
// own, separate from any host that talks to the device.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/device_wire.h"
#include "host/core/data_set.h"

namespace dd::host {
class ReferenceHost;
class HostVariable;
}

namespace dd::device {

// One index of the parameter table and the variables it carries in frame
// order: one, or the level and the volume of a linearisation point.
struct DeviceParameter {
    std::uint16_t index = 0;
    std::vector<WireField> fields;
};

// The description's verdict on writing one variable under given values.
struct WriteRules {
    bool declared = false;         // the description has the variable
    std::optional<bool> writable;  // the handling's write flag; none without a handling rule
    bool enumerated = false;       // only the listed entries are values
    std::vector<std::int64_t> entries;
    bool bitEnumerated = false;  // only combinations of the listed bits
    std::int64_t bits = 0;
    std::optional<double> minimum;
    std::optional<double> maximum;
};

class DeviceDescription {
public:
    // The component at that path; empty for the one built with this host.
    explicit DeviceDescription(const std::string& componentPath = {});
    ~DeviceDescription();
    DeviceDescription(const DeviceDescription&) = delete;
    DeviceDescription& operator=(const DeviceDescription&) = delete;

    const DeviceParameter* Parameter(std::uint16_t index) const;
    const std::map<std::uint16_t, DeviceParameter>& parameters() const { return parameters_; }

    // The display-format table: entry number to the variable that holds it.
    const std::map<std::int32_t, std::string>& displayFormats() const { return displayFormats_; }

    // The variable's wire form by its declared type and size; none for a
    // name the description does not declare.
    std::optional<WireField> Declaration(const std::string& variable);

    // Handling, entries and range of the variable with `currentValues` as
    // the values its conditions read.
    WriteRules Rules(const std::string& variable, const host::DataSet& currentValues);

    // The variable's own unit text with `currentValues` as the values its
    // unit rule reads (empty where it has none, as for the variables whose
    // unit a unit relation gives).
    std::string UnitText(const std::string& variable, const host::DataSet& currentValues);

    // The variables of the description's unit relations whose unit is the
    // value of `unitVariable`.
    std::vector<std::string> UnitFollowers(const std::string& unitVariable);

private:
    std::shared_ptr<host::HostVariable> Computed(const std::string& variable, const host::DataSet& currentValues);

    // Element number to variable name, for the variable elements of an array.
    std::map<std::int32_t, std::string> VariableElements(const std::string& array);

    std::unique_ptr<host::ReferenceHost> host_;
    std::map<std::uint16_t, DeviceParameter> parameters_;
    std::map<std::int32_t, std::string> displayFormats_;
    std::map<std::string, std::optional<WireField>> declarations_;
};

}  // namespace dd::device
