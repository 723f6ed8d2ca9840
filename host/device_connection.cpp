#include "host/device_connection.h"

#include "host/reference_host.h"

namespace dd::host {

SimulatedConnection::SimulatedConnection(ReferenceHost& host, hart::DeviceOptions options)
    : host_(host), options_(std::move(options)) {
    device_ = std::make_unique<hart::SimulatedDevice>(options_);
    transport_ = std::make_unique<hart::InProcessTransport>(
        [this](const std::vector<std::uint8_t>& request) { return device_->Handle(request); });
    master_ = std::make_unique<hart::HartMaster>(host_, *transport_);
    link_ = std::make_shared<HartDeviceLink>(*master_);
}

bool SimulatedConnection::Connect() {
    host_.methods().SetDeviceLink(link_);
    const auto result = master_->Connect(options_.pollingAddress);
    return result.answered && !result.communicationError && result.responseCode == 0;
}

}  // namespace dd::host
