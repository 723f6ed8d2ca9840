#pragma once

// The host's side of HART-IP: a session as primary master with a HART-IP
// device or gateway over UDP or TCP. Each exchange is one token-passing PDU
// and the reply with the same sequence number (several may be under way at
// once, from callers on several threads); on UDP a request that gets no
// reply in time is sent again a bounded number of times. A Keep-Alive goes
// out while the link is idle, so that the session outlives pauses such as a
// question on the terminal, and the session is closed when the link goes.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "hart/link.h"
#include "links/pcap_capture.h"
#include "links/reactor.h"

namespace dd::links {

enum class IpTransport { Udp, Tcp };

struct HartIpOptions {
    std::string host = "127.0.0.1";
    std::uint16_t port = 5094;
    IpTransport transport = IpTransport::Udp;
    std::chrono::milliseconds replyTimeout{1500};
    int retries = 2;  // UDP: sends of a request after the first
    // Requests on the wire at once, each known by its sequence number: more
    // than one for callers on several threads sharing a gateway that
    // answers them side by side. Others wait their turn in order.
    int requestsInFlight = 1;
    // The inactivity close time asked for at Session Initiate; Keep-Alive
    // goes out after a third of it without traffic.
    std::chrono::milliseconds inactivityClose{60000};
    // Every message sent and received, as it went on the wire.
    std::shared_ptr<PcapCapture> capture;
    // Called, on whichever caller's thread drives the wire at that moment,
    // whenever a request has to wait behind another exchange (a Keep-Alive,
    // say), with the number now waiting.
    std::function<void(std::size_t waiting)> onQueued;
    // The reactor whose loop carries this session's traffic, for callers on
    // its fibers: each waits for its reply suspended, and the reactor's loop
    // keeps the reply times and Keep-Alives; none of it on a thread of the
    // link's own. The link is then used on the reactor's thread only. None:
    // the link carries its traffic itself, for callers on any thread.
    Reactor* reactor = nullptr;
};

// "hart-ip://HOST[:PORT][?transport=udp|tcp]"; a LinkError naming what is
// wrong otherwise.
HartIpOptions ParseHartIpAddress(const std::string& address);

class HartIpLink final : public hart::Link {
public:
    // Connects and opens the session; a LinkError when that fails.
    explicit HartIpLink(HartIpOptions options);
    ~HartIpLink() override;
    HartIpLink(const HartIpLink&) = delete;
    HartIpLink& operator=(const HartIpLink&) = delete;

    std::vector<std::uint8_t> Exchange(std::span<const std::uint8_t> request) override;

    // The inactivity close time the server granted.
    std::chrono::milliseconds inactivityClose() const;

private:
    class Session;
    std::unique_ptr<Session> session_;
};

}  // namespace dd::links
