#pragma once

// Host and device in one process: each request is handed to the device's
// frame handler and its reply handed back, both as the bytes of whole
// frames, so that both ends go through the frame codec.

#include <ctime>
#include <functional>
#include <utility>

#include "hart/link.h"

namespace dd::hart {

class InProcessLink final : public Link {
public:
    using Device = std::function<std::vector<std::uint8_t>(std::span<const std::uint8_t>)>;
    explicit InProcessLink(Device device) : device_(std::move(device)) {}

    std::vector<std::uint8_t> Exchange(std::span<const std::uint8_t> request) override {
        const std::vector<std::uint8_t> toDevice(request.begin(), request.end());
        const double start = ThreadCpuSeconds();
        auto reply = device_(toDevice);
        deviceCpuSeconds_ += ThreadCpuSeconds() - start;
        return reply;
    }

    double peerCpuSeconds() const override { return deviceCpuSeconds_; }

private:
    static double ThreadCpuSeconds() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    }

    Device device_;
    double deviceCpuSeconds_ = 0;
};

}  // namespace dd::hart
