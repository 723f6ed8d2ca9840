#pragma once

// Who a device is, read before anything of its description is known: the
// reply to command 0 (and to 11 and 21, which answer with the same bytes) in
// the forms of HART 5, 6 and 7, and the tag of command 13 and the long tag
// of command 20. Nothing here depends on what kind of device answers.
//
//   byte  0      254 (expansion code)
//   bytes 1-2    expanded device type (HART 5: manufacturer, device type)
//   byte  3      preambles the device wants in a request
//   byte  4      HART protocol major revision (universal command revision)
//   byte  5      device revision
//   byte  6      software revision
//   byte  7      hardware revision (upper 5 bits), physical signalling (lower 3)
//   byte  8      flags
//   bytes 9-11   device id
//   byte  12     preambles in the device's replies             (HART 6 on)
//   byte  13     last device variable code                      (HART 6 on)
//   bytes 14-15  configuration change counter                   (HART 6 on)
//   byte  16     extended field device status                   (HART 6 on)
//   bytes 17-18  manufacturer identification code               (HART 7)
//   bytes 19-20  private label distributor code                 (HART 7)
//   byte  21     device profile                                 (HART 7)

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "hart/frame_codec.h"

namespace dd::hart {

inline constexpr std::uint8_t kReadUniqueIdentifier = 0;
inline constexpr std::uint8_t kReadUniqueIdentifierWithTag = 11;
inline constexpr std::uint8_t kReadTagDescriptorDate = 13;
inline constexpr std::uint8_t kReadLongTag = 20;
inline constexpr std::uint8_t kReadUniqueIdentifierWithLongTag = 21;

struct Identity {
    int protocolRevision = 0;
    std::uint16_t expandedDeviceType = 0;
    std::uint16_t manufacturer = 0;  // HART 7: bytes 17-18; before: byte 1
    int requestPreambles = 0;
    int deviceRevision = 0;
    int softwareRevision = 0;
    int hardwareRevision = 0;
    int physicalSignalling = 0;
    std::uint8_t flags = 0;
    std::uint32_t deviceId = 0;
    std::optional<int> responsePreambles;
    std::optional<int> lastDeviceVariable;
    std::optional<std::uint16_t> configurationChangeCounter;
    std::optional<std::uint8_t> extendedStatus;
    std::optional<std::uint16_t> privateLabel;
    std::optional<std::uint8_t> deviceProfile;

    // The device type as its revision names it: one byte up to HART 5, the
    // expanded 16-bit code from HART 6 on.
    int DeviceType() const { return protocolRevision >= 6 ? expandedDeviceType : expandedDeviceType & 0xFF; }
    // The 5-byte unique address: the expanded device type without its top
    // two bits, then the device id.
    Address LongAddress(bool primaryMaster = true) const;
    // The 5 bytes of the unique address as upper-case hex, "E35D00D431".
    std::string UniqueId() const;
};

// The 5 bytes of a unique address as upper-case hex, "235D00D431", without
// the master and burst-mode bits a frame's first address byte carries.
std::string UniqueIdText(const std::array<std::uint8_t, 5>& unique);

// The data of a command 0, 11 or 21 reply, after response code and device
// status. A HartError when it holds fewer than 12 bytes or does not start
// with 254.
Identity DecodeIdentity(std::span<const std::uint8_t> data);

// The data of a command 0 reply for `identity`: 22 bytes from HART 7 on,
// 17 for HART 6, 12 before.
std::vector<std::uint8_t> EncodeIdentity(const Identity& identity);

// The tag of a command 13 reply (8 packed characters) and the long tag of a
// command 20 reply (32 Latin-1 characters, as UTF-8), without the blanks
// and zero bytes that fill them. A HartError when the data is too short.
std::string DecodeTag(std::span<const std::uint8_t> data);
std::string DecodeLongTag(std::span<const std::uint8_t> data);

}  // namespace dd::hart
