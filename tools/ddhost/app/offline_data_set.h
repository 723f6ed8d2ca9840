#pragma once

// A data set edited with no device behind it, as both front ends do it:
// the host holds the file's values, the description's methods run on them
// (their sends reach no device; their prompts go on), and an edit that is
// taken goes into the data set with everything its edit actions changed.

#include "host/core/reference_host.h"
#include "host/jobs/data_set_file.h"
#include "host/jobs/variable_edit.h"

namespace dd::ddhost::app {

// Registers the description in `host` and puts `file`'s values into it.
void OpenOffline(host::ReferenceHost& host, const host::DataSetFile& file);

// `result` of host::EditOffline taken into `file`: the value and every
// other variable the edit actions changed, as `host` holds them now.
void TakeEdit(host::DataSetFile& file, host::ReferenceHost& host, const host::EditResult& result);

// `file` ready to be written: the names among its values that are the
// host's own (not the device's) listed as such.
host::DataSetFile SavedDataSet(host::ReferenceHost& host, host::DataSetFile file);

}  // namespace dd::ddhost::app
