#pragma once

// The simulated device's own reading and writing of command data. It is kept
// apart from the host's value codec on purpose: the device is the independent
// party on the loop, so that a fault in one codec shows up against the other.
// Nothing here throws on a value held in memory: a value that does not suit
// its field is sent as the field's nearest meaning (0, blanks).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/variant.h"

namespace dd::device {

// How a device value travels: IEEE-754 single float, signed or unsigned
// big-endian integer of its size, Latin-1 text padded with blanks, or a date
// as day, month and year - 1900.
enum class WireKind { Float, Signed, Unsigned, Text, Date };

struct WireField {
    std::string variable;
    WireKind kind = WireKind::Unsigned;
    int size = 1;  // bytes on the wire
};

class WireWriter {
public:
    void Byte(std::uint8_t value) { bytes_.push_back(value); }
    void Unsigned(std::uint64_t value, int size);
    void Float(double value);
    // Text of the universal commands: `characters` characters (a multiple of
    // four) in 6-bit packed ASCII. Lower case goes as upper case, characters
    // without a code as '?', missing ones as blanks.
    void PackedText(const std::string& text, int characters);
    void Value(const Variant& value, const WireField& field);

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

class WireReader {
public:
    explicit WireReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::size_t Remaining() const { return bytes_.size() - position_; }
    bool Has(std::size_t count) const { return Remaining() >= count; }

    // Callers check Has() first; reading past the end gives zeros.
    std::uint8_t Byte();
    std::uint64_t Unsigned(int size);
    float Float();
    std::string PackedText(int characters);
    Variant Value(const WireField& field);

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

// A double as the device's single-precision float, out-of-range values held
// at the largest float of their sign.
float ToSingle(double value);

// "YYYY-MM-DD" to day, month, year - 1900; anything else is no date.
struct WireDate {
    std::uint8_t day = 0, month = 0, yearSince1900 = 0;
};
std::optional<WireDate> ParseDate(const Variant& value);
std::string FormatDate(const WireDate& date);

}  // namespace dd::device
