#pragma once

// What a front end offers of a device beside its menu trees, found in the
// description: the languages its texts are in, the menus no other menu
// opens (views such as the diagnosis or the linearisation table), and the
// methods a person starts though no menu offers them.

#include <set>
#include <string>
#include <vector>

#include "host/core/reference_host.h"

namespace dd::ddhost::app {

struct DeviceViews {
    std::vector<std::string> languages;      // "en" first among them, sorted
    std::vector<std::string> extraMenus;     // in catalogue order
    std::vector<std::string> deviceMethods;  // in catalogue order
};

// The root trees looked at: online and offline when `online`, else offline.
DeviceViews FindDeviceViews(host::ReferenceHost& host, bool online);

// Every method a person may start: those of the tree under `root`, of the
// extra menus, the device methods and the table's transfers.
std::set<std::string> StartableMethods(host::ReferenceHost& host, const std::string& root, const DeviceViews& views);

}  // namespace dd::ddhost::app
