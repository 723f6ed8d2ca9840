#pragma once

// A data set through a menu tree, as ddhost show presents it, for the
// commands that show a data set (show, report): the source (--device or
// --in FILE), the identity of the device, its tag and the time of the data
// set, and the tree with labels, values, entry texts, units and marks.

#include <optional>
#include <string>

#include "host/data_set_file.h"
#include "tools/ddhost/command_line.h"
#include "tools/ddhost/inspect.h"

namespace dd::ddhost {

struct ShownTree {
    std::string source;  // the device address or the file's path
    host::DeviceIdentity device;
    std::string tag;
    std::string time;  // of the data set: the file's, or now for a device
    Json tree;         // as show prints it
    std::string text;  // as show --text prints it
};

// The tree under `menu` (default: root_menu for a device, offline_root_menu
// for a file) with the options of show (--lang, --all, --yes, ...). Usage
// errors as show reports them.
ShownTree ShowTree(const Arguments& arguments, const std::optional<std::string>& menu);

}  // namespace dd::ddhost
