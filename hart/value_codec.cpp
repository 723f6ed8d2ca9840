/*
 * Converts one field between a Variant and its wire bytes, as its FieldType directs. EncodeValue
 * checks that the value fits before it writes, and raises a HartError rather than cutting a number
 * or text short. DecodeValue first compares the byte count with WireSize, then reverses the
 * conversion for the type. Numbers go out with the highest byte first, dates as day, month and
 * year since 1900, and text either packed or as Latin-1 padded with blanks.
 */
#include "hart/value_codec.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "hart/hart_date.h"
#include "hart/hart_error.h"
#include "hart/latin1_text.h"
#include "hart/packed_ascii.h"

namespace dd::hart {
namespace {

bool IsString(VarTypeCode code) { return code == VarTypeCode::TypeAscii; }

std::int64_t WholeNumber(const Variant& value, const FieldType& type) {
    const auto number = value.Numeric();
    if (!number || !std::isfinite(*number)) {
        throw HartError("value is not a number for a field of type " + std::to_string(static_cast<int>(type.code)));
    }
    // Fractions are rounded, halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    const double rounded = std::round(*number);
    // The bound lies just under 2^53, up to which a double holds whole numbers exactly, and keeps
    // the cast to 64 bits defined.
    if (rounded > 9.0e15 || rounded < -9.0e15) throw HartError("value out of range");
    return static_cast<std::int64_t>(rounded);
}

// Fills from the last byte backwards and keeps the low `size` bytes. A negative number cast to
// unsigned thus comes out in two's complement: -2 in two bytes is FF FE.
std::vector<std::uint8_t> BigEndian(std::uint64_t value, int size) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    for (int i = size - 1; i >= 0; --i) {
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value & 0xFF);
        value >>= 8;
    }
    return bytes;
}

std::uint64_t FromBigEndian(std::span<const std::uint8_t> bytes) {
    std::uint64_t value = 0;
    for (auto byte : bytes) value = (value << 8) | byte;
    return value;
}

std::vector<std::uint8_t> EncodeDate(const Variant& value) {
    if (value.IsString()) {
        const std::string& text = value.AsString();
        // Tested before parsing, so the marker for an unset date does not depend on ParseDate
        // accepting it.
        if (text == kDateNeverSet) return {0, 0, 0};
        const auto date = ParseDate(text);
        if (!date) throw HartError("date '" + text + "' is no day of the calendar as YYYY-MM-DD between 1900 and 2155");
        // 2024-03-15 goes out as 15, 3, 124; the year limits of 1900 and 2155 are what one byte
        // can hold.
        return {static_cast<std::uint8_t>(date->day), static_cast<std::uint8_t>(date->month),
                static_cast<std::uint8_t>(date->year - 1900)};
    }
    // A raw number: the three bytes as one big-endian value (0 for a date
    // never set).
    const auto raw = value.ToInteger();
    if (raw < 0 || raw > 0xFFFFFF) throw HartError("date value out of range");
    return BigEndian(static_cast<std::uint64_t>(raw), 3);
}

}  // namespace

int FieldType::WireSize() const {
    if (code == VarTypeCode::TypeFloat) return 4;
    if (code == VarTypeCode::TypeDate) return 3;
    // For packed text `size` counts characters, not bytes: 8 characters take 6 bytes.
    if (IsString(code) && packedAscii) return size / 4 * 3;
    return size;
}

// Formats the bytes without a calendar check, so three zero bytes give "1900-00-00". Even with 255
// in each byte the text is 12 characters long and fits the buffer.
Variant DateFromBytes(std::uint8_t day, std::uint8_t month, std::uint8_t yearSince1900) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", 1900 + yearSince1900, month, day);
    return Variant(std::string(text));
}

