#include "host/jobs/device_connection.h"

#include "host/core/description_names.h"
#include "host/core/reference_host.h"
#include "host/jobs/data_set_file.h"
#include "model/host_error.h"

namespace dd::host {

DeviceConnection::DeviceConnection(ReferenceHost& host, hart::Link& link, std::uint8_t pollingAddress,
                                   hart::MasterOptions options)
    : host_(host), link_(link), pollingAddress_(pollingAddress) {
    master_ = std::make_unique<HartMaster>(host_, link_, options);
    deviceLink_ = std::make_shared<HartDeviceLink>(*master_);
}

bool DeviceConnection::Connect() {
    host_.methods().SetDeviceLink(deviceLink_);
    identification_ = master_->Connect(pollingAddress_);
    const bool identified =
        identification_.answered && !identification_.communicationError && identification_.responseCode == 0;
    if (identified) RequireDescribedKind();
    return identified;
}

void DeviceConnection::RequireDescribedKind() const {
    const auto described = DescribedDevice();
    const auto manufacturer = host_.values().Get(names::kManufacturer).ToInteger();
    const auto deviceType = host_.values().Get(names::kDeviceType).ToInteger();
    if (manufacturer == described.manufacturer && deviceType == described.deviceType) return;
    throw HostError("the device at polling address " + std::to_string(pollingAddress_) + " is manufacturer " +
                    std::to_string(manufacturer) + ", device type " + std::to_string(deviceType) + ", not a " +
                    described.deviceName + " (manufacturer " + std::to_string(described.manufacturer) +
                    ", device type " + std::to_string(described.deviceType) +
                    "); nothing of this description is sent to it");
}

}  // namespace dd::host
