/*
 * Answers the host's questions about the device, mostly from constants. The pictures differ: each
 * request has the host's class registry make a new picture object and loads a built-in icon into
 * it, so the registry is required at construction. The server path comes from the loader at each
 * call, and the help file path is built on it.
 */
#include "component/frame/kernel_information.h"

#include "component/frame/device_identity.h"
#include "component/frame/icon_artwork.h"
#include "model/host_error.h"

namespace dd {

KernelInformation::KernelInformation(Ref<IHostClasses> classes) : classes_(std::move(classes)) {
    // Tests the member, because the parameter has already been moved from.
    if (!classes_) throw HostError("object not set: host class registry");
}

Ref<IPicture> KernelInformation::Picture(int resource) const {
    auto picture = classes_->NewPicture();
    Need(picture, "new picture").LoadIcon(LoadIconResource(resource));
    return picture;
}

Ref<IPicture> KernelInformation::ManufacturerIcon() const { return Picture(kManufacturerIconResource); }
std::string KernelInformation::ManufacturerName() const { return std::string(kManufacturerName); }
Ref<IPicture> KernelInformation::DeviceIcon() const { return Picture(kDeviceIconResource); }
std::string KernelInformation::DeviceName() const { return std::string(kDeviceName); }
std::string KernelInformation::DeviceDescription() const { return std::string(kDeviceDescription); }

std::string KernelInformation::ExternalHelpFile() const {
    // Without a help file name the answer is empty, not the bare folder path.
    if (kHelpFileName.empty()) return {};
    return ServerPath() + "\\" + std::string(kHelpFileName);
}

std::string KernelInformation::StdMenuEntry(std::int32_t menuId) const {
    // Places 4 and 5 share one menu. A number not listed, such as 7, gives an empty name.
    switch (menuId) {
        case 1: return "UploadMenuDTM";
        case 2: return "menu_Print_Offline";
        case 3: return "menu_Print_Online";
        case 4: return "menuObserveTrend";
        case 5: return "menuObserveTrend";
        case 6: return "__ZEB__status_display";
        case 11: return "menu_Simulation";
        case 12: return "__ZEB__connection_menu";
        default: return {};
    }
}

// The description offers no extra menu entries.
std::string KernelInformation::ExtMenuEntry(std::int32_t) const { return {}; }
// Leaves the caller's three strings as they were.
void KernelInformation::GetExtMenuDescription(std::int32_t, std::string&, std::string&, std::string&) const {}

std::string KernelInformation::ServerPath() const { return LoadedLibraryFolder(); }
std::string KernelInformation::ServerName() const { return std::string(kServerFileName); }
std::string KernelInformation::GetLocalVersion() const { return std::string(kLocalVersion); }

}  // namespace dd
