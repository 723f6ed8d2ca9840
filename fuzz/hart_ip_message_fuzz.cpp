// The HART-IP message decoder given any bytes: it never crashes and never
// throws, a message it calls sound encodes back to the very same bytes, and
// a message it refuses names its problem. The helpers a server runs on a
// sound message (session request, preambles, status and error texts) take
// whatever body came.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "hart/hart_ip.h"

namespace ip = dd::hart::ip;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto decoded = ip::DecodeMessage(bytes);
    const auto announced = ip::AnnouncedLength(bytes);
    if (announced.has_value() != (size >= ip::kHeaderSize)) std::abort();
    if (!decoded.message) {
        if (decoded.problem.empty()) std::abort();
        if (decoded.header.has_value() != (size >= ip::kHeaderSize)) std::abort();
        return 0;
    }
    const auto& message = *decoded.message;
    if (ip::EncodeMessage(message) != std::vector<std::uint8_t>(bytes.begin(), bytes.end())) std::abort();
    if (*announced != size) std::abort();
    (void)ip::StatusText(message.status);
    (void)ip::ErrorText(message);
    std::uint8_t masterType = 0;
    if (const auto session = ip::ReadSessionInitiate(message.body, &masterType)) {
        const auto body = ip::SessionInitiateBody(session->primaryMaster, session->inactivityMilliseconds);
        if (ip::ReadSessionInitiate(body)->inactivityMilliseconds != session->inactivityMilliseconds) std::abort();
    }
    const auto pdu = ip::WithoutPreambles(message.body);
    if (!pdu.empty() && pdu.front() == 0xFF) std::abort();
    if (ip::WithoutPreambles(ip::WithPreambles(pdu)) != pdu) std::abort();
    return 0;
}
