#pragma once

// Walking UTF-8 text character by character. The description's texts and
// every text the hosts hold are UTF-8; what a device or a user hands over
// need not be, so each step says whether the bytes form a character.

#include <cstddef>
#include <optional>
#include <string_view>

namespace dd {

// The character at `position`, advancing `position` past it; nothing (and
// `position` past the one stray byte) where the bytes are no well-formed
// UTF-8: an overlong form, a surrogate, above U+10FFFF or cut short.
inline std::optional<char32_t> NextCharacter(std::string_view text, std::size_t& position) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(position);
    if (lead < 0x80) {
        ++position;
        return lead;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    char32_t character = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        character = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        character = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        character = lead & 0x07;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
    }
    const bool formed =
        length != 0 && position + length <= text.size() && byte(position + 1) >= low && byte(position + 1) <= high;
    if (!formed) {
        ++position;
        return std::nullopt;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (k > 1 && (byte(position + k) < 0x80 || byte(position + k) > 0xBF)) {
            ++position;
            return std::nullopt;
        }
        character = (character << 6) | (byte(position + k) & 0x3F);
    }
    position += length;
    return character;
}

inline bool IsUtf8(std::string_view text) {
    for (std::size_t position = 0; position < text.size();) {
        if (!NextCharacter(text, position)) return false;
    }
    return true;
}

}  // namespace dd
