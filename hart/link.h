#pragma once

// One connection to a HART device, whatever carries it: a frame goes out,
// the device's reply frame comes back. Retries, sessions and time-outs live
// inside each kind of link; callers see one request and one reply.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace dd::hart {

// The link itself failed: the gateway refused the session, the session
// closed, the port vanished, every retry timed out. The message is one line.
class LinkError : public std::runtime_error {
public:
    explicit LinkError(const std::string& message) : std::runtime_error(message) {}
};

class Link {
public:
    virtual ~Link() = default;

    // The reply frame to one request frame, preambles included; empty when
    // the device stayed silent. A LinkError when the link could not carry
    // the exchange.
    virtual std::vector<std::uint8_t> Exchange(std::span<const std::uint8_t> request) = 0;

    // Processor time the far end spent in this process answering, in
    // seconds: zero unless the device runs here, and hosts that measure
    // their own time take it out.
    virtual double peerCpuSeconds() const { return 0; }
};

}  // namespace dd::hart
