#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace dd::hart {

// Carries one request frame to the device and brings back its reply; an
// empty reply means the device did not answer.
class Transport {
public:
    virtual ~Transport() = default;
    virtual std::vector<std::uint8_t> Exchange(const std::vector<std::uint8_t>& request) = 0;
};

// Host and device in one process: the bytes pass through a queue each way,
// so that both ends go through the frame codec.
class InProcessTransport final : public Transport {
public:
    using Device = std::function<std::vector<std::uint8_t>(const std::vector<std::uint8_t>&)>;
    explicit InProcessTransport(Device device) : device_(std::move(device)) {}

    std::vector<std::uint8_t> Exchange(const std::vector<std::uint8_t>& request) override {
        toDevice_.push_back(request);
        fromDevice_.push_back(device_(toDevice_.front()));
        toDevice_.pop_front();
        auto reply = std::move(fromDevice_.front());
        fromDevice_.pop_front();
        return reply;
    }

private:
    Device device_;
    std::deque<std::vector<std::uint8_t>> toDevice_;
    std::deque<std::vector<std::uint8_t>> fromDevice_;
};

}  // namespace dd::hart
