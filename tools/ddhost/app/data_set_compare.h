#pragma once

// What differs between two sides, as both front ends compare them: the
// device (read now) or a data set on the left, a data set file on the
// right. The settings both hold are compared, each side's values shown
// under that side's own units; names that are no variable of this device
// and settings only one side holds are listed apart.

#include <string>
#include <vector>

#include "host/core/reference_host.h"
#include "host/jobs/data_set_diff.h"
#include "host/jobs/data_set_file.h"
#include "host/jobs/device_reads.h"

namespace dd::ddhost::app {

struct DataSetComparison {
    host::DataSetDiff diff;
    std::vector<std::string> onlyLeft;
    std::vector<std::string> onlyRight;
    std::vector<std::string> unknown;  // no variable of this device
    std::vector<std::string> notRead;  // of the device, with why
};

// `left` holds the left side's values. `leftValues` are the data set it
// came from, or null for a device, which holds every setting; then `device`
// reads the compared settings and their units from it first.
DataSetComparison CompareDataSets(host::ReferenceHost& left, const host::DataSetValues* leftValues,
                                  host::DeviceReader* device, const host::DataSetValues& right,
                                  const std::string& language);

// One side of a difference as a person reads it: "12.5 m".
std::string SideText(const host::SideValue& side);

}  // namespace dd::ddhost::app
