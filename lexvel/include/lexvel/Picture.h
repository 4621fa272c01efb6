#pragma once

#include <cstdint>
#include <vector>

namespace lexvel {

// The kind a picture resource is stored as; the numbers are the `restype`
// values accepted by clsRecursos::PictureGet.
enum class PictureKind : std::int16_t { Bitmap = 0, Icon = 1, Cursor = 2 };

// A picture handed out by the language library, free of any toolkit: `rgba`
// holds width × height pixels, row by row from the top, four bytes each (red,
// green, blue, alpha, not premultiplied). Bitmaps are fully opaque. For
// cursors (hotX, hotY) is the pixel that points; for other kinds it is (0, 0).
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    int hotX = 0;
    int hotY = 0;
    PictureKind kind = PictureKind::Bitmap;
};

}  // namespace lexvel
