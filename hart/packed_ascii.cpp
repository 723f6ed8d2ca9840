#include "hart/packed_ascii.h"

#include "hart/hart_error.h"

namespace dd::hart {

std::vector<std::uint8_t> PackAscii(const std::string& text, std::size_t characters) {
    if (characters % 4 != 0) throw HartError("packed ASCII needs a multiple of four characters");
    if (text.size() > characters) {
        throw HartError("text of " + std::to_string(text.size()) + " characters for a field of " +
                        std::to_string(characters));
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(characters / 4 * 3);
    for (std::size_t i = 0; i < characters; i += 4) {
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            char c = i + j < text.size() ? text[i + j] : ' ';
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            const auto code = static_cast<unsigned char>(c);
            if (code < 0x20 || code > 0x5F) {
                throw HartError(std::string("character '") + c + "' has no packed ASCII code");
            }
            group = (group << 6) | (code & 0x3F);
        }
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
            text.push_back(static_cast<char>(six < 0x20 ? six + 0x40 : six));
        }
    }
    return text;
}

}  // namespace dd::hart
