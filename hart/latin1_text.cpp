/*
 * Turns Latin-1 field bytes into UTF-8 and back; on the way out, valid UTF-8 is walked character
 * by character and refused at the first one above 0xFF.
 */
#include "hart/latin1_text.h"

#include "base/utf8.h"
#include "hart/hart_error.h"

namespace dd::hart {

std::string Utf8FromLatin1(std::span<const std::uint8_t> bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (const std::uint8_t byte : bytes) {
        if (byte < 0x80) {
            text += static_cast<char>(byte);
        } else {
            // Two bytes are enough up to 0xFF: 0xE9 (é) becomes 0xC3 0xA9.
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

std::vector<std::uint8_t> Latin1FromUtf8(std::string_view text) {
    if (!IsUtf8(text)) return {text.begin(), text.end()};
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size());
    for (std::size_t position = 0; position < text.size();) {
        const std::size_t start = position;
        // The IsUtf8 check above is what lets the result be dereferenced unchecked; the call also
        // moves position on, which ends the loop.
        const char32_t character = *NextCharacter(text, position);
        if (character > 0xFF) {
            throw HartError("'" + std::string(text.substr(start, position - start)) +
                            "' has no place in a HART text field (ISO Latin-1)");
        }
        bytes.push_back(static_cast<std::uint8_t>(character));
    }
    return bytes;
}

}  // namespace dd::hart