std::vector<std::uint8_t> EncodeValue(const Variant& value, const FieldType& type) {
    switch (type.code) {
        case VarTypeCode::TypeFloat: {
            const auto number = value.Numeric();
            if (!number) throw HartError("value is not a number for a float field");
            // An infinity is refused here, while a NaN passes, since comparing it yields false,
            // and is sent as a NaN. The test must precede the narrowing cast, which is undefined
            // for values out of range.
            if (std::fabs(*number) > std::numeric_limits<float>::max()) {
                throw HartError("value " + std::to_string(*number) + " is beyond the range of a float field");
            }
            return BigEndian(std::bit_cast<std::uint32_t>(static_cast<float>(*number)), 4);
        }
        case VarTypeCode::TypeInteger: {
            const auto whole = WholeNumber(value, type);
            // One byte gives a limit of 128, so -128 to 127 fit.
            const std::int64_t limit = std::int64_t{1} << (8 * type.size - 1);
            if (whole < -limit || whole >= limit) {
                throw HartError(std::to_string(whole) + " does not fit a signed field of " + std::to_string(type.size) +
                                " bytes");
            }
            return BigEndian(static_cast<std::uint64_t>(whole), type.size);
        }
        case VarTypeCode::TypeUnsigned:
        case VarTypeCode::TypeEnumerated:
        case VarTypeCode::TypeBitEnumerated:
        case VarTypeCode::TypeIndex: {
            const auto whole = WholeNumber(value, type);
            // Two bytes give a limit of 65536, so 0 to 65535 fit.
            const std::int64_t limit = std::int64_t{1} << (8 * type.size);
            if (whole < 0 || whole >= limit) {
                throw HartError(std::to_string(whole) + " does not fit an unsigned field of " +
                                std::to_string(type.size) + " bytes");
            }
            return BigEndian(static_cast<std::uint64_t>(whole), type.size);
        }
        case VarTypeCode::TypeDate:
            return EncodeDate(value);
        case VarTypeCode::TypeAscii: {
            // A value never set (integer 0) is sent as blanks.
            const std::string text = value.IsString() ? value.AsString() : std::string();
            if (type.packedAscii) return PackAscii(text, static_cast<std::size_t>(type.size));
            // Converted before it is measured, so that "é" counts as one character although UTF-8
            // uses two bytes.
            std::vector<std::uint8_t> bytes = Latin1FromUtf8(text);
            if (bytes.size() > static_cast<std::size_t>(type.size)) {
                throw HartError("text of " + std::to_string(bytes.size()) + " characters for a field of " +
                                std::to_string(type.size));
            }
            bytes.resize(static_cast<std::size_t>(type.size), ' ');
            return bytes;
        }
    }
    throw HartError("no wire format for type " + std::to_string(static_cast<int>(type.code)));
}

Variant DecodeValue(std::span<const std::uint8_t> bytes, const FieldType& type) {
    // This check also covers the fixed indices used for a date below.
    if (static_cast<int>(bytes.size()) != type.WireSize()) {
        throw HartError("field of " + std::to_string(type.WireSize()) + " bytes got " + std::to_string(bytes.size()));
    }
    switch (type.code) {
        case VarTypeCode::TypeFloat:
            return Variant(static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(FromBigEndian(bytes)))));
        case VarTypeCode::TypeInteger: {
            const int bits = 8 * type.size;
            auto raw = static_cast<std::int64_t>(FromBigEndian(bytes));
            // Restores the sign: FF FE reads as 65534, its top bit is set, and subtracting 65536
            // gives -2.
            if (raw & (std::int64_t{1} << (bits - 1))) raw -= std::int64_t{1} << bits;
            return Variant(static_cast<long long>(raw));
        }
        case VarTypeCode::TypeUnsigned:
        case VarTypeCode::TypeEnumerated:
        case VarTypeCode::TypeBitEnumerated:
        case VarTypeCode::TypeIndex:
            return Variant(static_cast<long long>(FromBigEndian(bytes)));
        case VarTypeCode::TypeDate:
            return DateFromBytes(bytes[0], bytes[1], bytes[2]);
        case VarTypeCode::TypeAscii:
            // Padding blanks are kept in both text forms, so a short text comes back at the full
            // field length.
            if (type.packedAscii) return Variant(UnpackAscii(bytes));
            return Variant(Utf8FromLatin1(bytes));
    }
    throw HartError("no wire format for type " + std::to_string(static_cast<int>(type.code)));
}

}  // namespace dd::hart
