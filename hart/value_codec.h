#pragma once

// Values of variables on the wire, by the variable's declared type and size:
// IEEE-754 single floats, integers and enumerations big-endian in their size,
// dates as day, month and year - 1900, strings as Latin-1 text padded with
// blanks or, in the universal commands, packed 6-bit ASCII.

#include <cstdint>
#include <span>
#include <vector>

#include "model/variable_model.h"

namespace dd::hart {

struct FieldType {
    VarTypeCode code = VarTypeCode::TypeUnsigned;
    int size = 1;             // declared size; floats are 4 bytes
    bool packedAscii = false; // strings of the universal commands

    // Bytes the field takes in a frame.
    int WireSize() const;
    bool operator==(const FieldType&) const = default;
};

// A value that does not fit its field (too large, negative for an unsigned
// field, a text too long, not a number) is a HartError.
std::vector<std::uint8_t> EncodeValue(const Variant& value, const FieldType& type);
Variant DecodeValue(std::span<const std::uint8_t> bytes, const FieldType& type);

// Dates are held in the data set as "YYYY-MM-DD".
Variant DateFromBytes(std::uint8_t day, std::uint8_t month, std::uint8_t yearSince1900);

}  // namespace dd::hart
