#pragma once

#include "component/frame/server_lifetime.h"
#include "model/server_interfaces.h"

namespace dd {

// Who the device is, its pictures and the menus of the host's standard menu
// places. No state: every call gives the same answer.
class KernelInformation final : public IKernelInformation {
public:
    explicit KernelInformation(Ref<IHostClasses> classes);

    Ref<IPicture> ManufacturerIcon() const override;
    std::string ManufacturerName() const override;
    Ref<IPicture> DeviceIcon() const override;
    std::string DeviceName() const override;
    std::string DeviceDescription() const override;
    std::string ExternalHelpFile() const override;
    std::string StdMenuEntry(std::int32_t menuId) const override;
    std::string ExtMenuEntry(std::int32_t index) const override;
    void GetExtMenuDescription(std::int32_t index, std::string& applicationId, std::string& name,
                               std::string& description) const override;
    std::string ServerPath() const override;
    std::string ServerName() const override;
    std::string GetLocalVersion() const override;

private:
    Ref<IPicture> Picture(int resource) const;

    Ref<IHostClasses> classes_;
    LiveObject live_;
};

// The folder from which this library was loaded, without a trailing
// separator.
std::string LoadedLibraryFolder();
// The full path of the loaded library file.
std::string LoadedLibraryFile();

}  // namespace dd
