/*
 * Converts HART-IP messages between structs and wire bytes, and strips or restores the preambles
 * of the HART frames they carry. EncodeMessage and DecodeMessage mirror each other over the same
 * eight header bytes, high byte first. A stream reader can ask AnnouncedLength how many bytes to
 * collect before it hands exactly that many to DecodeMessage. The body stays raw at that level;
 * ReadSessionInitiate and ErrorText interpret it afterwards. The functions keep no state between
 * calls.
 */
#include "hart/hart_ip.h"

namespace dd::hart::ip {
namespace {

constexpr std::uint8_t kPreamble = 0xFF;

// Tests the raw byte, because a cast to MessageType accepts values that no enumerator names, such
// as 4 to 14.
bool KnownType(std::uint8_t type) {
    return type == static_cast<std::uint8_t>(MessageType::Request) ||
           type == static_cast<std::uint8_t>(MessageType::Response) ||
           type == static_cast<std::uint8_t>(MessageType::Publish) ||
           type == static_cast<std::uint8_t>(MessageType::Error) || type == static_cast<std::uint8_t>(MessageType::Nak);
}

}  // namespace

std::string StatusText(std::uint8_t code) {
    switch (code) {
        case status::kSuccess:
            return "success";
        case status::kInvalidSelection:
            return "invalid selection";
        case status::kTooFewDataBytes:
            return "too few data bytes";
        case status::kSetToNearestValue:
            return "set to the nearest possible value";
        case status::kVersionNotSupported:
            return "HART-IP version not supported";
        case status::kAllSessionsInUse:
            return "all sessions in use";
        case status::kSessionAlreadyOpen:
            return "session already open";
        case status::kBusy:
            return "busy";
        case status::kNotImplemented:
            return "message not implemented";
        default:
            return "status " + std::to_string(code);
    }
}

std::string ErrorText(const Message& message) {
    // Only a one-byte body is read as an error code; an empty or longer one falls back to the
    // header status.
    if (message.body.size() != 1) return StatusText(message.status);
    switch (message.body[0]) {
        case error::kSessionClosed:
            return "session closed";
        case error::kPrimarySessionUnavailable:
            return "primary session unavailable";
        case error::kServiceUnavailable:
            return "service unavailable";
        default:
            return "error code " + std::to_string(message.body[0]);
    }
}

std::vector<std::uint8_t> EncodeMessage(const Message& message) {
    // The count covers header and body: a 300-byte body gives 308, sent as the bytes 1 and 52.
    const std::size_t length = kHeaderSize + message.body.size();
    std::vector<std::uint8_t> bytes(length);
    bytes[0] = message.version;
    bytes[1] = static_cast<std::uint8_t>(message.type);
    bytes[2] = message.id;
    bytes[3] = message.status;
    bytes[4] = static_cast<std::uint8_t>(message.sequence >> 8);
    bytes[5] = static_cast<std::uint8_t>(message.sequence);
    bytes[6] = static_cast<std::uint8_t>(length >> 8);
    bytes[7] = static_cast<std::uint8_t>(length);
    for (std::size_t i = 0; i < message.body.size(); ++i) bytes[kHeaderSize + i] = message.body[i];
    return bytes;
}

std::optional<std::size_t> AnnouncedLength(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kHeaderSize) return std::nullopt;
    return static_cast<std::size_t>(bytes[6]) << 8 | bytes[7];
}

Decoded DecodeMessage(std::span<const std::uint8_t> bytes) {
    Decoded decoded;
    if (bytes.size() < kHeaderSize) {
        decoded.problem = "short HART-IP header of " + std::to_string(bytes.size()) + " bytes";
        return decoded;
    }
    Message header;
    header.version = bytes[0];
    header.type = static_cast<MessageType>(bytes[1]);
    header.id = bytes[2];
    header.status = bytes[3];
    header.sequence = static_cast<std::uint16_t>(bytes[4] << 8 | bytes[5]);
    // Stored before the checks below and before the body is filled in, so a refused message still
    // leaves its id and sequence number for the answer, with an empty body.
    decoded.header = header;
    const std::size_t announced = *AnnouncedLength(bytes);
    // The first failing check decides the status: a message with both a foreign version and a
    // wrong count is answered as an unsupported version.
    if (header.version != kVersion) {
        decoded.problem = "HART-IP version " + std::to_string(header.version);
        decoded.answerStatus = status::kVersionNotSupported;
        return decoded;
    }
    if (!KnownType(bytes[1])) {
        decoded.problem = "unknown HART-IP message type " + std::to_string(bytes[1]);
        decoded.answerStatus = status::kInvalidSelection;
        return decoded;
    }
    // Surplus bytes are refused as well as missing ones, under the same status.
    if (announced != bytes.size()) {
        decoded.problem = "HART-IP byte count " + std::to_string(announced) + " where the message has " +
                          std::to_string(bytes.size()) + " bytes";
        decoded.answerStatus = status::kTooFewDataBytes;
        return decoded;
    }
    header.body.assign(bytes.begin() + kHeaderSize, bytes.end());
    decoded.message = std::move(header);
    return decoded;
}

std::vector<std::uint8_t> SessionInitiateBody(bool primaryMaster, std::uint32_t inactivityMilliseconds) {
    // The time goes out high byte first: 30000 ms is 0x7530, sent as 00 00 75 30.
    return {static_cast<std::uint8_t>(primaryMaster ? 1 : 0), static_cast<std::uint8_t>(inactivityMilliseconds >> 24),
            static_cast<std::uint8_t>(inactivityMilliseconds >> 16),
            static_cast<std::uint8_t>(inactivityMilliseconds >> 8), static_cast<std::uint8_t>(inactivityMilliseconds)};
}

std::optional<SessionRequest> ReadSessionInitiate(std::span<const std::uint8_t> body, std::uint8_t* masterType) {
    if (body.size() < 5) return std::nullopt;
    if (masterType) *masterType = body[0];
    SessionRequest request;
    // A type of 2 reads as not primary, just as 0 does; masterType lets the caller tell them
    // apart.
    request.primaryMaster = body[0] == 1;
    // The casts come before the shifts because a byte of 128 or more, promoted to int, would be
    // shifted into the sign bit by 24.
    request.inactivityMilliseconds = static_cast<std::uint32_t>(body[1]) << 24 |
                                     static_cast<std::uint32_t>(body[2]) << 16 |
                                     static_cast<std::uint32_t>(body[3]) << 8 | body[4];
    return request;
}

std::vector<std::uint8_t> WithoutPreambles(std::span<const std::uint8_t> frame) {
    // A frame of nothing but 0xFF bytes gives an empty result.
    std::size_t at = 0;
    while (at < frame.size() && frame[at] == kPreamble) ++at;
    return {frame.begin() + static_cast<std::ptrdiff_t>(at), frame.end()};
}

std::vector<std::uint8_t> WithPreambles(std::span<const std::uint8_t> pdu, int preambles) {
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(preambles), kPreamble);
    frame.insert(frame.end(), pdu.begin(), pdu.end());
    return frame;
}

}  // namespace dd::hart::ip
