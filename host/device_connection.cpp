#include "host/device_connection.h"

#include <ctime>

#include "host/reference_host.h"

namespace dd::host {
namespace {

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

SimulatedConnection::SimulatedConnection(ReferenceHost& host, hart::DeviceOptions options)
    : host_(host), options_(std::move(options)) {
    device_ = std::make_unique<hart::SimulatedDevice>(options_);
    transport_ = std::make_unique<hart::InProcessTransport>([this](const std::vector<std::uint8_t>& request) {
        const double start = ThreadCpuSeconds();
        auto reply = device_->Handle(request);
        deviceCpuSeconds_ += ThreadCpuSeconds() - start;
        return reply;
    });
    master_ = std::make_unique<hart::HartMaster>(host_, *transport_);
    link_ = std::make_shared<HartDeviceLink>(*master_);
}

bool SimulatedConnection::Connect() {
    host_.methods().SetDeviceLink(link_);
    identification_ = master_->Connect(options_.pollingAddress);
    return identification_.answered && !identification_.communicationError && identification_.responseCode == 0;
}

}  // namespace dd::host
