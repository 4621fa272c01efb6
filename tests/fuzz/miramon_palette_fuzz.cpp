// MiraMon palette files, as the grid colouring and new 8-bit bitmaps load them.
#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "MiraMonPalette.h"
#include "tervex/clsBitmap.h"

using namespace korvalen::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = WriteWorkFile("colours.pal", AsText(data, size));
    tervex::detail::Palette palette{};
    tervex::detail::loadMiraMonPalette(path, palette);

    // The same file through a new palette bitmap, the way the library uses it.
    RemoveWorkFile("palette.bmp");
    tervex::clsBitmap picture;
    picture.TipusBMP(tervex::BMP_256);
    picture.Width(3);
    picture.Height(2);
    picture.PaletaMiramon(path);
    if (picture.Inicialitza(WorkFolder() + "/palette.bmp")) {
        picture.Omplir();
        std::int16_t red = 0, green = 0, blue = 0;
        picture.LlegirRGB(red, green, blue, 0.0, 0.0);
        picture.Tancar();
    }
    return 0;
}
