#pragma once

#include <filesystem>

namespace dd::host {

// Where a host finds the component when nothing names one: relative to the
// folder of the running program, so that a moved build tree and an
// installed copy work alike and no build folder is written into the program.
//   1. where the build tree puts it (bin/ddhost, lib/<component>), while the
//      program still runs from a build tree;
//   2. where an installation puts it (bin/ddhost, lib/<project>/<component>).
// The first place that holds a file wins; when none does, the installed
// place, so that the error names where the component was expected.
std::filesystem::path ComponentBesideProgram(const std::filesystem::path& programFolder);

// The file of the running program; a HostError when the system does not
// tell. Defined beside each platform's way of loading the component, as the
// build picks one: host/core/component_loader.cpp (/proc/self/exe) or the COM
// bridge's loader on Windows (the module's file name).
std::filesystem::path RunningProgram();

}  // namespace dd::host
