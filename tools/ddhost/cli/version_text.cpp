/*
 * Builds the version printout from a freshly made host, taking the name and version of the device
 * description from its kernel information.
 */
#include "tools/ddhost/cli/version_text.h"

#include "host/core/reference_host.h"

namespace dd::ddhost {
namespace {

// Strips spaces only: "  1.2 " keeps positions 2 to 4.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string VersionText() {
    host::ReferenceHost host;
    const auto info = host.NewKernelInformation();
    return "ddhost " DDHOST_VERSION "\ndevice description: " + info->DeviceName() + ", version " +
           Trimmed(info->GetLocalVersion()) + "\ncomponent: " + host.component().path() + "\n";
}

}  // namespace dd::ddhost
