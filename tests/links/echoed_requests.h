#pragma once

// Requests that name themselves and a peer's answers that echo them, so
// that a reply handed to the wrong caller shows: for tests of several
// requests on one HART-IP session.

#include <chrono>
#include <cstdint>
#include <vector>

#include "hart/hart_ip.h"
#include "links/hart_ip_link.h"
#include "tests/links/scripted_hart_ip_peer.h"

namespace dd::testing {

// A request frame that names itself by its last byte.
inline std::vector<std::uint8_t> MarkedRequest(std::uint8_t mark) {
    return {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x82, 0x01, mark};
}

// The peer's reply to a token-passing PDU: the request's own bytes and a
// mark.
inline hart::ip::Message EchoedAnswer(const hart::ip::Message& request) {
    auto body = request.body;
    body.push_back(0xA5);
    return ScriptedHartIpPeer::AnswerTo(request, body);
}

// The reply frame the caller of MarkedRequest(mark) gets for EchoedAnswer.
inline std::vector<std::uint8_t> EchoedReplyTo(std::uint8_t mark) {
    auto body = hart::ip::WithoutPreambles(MarkedRequest(mark));
    body.push_back(0xA5);
    return hart::ip::WithPreambles(body);
}

// A session to the peer with room for two requests on the wire, a reply
// time no test runs into and no re-sends.
inline links::HartIpOptions TwoInFlight(const ScriptedHartIpPeer& peer, links::IpTransport transport) {
    links::HartIpOptions options;
    options.port = peer.port();
    options.transport = transport;
    options.requestsInFlight = 2;
    options.replyTimeout = std::chrono::seconds(20);
    options.retries = 0;
    return options;
}

}  // namespace dd::testing
