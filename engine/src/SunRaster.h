#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::detail {

/// A decoded Sun raster image. `palette` holds the colour map (RGB triplets) of 1- and 8-bit
/// images and `pixels` their indexes; 24- and 32-bit images give `rgb` (3 bytes per pixel).
struct SunImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint8_t> rgb;
    std::vector<std::array<std::uint8_t, 3>> palette;
};

/// Decodes a Sun raster file: a header of eight big-endian 32-bit words (magic 0x59a66a95,
/// width, height, depth, data length, type, colour map type, colour map length), the colour map
/// and the rows, each padded to 16 bits. Depths 1, 8, 24 and 32; types old (0), standard (1),
/// run-length encoded (2: 0x80 escapes a run) and RGB (3). False for anything else, including a
/// file cut short or an image over 256 megapixels.
bool ReadSunRaster(const std::string& path, SunImage& image, std::string& error);

}  // namespace engine::detail
