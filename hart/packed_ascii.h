#pragma once

// The packed 6-bit ASCII of the universal commands: four characters in three
// bytes, each character the low six bits of its code (0x20 to 0x5F).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace dd::hart {

// Encodes `characters` characters (a multiple of four): lower case is sent
// as upper case, missing characters as blanks; a character outside the set
// is a HartError.
std::vector<std::uint8_t> PackAscii(const std::string& text, std::size_t characters);
std::string UnpackAscii(std::span<const std::uint8_t> bytes);

}  // namespace dd::hart
