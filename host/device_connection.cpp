/*
 * Connects a host to a device over a given HART link: the constructor builds the master, and
 * Connect installs the device link before it identifies the device, so a failed identification
 * leaves it installed.
 */
#include "host/device_connection.h"

#include "host/reference_host.h"

namespace dd::host {

DeviceConnection::DeviceConnection(ReferenceHost& host, hart::Link& link, std::uint8_t pollingAddress,
                                   hart::MasterOptions options)
    : host_(host), link_(link), pollingAddress_(pollingAddress) {
    master_ = std::make_unique<HartMaster>(host_, link_, options);
    // Refers to the master, which must therefore exist first.
    deviceLink_ = std::make_shared<HartDeviceLink>(*master_);
}

bool DeviceConnection::Connect() {
    host_.methods().SetDeviceLink(deviceLink_);
    identification_ = master_->Connect(pollingAddress_);
    return identification_.answered && !identification_.communicationError && identification_.responseCode == 0;
}

}  // namespace dd::host
