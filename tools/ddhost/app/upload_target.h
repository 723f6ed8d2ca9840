#pragma once

// Where an upload may land without a word: a file the user named, or the
// default file when it is new or holds an earlier upload of the same
// device. The default file holding another device's data set (or anything
// that is no data set) is kept; the user names the file to replace it.

#include <optional>
#include <string>

#include "host/jobs/data_set_file.h"

namespace dd::ddhost::app {

// Why `path` must not be replaced by an upload of `device`; none when it may.
std::optional<std::string> DefaultFileProblem(const std::string& path, const host::DeviceIdentity& device);

}  // namespace dd::ddhost::app
