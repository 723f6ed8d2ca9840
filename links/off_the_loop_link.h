#pragma once

// A link that blocks its caller for a whole exchange (a serial line), used
// from a reactor's fibers: each exchange runs on a thread of its own while
// the fiber waits, so that the other fibers go on meanwhile.

#include <memory>

#include "hart/link.h"
#include "links/reactor.h"

namespace dd::links {

class OffTheLoopLink final : public hart::Link {
public:
    explicit OffTheLoopLink(std::shared_ptr<hart::Link> blocking) : blocking_(std::move(blocking)) {}

    std::vector<std::uint8_t> Exchange(std::span<const std::uint8_t> request) override {
        std::vector<std::uint8_t> reply;
        OffTheLoop([&] { reply = blocking_->Exchange(request); });
        return reply;
    }

    double peerCpuSeconds() const override { return blocking_->peerCpuSeconds(); }

private:
    std::shared_ptr<hart::Link> blocking_;
};

}  // namespace dd::links
