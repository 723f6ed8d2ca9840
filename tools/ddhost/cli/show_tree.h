#pragma once

// A data set through a menu tree, as ddhost show presents it, for the
// commands that show a data set (show, report): the source (--device or
// --in FILE), the identity of the device, its tag and the time of the data
// set, and the tree with labels, values, entry texts, units and marks.

#include <optional>
#include <string>
#include <vector>

#include "host/jobs/data_set_file.h"
#include "tools/ddhost/app/inspect.h"
#include "tools/ddhost/cli/command_line.h"

namespace dd::ddhost {

// One point of the linearisation table as a person reads it.
struct ShownTablePoint {
    int point = 0;
    std::string level;  // in the display format, with the unit
    std::string volume;
};

struct ShownTree {
    std::string source;  // the device address or the file's path
    host::DeviceIdentity device;
    // The description's names of the manufacturer and device type codes;
    // empty where it has none.
    std::string manufacturerName;
    std::string deviceTypeName;
    // The linearisation table as the data set holds it (no points where it
    // holds none) and the linearisation mode's text.
    std::vector<ShownTablePoint> table;
    std::string linearisation;
    std::string tag;
    std::string time;  // of the data set: the file's, or now for a device
    Json tree;         // as show prints it
    std::string text;  // as show --text prints it
};

// The tree under `menu` (default: root_menu for a device, offline_root_menu
// for a file) with the options of show (--lang, --all, --yes, ...). Usage
// errors as show reports them. With `table` the linearisation table too
// (a device's is read for it).
enum class WithTable { No, Yes };
ShownTree ShowTree(const Arguments& arguments, const std::optional<std::string>& menu, WithTable table = WithTable::No);

}  // namespace dd::ddhost
