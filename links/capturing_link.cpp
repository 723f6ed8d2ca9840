/*
 * Passes each request on to the wrapped link and records it, and any reply that is not empty, as
 * HART-IP messages between two fixed loopback endpoints. The bytes given to the link and returned
 * to the caller stay as they are; only the recorded copies are wrapped.
 */
#include "links/capturing_link.h"

#include "hart/hart_ip.h"

namespace dd::links {
namespace {

namespace ip = hart::ip;

// The two ends the record shows: the host on a port of its own, the
// device on the HART-IP port.
const CaptureEndpoint kHost = CaptureEndpoint::V4(127, 0, 0, 1, 49152);
const CaptureEndpoint kDevice = CaptureEndpoint::V4(127, 0, 0, 1, ip::kDefaultPort);

std::vector<std::uint8_t> Pdu(ip::MessageType type, std::uint16_t sequence, std::span<const std::uint8_t> frame) {
    ip::Message message;
    message.type = type;
    message.id = static_cast<std::uint8_t>(ip::MessageId::TokenPassingPdu);
    message.sequence = sequence;
    message.body = ip::WithoutPreambles(frame);
    return ip::EncodeMessage(message);
}

}  // namespace

CapturingLink::CapturingLink(std::shared_ptr<hart::Link> link, std::shared_ptr<PcapCapture> capture)
    : link_(std::move(link)), capture_(std::move(capture)) {}

std::vector<std::uint8_t> CapturingLink::Exchange(std::span<const std::uint8_t> request) {
    // The first exchange gets number 1, and after 65535 the count wraps to 0.
    const std::uint16_t sequence = ++sequence_;
    // Recording comes before the exchange, so the request is in the capture even when the link
    // throws.
    capture_->Record(kHost, kDevice, Pdu(ip::MessageType::Request, sequence, request));
    auto reply = link_->Exchange(request);
    if (!reply.empty()) capture_->Record(kDevice, kHost, Pdu(ip::MessageType::Response, sequence, reply));
    return reply;
}

}  // namespace dd::links
