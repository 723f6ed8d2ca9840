#pragma once

// A device behind a multiplexer or gateway that wants command 77: every
// request frame for the device goes to the I/O system wrapped in command 77
// with the device's I/O card and channel, and the device's reply comes back
// out of the I/O system's. The I/O system is found at polling address 0 of
// the link it is on, with command 0, at the first exchange.

#include <memory>
#include <optional>

#include "hart/io_system.h"
#include "hart/link.h"
#include "hart/master.h"

namespace dd::hart {

class SubDeviceLink final : public Link {
public:
    SubDeviceLink(std::shared_ptr<Link> ioSystem, SubDeviceRoute route);

    // The device's reply; empty when it stays silent. A LinkError when no
    // I/O system answers, or it has no such card or channel or refuses to
    // pass the request on.
    std::vector<std::uint8_t> Exchange(std::span<const std::uint8_t> request) override;
    double peerCpuSeconds() const override { return ioSystem_->peerCpuSeconds(); }

private:
    const Address& IoSystemAddress();

    std::shared_ptr<Link> ioSystem_;
    Master master_;
    SubDeviceRoute route_;
    std::optional<Address> address_;
};

}  // namespace dd::hart
