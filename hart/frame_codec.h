#pragma once

// HART data-link frames as they travel on the loop: preambles (0xFF), the
// delimiter, a short (polling) or long (5-byte unique) address, the command
// number, the byte count, the data and the longitudinal parity check byte
// (XOR of every byte from the delimiter to the last data byte).

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace dd::hart {

enum class FrameType : std::uint8_t {
    Burst = 1,    // BACK: burst frame from a field device
    Request = 2,  // STX: master to field device
    Reply = 6,    // ACK: field device to master
};

struct Address {
    bool isLong = false;
    bool primaryMaster = true;
    bool burstMode = false;
    std::uint8_t pollingAddress = 0;       // short address: 0 to 63 (HART 5: 0 to 15)
    std::array<std::uint8_t, 5> unique{};  // long address; byte 0 carries master and burst bits too

    // The long address of a device: manufacturer code (low six bits), device
    // type and the three bytes of its device id.
    static Address Long(std::uint8_t manufacturer, std::uint8_t deviceType, std::uint32_t deviceId,
                        bool primaryMaster = true);
    static Address Short(std::uint8_t pollingAddress, bool primaryMaster = true);
    bool SameDevice(const Address& other) const;
    // The long address of zeros, to which command 11 and 21 go to find a
    // device by its tag.
    bool IsBroadcast() const;
};

struct Frame {
    FrameType type = FrameType::Request;
    Address address;
    std::uint8_t command = 0;
    // Request data, or for replies and burst frames the two status bytes
    // (response code, field device status) followed by the data.
    std::vector<std::uint8_t> data;
};

inline constexpr int kDefaultPreambles = 5;

// Set in a reply's first status byte when it reports a communication error
// in the request rather than a response code.
inline constexpr std::uint8_t kCommunicationErrorBit = 0x80;

// Set in a reply's field device status byte while the device's
// configuration has changed since a master last reset the flag (command 38).
inline constexpr std::uint8_t kConfigurationChangedBit = 0x40;
inline constexpr std::uint8_t kResetConfigurationChangedFlag = 38;

std::vector<std::uint8_t> EncodeFrame(const Frame& frame, int preambles = kDefaultPreambles);

// Reads one frame; raises HartError for a short frame, a missing delimiter,
// an unknown delimiter, a byte count that does not match or a bad check byte.
Frame DecodeFrame(std::span<const std::uint8_t> bytes);

// Time of a number of bytes on a HART loop: 1200 bit/s, 11 bits per byte.
inline constexpr double kSecondsPerByte = 11.0 / 1200.0;

}  // namespace dd::hart
