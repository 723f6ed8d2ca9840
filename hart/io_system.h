#pragma once

// What a host reads of an I/O system (a HART-IP gateway or a multiplexer)
// before it talks to the devices behind it, and the wrapping by which it
// sends a frame to one of them through the I/O system.
//
// Command 74, read I/O system capabilities; reply data:
//   byte  0      I/O cards the system can hold
//   byte  1      channels per I/O card
//   byte  2      sub-devices per channel
//   bytes 3-4    devices detected, the I/O system itself included
//   byte  5      delayed responses it can keep at once
//   byte  6      master mode on its channels (0 secondary, 1 primary)
//   byte  7      retries it makes of a request to a sub-device
//
// Command 84, read sub-device identity summary; request: the index (2
// bytes; 0 is the I/O system itself); reply data:
//   bytes 0-1    sub-device index
//   byte  2      I/O card
//   byte  3      channel
//   bytes 4-5    manufacturer identification code
//   bytes 6-7    expanded device type
//   bytes 8-10   device id
//   byte  11     HART protocol major revision
//   bytes 12-43  long tag (Latin-1)
//   byte  44     device revision                         (when present)
//   byte  45     device profile                          (when present)
//   bytes 46-47  private label distributor code          (when present)
//
// Command 77, send command to sub-device; request data: I/O card, channel,
// preambles to send, then the frame for the sub-device from its delimiter
// to its last data byte (no preambles, no check byte); reply data: I/O
// card, channel, then the sub-device's reply frame in the same form.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "hart/frame_codec.h"
#include "hart/identity.h"

namespace dd::hart {

inline constexpr std::uint8_t kReadIoSystemCapabilities = 74;
inline constexpr std::uint8_t kSendCommandToSubDevice = 77;
inline constexpr std::uint8_t kReadSubDeviceIdentitySummary = 84;

// Response codes of command 77 for a request that never reached a sub-device.
inline constexpr std::uint8_t kInvalidIoCard = 21;
inline constexpr std::uint8_t kInvalidChannel = 22;
inline constexpr std::uint8_t kSubDeviceReplyTooLong = 23;

struct IoSystemCapabilities {
    int ioCards = 0;
    int channelsPerCard = 0;
    int subDevicesPerChannel = 0;
    int devicesDetected = 0;  // the I/O system itself included
    int delayedResponses = 0;
    bool primaryMaster = true;
    int retries = 0;

    // The devices behind the I/O system: sub-device indices 1 to this.
    int SubDevices() const { return devicesDetected > 0 ? devicesDetected - 1 : 0; }
};

std::vector<std::uint8_t> EncodeIoSystemCapabilities(const IoSystemCapabilities& capabilities);
// A HartError when the data holds fewer than 8 bytes.
IoSystemCapabilities DecodeIoSystemCapabilities(std::span<const std::uint8_t> data);

// Where a sub-device hangs off its I/O system.
struct SubDeviceRoute {
    std::uint8_t ioCard = 0;
    std::uint8_t channel = 0;
    bool operator==(const SubDeviceRoute&) const = default;

    // "I/O card 0, channel 1".
    std::string Text() const;
};

struct SubDeviceSummary {
    std::uint16_t index = 0;
    SubDeviceRoute route;
    // What the summary tells of the device: protocol revision, expanded
    // device type, manufacturer, device id and, when the reply carries
    // them, device revision, profile and private label.
    Identity identity;
    std::string longTag;
};

std::vector<std::uint8_t> EncodeSubDeviceIndex(std::uint16_t index);
// A HartError when the request holds fewer than 2 bytes.
std::uint16_t DecodeSubDeviceIndex(std::span<const std::uint8_t> data);
std::vector<std::uint8_t> EncodeSubDeviceSummary(const SubDeviceSummary& summary);
// A HartError when the data holds fewer than 44 bytes.
SubDeviceSummary DecodeSubDeviceSummary(std::span<const std::uint8_t> data);

// A frame for a sub-device wrapped as command 77 data, and back. A
// HartError when the wrapped frame does not fit or does not read.
std::vector<std::uint8_t> WrapForSubDevice(const SubDeviceRoute& route, const Frame& frame,
                                           int preambles = kDefaultPreambles);
std::vector<std::uint8_t> WrapSubDeviceReply(const SubDeviceRoute& route, const Frame& reply);
struct WrappedFrame {
    SubDeviceRoute route;
    Frame frame;
};
WrappedFrame UnwrapSubDeviceRequest(std::span<const std::uint8_t> data);
WrappedFrame UnwrapSubDeviceReply(std::span<const std::uint8_t> data);

}  // namespace dd::hart
