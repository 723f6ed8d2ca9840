#include "host/core/component_location.h"

#include <system_error>

namespace dd::host {

// DD_COMPONENT_IN_BUILD_TREE and DD_COMPONENT_INSTALLED: the component's
// file relative to the program's folder, set by the build.
std::filesystem::path ComponentBesideProgram(const std::filesystem::path& programFolder) {
    const std::filesystem::path inBuildTree = (programFolder / DD_COMPONENT_IN_BUILD_TREE).lexically_normal();
    std::error_code ignored;
    if (std::filesystem::is_regular_file(inBuildTree, ignored)) return inBuildTree;
    return (programFolder / DD_COMPONENT_INSTALLED).lexically_normal();
}

}  // namespace dd::host
