// Bitmaps with their world file, as image layers with a palette bitmap and
// the tervex tool read them. The input is the .bmp, then the .bpw.
#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "GridWalk.h"
#include "tervex/clsBitmap.h"

using namespace korvalen::fuzz;

namespace {

// Above this many pixels a picture is only sampled.
constexpr std::int64_t kWholePicture = 64 * 64;

// Reads pixels in order with LlegirRGB, then jumps to the last pixel.
void WalkPixels(tervex::clsBitmap& picture) {
    const std::int64_t pixels = std::int64_t{picture.Width()} * picture.Height();
    // At most 4096 pixels the whole picture is read; above that only the first 256, so 100×100 =
    // 10000 pixels gives 256 reads.
    const std::int64_t walk = pixels <= kWholePicture ? pixels : 256;
    std::int16_t red = 0, green = 0, blue = 0, index = 0;
    for (std::int64_t i = 0; i < walk; ++i) {
        if (!picture.LlegirRGB(red, green, blue)) {
            break;
        }
        // After each full row of reads the next line is started; the Width() > 0 test avoids a
        // modulo by zero.
        if (picture.Width() > 0 && (i + 1) % picture.Width() == 0) {
            picture.NovaLinia(false);
        }
    }
    std::int32_t x = picture.Width() - 1;
    std::int32_t y = picture.Height() - 1;
    // The palette index is read only from 256-colour bitmaps.
    if (picture.Posicio(x, y) && picture.TipusBMP() == tervex::BMP_256) {
        picture.Llegir(index);
    }
}

// Reads at three map positions taken from the world file, both by coordinates and through Posicio.
void ReadByMapCoordinates(tervex::clsBitmap& picture) {
    const tervex::clsWorldFile* world = picture.WorldFile();
    // A bitmap without a world file is not read by map coordinates.
    if (world == nullptr) {
        return;
    }
    // The far edge is the origin plus one pixel step per column, and likewise for rows below.
    const double far = world->x() + world->dx() * picture.Width();
    const double points[][2] = {{world->x(), world->y()},
                                {world->CornerX(), world->CornerY()},
                                {far, world->y() + world->dy() * picture.Height()}};
    std::int16_t red = 0, green = 0, blue = 0;
    for (const auto& point : points) {
        picture.LlegirRGB(red, green, blue, point[0], point[1], true);
        std::int32_t x = WholeCoordinate(point[0]);
        std::int32_t y = WholeCoordinate(point[1]);
        picture.Posicio(x, y, true);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The input is cut in two: the bitmap bytes, then the world file text.
    const auto parts = SplitInput(AsText(data, size), 2);
    const std::string path = WriteWorkFile("picture.bmp", parts[0]);
    // An empty second part removes the world file left by an earlier input, so the bitmap is
    // opened without one.
    if (parts[1].empty()) {
        RemoveWorkFile("picture.bpw");
    } else {
        WriteWorkFile("picture.bpw", parts[1]);
    }
    tervex::clsBitmap picture;
    if (picture.Inicialitza(path)) {
        WalkPixels(picture);
        ReadByMapCoordinates(picture);
        picture.Tancar();
    }
    return 0;
}
