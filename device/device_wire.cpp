/*
 * Converts between Variants and the bytes of command data, in both directions. A WireWriter
 * appends big-endian bytes to its own vector, and a WireReader moves a position through a span it
 * only borrows, so fields must be read in the order and with the sizes they were written. Both
 * Value methods choose by the field's kind; integers, floats and packed text all pass through
 * Unsigned. The single-float and date helpers at the end bring values into the range their wire
 * form can hold, or refuse them.
 */
#include "device/device_wire.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>

namespace dd::device {
namespace {

// Codes 0x20 to 0x5F keep their low six bits: 'A' (0x41) becomes 0x01 and a blank stays 0x20.
std::uint8_t PackedCode(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const auto code = static_cast<unsigned char>(c);
    if (code < 0x20 || code > 0x5F) return '?' & 0x3F;
    return code & 0x3F;
}

// Undoes PackedCode: codes below 0x20 came from 0x40 to 0x5F, so 0x01 gives 'A' again, while 0x20
// to 0x3F stand for themselves.
char UnpackedCharacter(std::uint32_t six) { return static_cast<char>(six < 0x20 ? six + 0x40 : six); }

}  // namespace

void WireWriter::Unsigned(std::uint64_t value, int size) {
    // The highest byte goes first: 0x1234 with size 2 gives 0x12, 0x34. Higher bytes of the value
    // are dropped, and size may be at most 8, since a shift by 64 bits is undefined.
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8)
        bytes_.push_back(static_cast<std::uint8_t>(value >> shift));
}

void WireWriter::Float(double value) { Unsigned(std::bit_cast<std::uint32_t>(ToSingle(value)), 4); }

void WireWriter::PackedText(const std::string& text, int characters) {
    for (int group = 0; group < characters; group += 4) {
        std::uint32_t bits = 0;
        for (int i = group; i < group + 4; ++i) {
            const char c = static_cast<std::size_t>(i) < text.size() ? text[static_cast<std::size_t>(i)] : ' ';
            // Four codes fill 24 bits, the first character highest: "ABCD" gives 1, 2, 3, 4 and so
            // the bytes 04 20 C4.
            bits = (bits << 6) | PackedCode(c);
        }
        Unsigned(bits, 3);
    }
}

void WireWriter::Value(const Variant& value, const WireField& field) {
    switch (field.kind) {
        case WireKind::Float:
            Float(value.ToReal());
            return;
        case WireKind::Signed:
        case WireKind::Unsigned:
            // Two's complement lets both kinds share this line: -2 in one byte goes out as 0xFE.
            Unsigned(static_cast<std::uint64_t>(value.ToInteger()), field.size);
            return;
        case WireKind::Text: {
            std::string text = value.IsString() ? value.AsString() : std::string();
            // Cuts text that is too long as well as padding short text, so the fields after it
            // keep their place.
            text.resize(static_cast<std::size_t>(field.size), ' ');
            bytes_.insert(bytes_.end(), text.begin(), text.end());
            return;
        }
        case WireKind::Date: {
            const auto date = ParseDate(value).value_or(WireDate{});
            Byte(date.day);
            Byte(date.month);
            Byte(date.yearSince1900);
            return;
        }
    }
}

std::uint8_t WireReader::Byte() { return position_ < bytes_.size() ? bytes_[position_++] : 0; }

std::uint64_t WireReader::Unsigned(int size) {
    std::uint64_t value = 0;
    for (int i = 0; i < size; ++i) value = (value << 8) | Byte();
    return value;
}

float WireReader::Float() { return std::bit_cast<float>(static_cast<std::uint32_t>(Unsigned(4))); }

std::string WireReader::PackedText(int characters) {
    std::string text;
    for (int group = 0; group < characters; group += 4) {
        const auto bits = static_cast<std::uint32_t>(Unsigned(3));
        for (int shift = 18; shift >= 0; shift -= 6) text.push_back(UnpackedCharacter((bits >> shift) & 0x3F));
    }
    return text;
}

Variant WireReader::Value(const WireField& field) {
    switch (field.kind) {
        case WireKind::Float:
            return Variant(static_cast<double>(Float()));
        case WireKind::Unsigned:
            return Variant(static_cast<long long>(Unsigned(field.size)));
        case WireKind::Signed: {
            const int bits = 8 * field.size;
            auto value = static_cast<std::int64_t>(Unsigned(field.size));
            // Extends the sign of a short integer: one byte 0xFE reads as 254, has bit 7 set and
            // becomes 254 - 256 = -2. Eight bytes need no correction, and a shift by 64 would be
            // undefined.
            if (bits < 64 && (value & (std::int64_t{1} << (bits - 1))) != 0) value -= std::int64_t{1} << bits;
            return Variant(static_cast<long long>(value));
        }
        case WireKind::Text: {
            std::string text;
            for (int i = 0; i < field.size; ++i) text.push_back(static_cast<char>(Byte()));
            return Variant(text);
        }
        case WireKind::Date: {
            WireDate date;
            date.day = Byte();
            date.month = Byte();
            date.yearSince1900 = Byte();
            return Variant(FormatDate(date));
        }
    }
    return Variant(0);
}

float ToSingle(double value) {
    constexpr double kLargest = std::numeric_limits<float>::max();
    if (std::isnan(value)) return std::numeric_limits<float>::quiet_NaN();
    // Converting a double beyond float's range is undefined, hence the clamp first; infinities end
    // at the largest float too.
    return static_cast<float>(std::clamp(value, -kLargest, kLargest));
}

std::optional<WireDate> ParseDate(const Variant& value) {
    if (!value.IsString()) return std::nullopt;
    int year = 0, month = 0, day = 0;
    char rest = 0;
    // The trailing %c catches leftovers: "2024-03-05x" converts four items and is refused. Digits
    // are not counted, so "2024-3-5" passes.
    if (std::sscanf(value.AsString().c_str(), "%d-%d-%d%c", &year, &month, &day, &rest) != 3) return std::nullopt;
    // Checks only that each part fits its byte, not the calendar. Zero day and month pass, so
    // "1900-00-00", the text of an empty WireDate, parses back.
    if (year < 1900 || year > 1900 + 255 || month < 0 || month > 255 || day < 0 || day > 255) return std::nullopt;
    return WireDate{static_cast<std::uint8_t>(day), static_cast<std::uint8_t>(month),
                    static_cast<std::uint8_t>(year - 1900)};
}

std::string FormatDate(const WireDate& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", 1900 + date.yearSince1900, date.month, date.day);
    return text;
}

}  // namespace dd::device
