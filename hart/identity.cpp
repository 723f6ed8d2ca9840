/*
 * Reads a device's identity and tags from reply data, and writes an identity back as reply data.
 * Decoding goes by how many bytes arrived, encoding by the protocol revision, so an optional field
 * the reply was too short for stays unset. Encoding fills such a field with a substitute where the
 * revision calls for it. LongAddress builds the device's address from the decoded type and id, and
 * UniqueId prints that address.
 */
#include "hart/identity.h"

#include <cstdio>

#include "hart/big_endian.h"
#include "hart/hart_error.h"
#include "hart/latin1_text.h"
#include "hart/packed_ascii.h"

namespace dd::hart {
namespace {

constexpr std::uint8_t kExpansionCode = 254;
constexpr std::size_t kHart5Bytes = 12;
constexpr std::size_t kHart6Bytes = 17;
constexpr std::size_t kManufacturerBytes = 19;
constexpr std::size_t kHart7Bytes = 22;

std::string WithoutFill(std::string text) {
    // The set is built with its length, 2, since a plain literal would end at the zero byte. A
    // text of fill alone gives npos, and npos + 1 wraps to 0, so everything is erased.
    text.erase(text.find_last_not_of(std::string(" \0", 2)) + 1);
    return text;
}

}  // namespace

Address Identity::LongAddress(bool primaryMaster) const {
    return Address::Long(static_cast<std::uint8_t>(expandedDeviceType >> 8),
                         static_cast<std::uint8_t>(expandedDeviceType & 0xFF), deviceId, primaryMaster);
}

std::string Identity::UniqueId() const { return UniqueIdText(LongAddress().unique); }

std::string UniqueIdText(const std::array<std::uint8_t, 5>& unique) {
    // Ten hex digits and the terminating zero.
    char text[11];
    // The mask drops the top two bits of the first byte: 0xE3 prints as 23.
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X%02X", unique[0] & 0x3F, unique[1], unique[2], unique[3],
                  unique[4]);
    return text;
}

Identity DecodeIdentity(std::span<const std::uint8_t> data) {
    if (data.size() < kHart5Bytes) {
        throw HartError("an identity needs 12 data bytes, the reply holds " + std::to_string(data.size()));
    }
    if (data[0] != kExpansionCode) {
        throw HartError("an identity starts with 254, the reply with " + std::to_string(data[0]));
    }
    Identity identity;
    identity.expandedDeviceType = ReadWord(data, 1);
    // A provisional value: replies of 19 bytes or more replace it with the word at byte 17.
    identity.manufacturer = data[1];
    identity.requestPreambles = data[3];
    identity.protocolRevision = data[4];
    identity.deviceRevision = data[5];
    identity.softwareRevision = data[6];
    // A byte of 0x2B splits into hardware revision 5 and signalling 3.
    identity.hardwareRevision = data[7] >> 3;
    identity.physicalSignalling = data[7] & 0x07;
    identity.flags = data[8];
    identity.deviceId = ReadDeviceId(data, 9);
    if (data.size() >= kHart6Bytes) {
        identity.responsePreambles = data[12];
        identity.lastDeviceVariable = data[13];
        identity.configurationChangeCounter = ReadWord(data, 14);
        identity.extendedStatus = data[16];
    }
    // Tested apart from the 22-byte form, so a reply of 19 to 21 bytes still yields its
    // manufacturer code.
    if (data.size() >= kManufacturerBytes) identity.manufacturer = ReadWord(data, 17);
    if (data.size() >= kHart7Bytes) {
        identity.privateLabel = ReadWord(data, 19);
        identity.deviceProfile = data[21];
    }
    return identity;
}

std::vector<std::uint8_t> EncodeIdentity(const Identity& identity) {
    std::vector<std::uint8_t> data{kExpansionCode};
    AppendWord(data, identity.expandedDeviceType);
    data.push_back(static_cast<std::uint8_t>(identity.requestPreambles));
    data.push_back(static_cast<std::uint8_t>(identity.protocolRevision));
    data.push_back(static_cast<std::uint8_t>(identity.deviceRevision));
    data.push_back(static_cast<std::uint8_t>(identity.softwareRevision));
    data.push_back(static_cast<std::uint8_t>((identity.hardwareRevision & 0x1F) << 3 | (identity.physicalSignalling & 0x07)));
    data.push_back(identity.flags);
    AppendDeviceId(data, identity.deviceId);
    // Twelve bytes are written by now, the whole form before revision 6; the return after the next
    // block leaves 17.
    if (identity.protocolRevision < 6) return data;
    data.push_back(static_cast<std::uint8_t>(identity.responsePreambles.value_or(identity.requestPreambles)));
    data.push_back(static_cast<std::uint8_t>(identity.lastDeviceVariable.value_or(0)));
    AppendWord(data, identity.configurationChangeCounter.value_or(0));
    data.push_back(identity.extendedStatus.value_or(0));
    if (identity.protocolRevision < 7) return data;
    AppendWord(data, identity.manufacturer);
    // Without a private label the manufacturer code stands in for it.
    AppendWord(data, identity.privateLabel.value_or(identity.manufacturer));
    data.push_back(identity.deviceProfile.value_or(0));
    return data;
}

std::string DecodeTag(std::span<const std::uint8_t> data) {
    // Six bytes hold eight 6-bit characters; bytes after them are ignored.
    if (data.size() < 6) throw HartError("a tag needs 6 data bytes, the reply holds " + std::to_string(data.size()));
    return WithoutFill(UnpackAscii(data.first(6)));
}

std::string DecodeLongTag(std::span<const std::uint8_t> data) {
    constexpr std::size_t kLongTagBytes = 32;
    if (data.size() < kLongTagBytes) {
        throw HartError("a long tag needs 32 data bytes, the reply holds " + std::to_string(data.size()));
    }
    return WithoutFill(Utf8FromLatin1(data.first(kLongTagBytes)));
}

}  // namespace dd::hart
