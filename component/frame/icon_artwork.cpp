/*
 * Draws two icons by calculation and returns them as complete icon files in memory.
 * LoadIconResource picks a size and a painter, and EncodeIcon asks that painter for the colour of
 * every pixel while it writes the bytes. Painters depend only on position and size, so the same
 * number gives the same bytes each time.
 */
#include "component/frame/icon_artwork.h"

#include <cmath>

#include "component/frame/device_identity.h"

namespace dd {
namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kNavy{16, 42, 92};
constexpr Rgb kSteel{120, 132, 146};
constexpr Rgb kWater{40, 120, 200};
constexpr Rgb kWave{230, 120, 20};

using Painter = Rgb (*)(int x, int y, int size);

// The manufacturer's mark: a navy disc with a white "Q" ring and tail.
Rgb ManufacturerMark(int x, int y, int size) {
    // The centre lies between pixels for even sizes, 15.5 for 32, which keeps the disc symmetric.
    const double c = (size - 1) / 2.0;
    const double dx = x - c, dy = y - c;
    const double r = std::sqrt(dx * dx + dy * dy);
    const double outer = size * 0.47;
    if (r > outer) return kWhite;
    const bool ring = r > size * 0.22 && r < size * 0.32;
    // Row numbers grow downwards, so positive dx and dy mean the lower right; the tail is a narrow
    // band along that diagonal.
    const bool tail = dx > 0 && dy > 0 && std::abs(dx - dy) < size * 0.05 && r < size * 0.42 && r > size * 0.2;
    return ring || tail ? kWhite : kNavy;
}

// The device: a horn antenna above a tank, radar waves going down to the
// liquid surface.
Rgb RadarTransmitter(int x, int y, int size) {
    // Coordinates become fractions of the size, so the shapes scale with it.
    const double u = static_cast<double>(x) / size, v = static_cast<double>(y) / size;
    if (v > 0.62 && u > 0.12 && u < 0.88) return kWater;
    const bool wall = (u > 0.08 && u < 0.12 && v > 0.3) || (u > 0.88 && u < 0.92 && v > 0.3) || (v > 0.94 && u > 0.08 && u < 0.92);
    if (wall) return kSteel;
    const bool housing = u > 0.38 && u < 0.62 && v > 0.04 && v < 0.18;
    // The horn widens downwards: its half-width grows from 0.06 at v 0.18 to nearly 0.156 at v
    // 0.3.
    const bool horn = v >= 0.18 && v < 0.3 && std::abs(u - 0.5) < 0.06 + (v - 0.18) * 0.8;
    if (housing || horn) return kNavy;
    const double dx = u - 0.5, dy = v - 0.3;
    const double r = std::sqrt(dx * dx + dy * dy);
    // Limits the waves to a cone that opens below the horn's mouth; the arcs are centred on that
    // mouth.
    if (dy > 0 && std::abs(dx) < dy * 0.9) {
        for (double ring : {0.1, 0.18, 0.26}) {
            if (std::abs(r - ring) < 0.018) return kWave;
        }
    }
    return kWhite;
}

// Writes the low byte first, as the icon format requires; bits above the sixteenth are dropped.
void PutLe16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutLe32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    PutLe16(out, value & 0xFFFF);
    PutLe16(out, value >> 16);
}

// One image of 24 bits per pixel in the icon file format: header, directory
// entry, bitmap header, bottom-up colour rows and an all-opaque mask.
std::vector<std::uint8_t> EncodeIcon(int size, Painter paint) {
    // Rows are padded to multiples of four bytes. For size 48 a colour row takes 144 bytes and a
    // mask row 8, so the image has 40 + 6912 + 384 = 7336 bytes.
    const std::uint32_t colourRow = (static_cast<std::uint32_t>(size) * 3 + 3) / 4 * 4;
    const std::uint32_t maskRow = (static_cast<std::uint32_t>(size) + 31) / 32 * 4;
    const std::uint32_t imageBytes = 40 + colourRow * size + maskRow * size;

    std::vector<std::uint8_t> out;
    PutLe16(out, 0);
    PutLe16(out, 1);  // icon
    PutLe16(out, 1);  // one image
    // Width and height get one byte each, so a size must stay below 256 to be stored as itself.
    out.push_back(static_cast<std::uint8_t>(size));
    out.push_back(static_cast<std::uint8_t>(size));
    out.push_back(0);  // no palette
    out.push_back(0);
    PutLe16(out, 1);   // planes
    PutLe16(out, 24);  // bits per pixel
    PutLe32(out, imageBytes);
    // The image starts at byte 22, right after the 6-byte header and the single 16-byte directory
    // entry.
    PutLe32(out, 6 + 16);

    PutLe32(out, 40);
    PutLe32(out, static_cast<std::uint32_t>(size));
    PutLe32(out, static_cast<std::uint32_t>(size) * 2);  // colour and mask
    PutLe16(out, 1);
    PutLe16(out, 24);
    PutLe32(out, 0);
    PutLe32(out, colourRow * size + maskRow * size);
    PutLe32(out, 0);
    PutLe32(out, 0);
    PutLe32(out, 0);
    PutLe32(out, 0);

    // Starts with the lowest row because a positive bitmap height means bottom-up storage.
    for (int y = size - 1; y >= 0; --y) {
        std::uint32_t written = 0;
        for (int x = 0; x < size; ++x) {
            const Rgb pixel = paint(x, y, size);
            out.push_back(pixel.b);
            out.push_back(pixel.g);
            out.push_back(pixel.r);
            written += 3;
        }
        for (; written < colourRow; ++written) out.push_back(0);
    }
    out.insert(out.end(), static_cast<std::size_t>(maskRow) * size, 0);
    return out;
}

}  // namespace

// An unknown number gives an empty vector, not an error, so callers must test for it.
std::vector<std::uint8_t> LoadIconResource(int resource) {
    if (resource == kManufacturerIconResource) return EncodeIcon(32, ManufacturerMark);
    if (resource == kDeviceIconResource) return EncodeIcon(48, RadarTransmitter);
    return {};
}

}  // namespace dd
