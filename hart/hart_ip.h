#pragma once

// HART-IP version 1 messages: an eight-byte header (version, message type,
// message id, status, sequence number, byte count of the whole message, big
// endian) and a body. Session Initiate carries the master type and the
// inactivity close time in milliseconds; a token-passing PDU carries one
// HART frame from its delimiter on, without preambles.
//
// Decoding is a pure function over bytes and never throws: it names what is
// wrong with a message and, when the header could be read, the status a
// server answers it with.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace dd::hart::ip {

inline constexpr std::uint16_t kDefaultPort = 5094;
inline constexpr std::size_t kHeaderSize = 8;
inline constexpr std::uint8_t kVersion = 1;
// The largest message this system sends or takes: a HART frame is at most
// a few hundred bytes.
inline constexpr std::size_t kLargestMessage = 1024;

enum class MessageType : std::uint8_t { Request = 0, Response = 1, Publish = 2, Error = 3, Nak = 15 };

enum class MessageId : std::uint8_t { SessionInitiate = 0, SessionClose = 1, KeepAlive = 2, TokenPassingPdu = 3 };

// Header status codes, as the HART-IP reference server and Wireshark's
// dissector use them; a token-passing PDU's header also carries the HART
// response codes busy (32) and command not implemented (64).
namespace status {
inline constexpr std::uint8_t kSuccess = 0;
inline constexpr std::uint8_t kInvalidSelection = 2;
inline constexpr std::uint8_t kTooFewDataBytes = 5;
inline constexpr std::uint8_t kSetToNearestValue = 8;  // a warning: the session is open all the same
inline constexpr std::uint8_t kVersionNotSupported = 14;
inline constexpr std::uint8_t kAllSessionsInUse = 15;
inline constexpr std::uint8_t kSessionAlreadyOpen = 16;
inline constexpr std::uint8_t kBusy = 32;
inline constexpr std::uint8_t kNotImplemented = 64;
}  // namespace status

// The one-line meaning of a header status.
std::string StatusText(std::uint8_t status);

struct Message {
    std::uint8_t version = kVersion;
    MessageType type = MessageType::Request;
    std::uint8_t id = 0;  // a MessageId, or whatever came on the wire
    std::uint8_t status = status::kSuccess;
    std::uint16_t sequence = 0;
    std::vector<std::uint8_t> body;

    bool Is(MessageId which) const { return id == static_cast<std::uint8_t>(which); }
};

// The error code an Error message carries as its one body byte.
namespace error {
inline constexpr std::uint8_t kSessionClosed = 0;
inline constexpr std::uint8_t kPrimarySessionUnavailable = 1;
inline constexpr std::uint8_t kServiceUnavailable = 2;
}  // namespace error

// What an Error or NAK message says: its error code when the body holds
// one, else its header status.
std::string ErrorText(const Message& message);

struct Decoded {
    std::optional<Message> message;  // set when the message is sound
    std::string problem;             // what is wrong otherwise
    // The header as far as it could be read, for an answer to a broken
    // message; none when even the header is short.
    std::optional<Message> header;
    std::uint8_t answerStatus = status::kSuccess;
};

std::vector<std::uint8_t> EncodeMessage(const Message& message);

// Exactly one whole message: a short header, a version other than 1, a
// byte count that does not match the bytes, or an unknown message type is
// a problem.
Decoded DecodeMessage(std::span<const std::uint8_t> bytes);

// The byte count a header announces, for reading a stream; none while
// fewer than the header's bytes are there.
std::optional<std::size_t> AnnouncedLength(std::span<const std::uint8_t> bytes);

// Session Initiate body: master type (1 primary, 0 secondary) and the
// inactivity close time.
std::vector<std::uint8_t> SessionInitiateBody(bool primaryMaster, std::uint32_t inactivityMilliseconds);
struct SessionRequest {
    bool primaryMaster = true;
    std::uint32_t inactivityMilliseconds = 0;
};
// None when the body is too short; a master type other than 0 or 1 is
// given back as it is for the server to refuse.
std::optional<SessionRequest> ReadSessionInitiate(std::span<const std::uint8_t> body,
                                                  std::uint8_t* masterType = nullptr);

// A HART frame as a token-passing PDU carries it: from the delimiter on.
std::vector<std::uint8_t> WithoutPreambles(std::span<const std::uint8_t> frame);
std::vector<std::uint8_t> WithPreambles(std::span<const std::uint8_t> pdu, int preambles = 5);

}  // namespace dd::hart::ip
