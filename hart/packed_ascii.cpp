/*
 * Packs text into six-bit codes, four characters to three bytes, and unpacks it again. PackAscii
 * first walks the text as UTF-8 and collects one code per character, then checks length and
 * character set, and only then pads and packs. UnpackAscii needs no such checks, since each
 * six-bit value maps back to one character.
 */
#include "hart/packed_ascii.h"

#include "base/utf8.h"
#include "hart/hart_error.h"

namespace dd::hart {
namespace {

std::string HexByte(unsigned char byte) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    return std::string("0x") + kDigits[byte >> 4] + kDigits[byte & 0x0F];
}

}  // namespace

std::vector<std::uint8_t> PackAscii(const std::string& text, std::size_t characters) {
    if (characters % 4 != 0) throw HartError("packed ASCII needs a multiple of four characters");
    // One code a character, not a byte: an error names a character whole,
    // never one byte of it.
    std::vector<std::uint8_t> codes;
    std::vector<std::string> uncoded;
    for (std::size_t position = 0; position < text.size();) {
        const std::size_t start = position;
        const auto character = NextCharacter(text, position);
        char32_t c = character.value_or(0);
        // Folding comes before the range test, because lower-case letters lie above 0x5F and would
        // be refused.
        if (c >= 'a' && c <= 'z') c = c - 'a' + 'A';
        if (!character || c < 0x20 || c > 0x5F) {
            uncoded.push_back(character ? "character '" + text.substr(start, position - start) + "'"
                                        : "byte " + HexByte(static_cast<unsigned char>(text[start])) +
                                              " (no UTF-8 character)");
            // The placeholder keeps codes.size() equal to the number of characters, so the length
            // check below stays right.
            codes.push_back(0);
        } else {
            codes.push_back(static_cast<std::uint8_t>(c));
        }
    }
    // Length is tested first: text that is both too long and uncodable is reported as too long.
    if (codes.size() > characters) {
        throw HartError("text of " + std::to_string(codes.size()) + " characters for a field of " +
                        std::to_string(characters));
    }
    if (!uncoded.empty()) throw HartError(uncoded.front() + " has no packed ASCII code");
    codes.resize(characters, ' ');
    std::vector<std::uint8_t> bytes;
    bytes.reserve(characters / 4 * 3);
    for (std::size_t i = 0; i < characters; i += 4) {
        std::uint32_t group = 0;
        // "ABCD" gives the codes 1, 2, 3 and 4, which join to 0x0420C4 and go out as 04 20 C4.
        for (std::size_t j = 0; j < 4; ++j) group = (group << 6) | (codes[i + j] & 0x3F);
        bytes.push_back(static_cast<std::uint8_t>(group >> 16));
        bytes.push_back(static_cast<std::uint8_t>(group >> 8));
        bytes.push_back(static_cast<std::uint8_t>(group));
    }
    return bytes;
}

std::string UnpackAscii(std::span<const std::uint8_t> bytes) {
    if (bytes.size() % 3 != 0) throw HartError("packed ASCII comes in groups of three bytes");
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::uint32_t group = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6) {
            const std::uint8_t six = (group >> shift) & 0x3F;
            // Dropping the upper bits loses nothing: codes below 0x20 came from 0x40 to 0x5F (1 is
            // 'A'), the others stand for themselves (0x30 is '0').
            text.push_back(static_cast<char>(six < 0x20 ? six + 0x40 : six));
        }
    }
    return text;
}

}  // namespace dd::hart
