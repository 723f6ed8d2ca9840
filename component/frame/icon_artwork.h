#pragma once

#include <cstdint>
#include <vector>

namespace dd {

// The library's icons as icon files (one 24-bit image each): resource 100,
// the manufacturer's mark at 32 by 32 pixels, and resource 101, the radar
// transmitter at 48 by 48 pixels. Empty for any other resource number.
std::vector<std::uint8_t> LoadIconResource(int resource);

}  // namespace dd
