/*
 * Shifts bytes by hand, so the result does not depend on the host's byte order. The readers check
 * no bounds: the caller must make sure all two or three bytes from `at` on exist.
 */
#pragma once

// HART sends every multi-byte integer most significant byte first.

#include <cstdint>
#include <span>
#include <vector>

namespace dd::hart {

inline std::uint16_t ReadWord(std::span<const std::uint8_t> data, std::size_t at) {
    return static_cast<std::uint16_t>(data[at] << 8 | data[at + 1]);
}

// A device id: three bytes.
inline std::uint32_t ReadDeviceId(std::span<const std::uint8_t> data, std::size_t at) {
    return static_cast<std::uint32_t>(data[at] << 16 | data[at + 1] << 8 | data[at + 2]);
}

inline void AppendWord(std::vector<std::uint8_t>& data, unsigned value) {
    data.push_back(static_cast<std::uint8_t>(value >> 8));
    data.push_back(static_cast<std::uint8_t>(value));
}

// The id's top byte is dropped: 0x12345678 is appended as 34 56 78.
inline void AppendDeviceId(std::vector<std::uint8_t>& data, std::uint32_t deviceId) {
    data.push_back(static_cast<std::uint8_t>(deviceId >> 16));
    AppendWord(data, deviceId & 0xFFFF);
}

}  // namespace dd::hart
