#pragma once

// A plant's links in a file, for fleet runs: one link a line, a name of the
// plant's own before it,
//
//   # tank farm north
//   north-gw   hart-ip://10.1.20.5
//   loop-7     serial:/dev/ttyUSB0
//
// Blank lines and what follows a '#' are passed over. The names are
// repeated beside every device found through the link.

#include <string>
#include <vector>

namespace dd::ddhost {

struct InventoryLink {
    std::string name;  // empty for a link given with --device
    std::string link;  // as --device takes it
};

// The links of the inventory, in its order; a usage error naming the file
// and line for a line that is not NAME LINK, or a name or link given twice.
std::vector<InventoryLink> ReadInventory(const std::string& path);

// The same from the file's text; `path` names it in errors.
std::vector<InventoryLink> ParseInventory(const std::string& text, const std::string& path);

}  // namespace dd::ddhost
