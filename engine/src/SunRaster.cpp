/*
 * Decodes a Sun raster file read wholly into memory. The header words are checked first, then the
 * colour map is copied, and type 2 data is expanded into a buffer. The rows are then turned into
 * palette indexes (1 and 8 bits) or RGB triples (24 and 32 bits).
 */
#include "SunRaster.h"

#include <fstream>
#include <iterator>

namespace engine::detail {

namespace {

constexpr std::uint32_t kMagic = 0x59a66a95;
constexpr std::uint64_t kMaxPixels = 256ull * 1024 * 1024;

// The i-th big-endian 32-bit word; callers read only words 0 to 7, which the 32-byte check
// guarantees.
std::uint32_t Word(const std::vector<std::uint8_t>& d, std::size_t i) {
    return (std::uint32_t{d[4 * i]} << 24) | (std::uint32_t{d[4 * i + 1]} << 16) |
           (std::uint32_t{d[4 * i + 2]} << 8) | std::uint32_t{d[4 * i + 3]};
}

/// Expands the run-length encoding: 0x80 0x00 is a single 0x80; 0x80 n v is n + 1 times v.
bool Unpack(const std::uint8_t* in, std::size_t size, std::size_t wanted,
            std::vector<std::uint8_t>& out) {
    out.clear();
    out.reserve(wanted);
    std::size_t i = 0;
    // Stops once `wanted` bytes exist, so any trailing input is ignored and a run is clipped to
    // what remains. For example, 0x80 0x03 0x41 yields four 0x41 bytes.
    while (i < size && out.size() < wanted) {
        const std::uint8_t b = in[i++];
        if (b != 0x80) {
            out.push_back(b);
            continue;
        }
        // An escape byte at the very end has no count to read, so the data is cut short.
        if (i >= size) {
            return false;
        }
        const std::uint8_t n = in[i++];
        if (n == 0) {
            out.push_back(0x80);
            continue;
        }
        if (i >= size) {
            return false;
        }
        const std::uint8_t v = in[i++];
        out.insert(out.end(), std::min<std::size_t>(n + 1u, wanted - out.size()), v);
    }
    // False when the input ends before `wanted` bytes are produced.
    return out.size() >= wanted;
}

}  // namespace

bool ReadSunRaster(const std::string& path, SunImage& image, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
    // Fewer than 32 bytes cannot hold the eight header words.
    if (file.size() < 32 || Word(file, 0) != kMagic) {
        error = "not a Sun raster file";
        return false;
    }
    const std::uint32_t width = Word(file, 1), height = Word(file, 2), depth = Word(file, 3);
    const std::uint32_t type = Word(file, 5), mapType = Word(file, 6), mapLength = Word(file, 7);
    // Since the file holds at least 32 bytes, the subtraction cannot wrap, and the colour map is
    // guaranteed to lie inside the file.
    if (width == 0 || height == 0 || std::uint64_t{width} * height > kMaxPixels ||
        (depth != 1 && depth != 8 && depth != 24 && depth != 32) || type > 3 || mapType > 2 ||
        mapLength > file.size() - 32) {
        error = "unsupported Sun raster header";
        return false;
    }
    image = SunImage{};
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    // The map is stored as three planes of n bytes (all reds, then greens, then blues). Entries
    // past 256 and a remainder of mapLength not divisible by 3 are ignored, and map type 2 fills
    // no palette.
    if (mapType == 1 && mapLength >= 3) {
        const std::size_t n = mapLength / 3;
        for (std::size_t i = 0; i < n && i < 256; ++i) {
            image.palette.push_back({file[32 + i], file[32 + n + i], file[32 + 2 * n + i]});
        }
    }
    // Row bits are rounded up to whole 16-bit words. Width 10 at 1 bit gives 2 bytes, and width 3
    // at 24 bits gives 10 bytes (9 plus 1 pad).
    const std::size_t rowBytes = ((std::size_t{width} * depth + 15) / 16) * 2;
    const std::size_t wanted = rowBytes * height;
    const std::size_t start = 32 + std::size_t{mapLength};
    std::vector<std::uint8_t> unpacked;
    const std::uint8_t* data = file.data() + start;
    if (type == 2) {
        // A run of 3 bytes gives at most 256: a shorter file cannot hold the image.
        if (wanted / 86 > file.size() - start) {
            error = "Sun raster data cut short";
            return false;
        }
        if (!Unpack(data, file.size() - start, wanted, unpacked)) {
            error = "Sun raster data cut short";
            return false;
        }
        data = unpacked.data();
    } else if (file.size() - start < wanted) {
        error = "Sun raster data cut short";
        return false;
    }
    const std::size_t pixels = std::size_t{width} * height;
    if (depth == 1 || depth == 8) {
        image.pixels.resize(pixels);
        for (std::size_t y = 0; y < height; ++y) {
            const std::uint8_t* row = data + y * rowBytes;
            for (std::size_t x = 0; x < width; ++x) {
                image.pixels[y * width + x] =
                    depth == 8 ? row[x]
                               : static_cast<std::uint8_t>((row[x / 8] >> (7 - x % 8)) & 1);
            }
        }
        // Without a map in the file, 1-bit images get white/black and 8-bit images a grey ramp.
        if (image.palette.empty()) {
            if (depth == 1) {
                image.palette = {{255, 255, 255}, {0, 0, 0}};  // a set bit is black
            } else {
                for (int i = 0; i < 256; ++i) {
                    const auto g = static_cast<std::uint8_t>(i);
                    image.palette.push_back({g, g, g});
                }
            }
        }
        return true;
    }
    // 24 and 32 bits: blue, green, red order (after a pad byte for 32 bits), red first in
    // type 3 files.
    const std::size_t step = depth / 8;
    const std::size_t skip = depth == 32 ? 1 : 0;
    image.rgb.resize(3 * pixels);
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* row = data + y * rowBytes;
        for (std::size_t x = 0; x < width; ++x) {
            // step is 3 or 4 bytes per pixel, and skip steps over the 32-bit pad byte.
            const std::uint8_t* p = row + x * step + skip;
            std::uint8_t* out = &image.rgb[3 * (y * width + x)];
            if (type == 3) {
                out[0] = p[0], out[1] = p[1], out[2] = p[2];
            } else {
                out[0] = p[2], out[1] = p[1], out[2] = p[0];
            }
        }
    }
    return true;
}

}  // namespace engine::detail
