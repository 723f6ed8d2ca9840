#pragma once

// What differs between two data sets of this device (the device's values
// read into a host, or a file's), for a person: each setting whose value
// differs, with its label, and on each side the value, its formatted text
// or entry text and its unit under that side's own unit variable. Measured
// values and the host's own bookkeeping are no settings and are left out.

#include <set>
#include <string>
#include <vector>

#include "host/jobs/data_set_file.h"
#include "model/variant.h"

namespace dd::host {

class ReferenceHost;

struct SideValue {
    Variant value;
    std::string text;
    std::string unit;
};

struct ValueDifference {
    std::string variable;
    std::string label;
    SideValue left;
    SideValue right;
};

struct DataSetDiff {
    int compared = 0;
    std::vector<ValueDifference> differences;  // in the order of the names
};

// Whether the variable is a setting: neither a measured (dynamic) value nor
// one the host keeps for itself.
bool IsSetting(ReferenceHost& host, const std::string& variable);

// What a comparison of data sets looks at: the settings, the linearisation
// mode and the points of the linearisation table (which the host keeps),
// but not the device's status. The table and the status are asked of the
// description once.
class ComparedVariables {
public:
    explicit ComparedVariables(ReferenceHost& host);
    bool Contains(const std::string& variable) const;

private:
    ReferenceHost& host_;
    std::set<std::string> status_;
    std::set<std::string> table_;  // the linearisation mode and the table's points
};

// Whether the host keeps the variable for itself (class flag 12): it is no
// value of the device.
bool IsHostLocal(ReferenceHost& host, const std::string& variable);

// The names of `values` that are host-local variables, for the "host"
// object of a data set file.
DataSetNames HostLocalNames(ReferenceHost& host, const DataSetValues& values);

// Compares `names` (registered variables) between the two hosts' current
// values; labels come from the left host. A length (or a speed) shown in
// different units on the two sides is compared as a length: 10 m and
// 32.808 ft are the same.
DataSetDiff DiffDataSets(ReferenceHost& left, ReferenceHost& right, const std::vector<std::string>& names,
                         const std::string& language);

}  // namespace dd::host
