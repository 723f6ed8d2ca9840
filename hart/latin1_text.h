#pragma once

// HART's text fields carry ISO Latin-1, one byte per character; the hosts
// hold UTF-8. The codec converts between the two at the wire.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dd::hart {

std::string Utf8FromLatin1(std::span<const std::uint8_t> bytes);

// The field's bytes for `text`. A character beyond Latin-1 raises
// HartError naming it. Text that is no UTF-8 at all is taken as the bytes
// they are: what a device or a file once handed over goes back unchanged.
std::vector<std::uint8_t> Latin1FromUtf8(std::string_view text);

}  // namespace dd::hart
