/*
 * Builds the pointing-hand cursor by copying a character drawing into the top-left corner of a
 * transparent 32 × 32 RGBA picture. The hot spot is fixed at the fingertip, and the picture is
 * rebuilt on every call.
 */
#include <array>
#include <cstddef>
#include <string_view>

#include "Pictures.h"

namespace lexvel::detail {

namespace {

// The pointing hand, one character per pixel: 'X' black outline, 'o' white
// fill, '.' transparent. The tip of the index finger is the hot spot.
constexpr std::array<std::string_view, 21> kHandArt{
    "......XX..........",  //
    ".....XooX.........",  //
    ".....XooX.........",  //
    ".....XooX.........",  //
    ".....XooX.........",  //
    ".....XooXXX.......",  //
    ".....XooXooXXX....",  //
    ".....XooXooXooXX..",  //
    ".XX..XooXooXooXoX.",  //
    ".XoX.XooooooooXooX",  //
    ".XooXXoooooooooooX",  //
    "..XooXoooooooooooX",  //
    "...XoXoooooooooooX",  //
    "...XooooooooooooX.",  //
    "....XoooooooooooX.",  //
    "....XoooooooooooX.",  //
    ".....XooooooooooX.",  //
    ".....XoooooooooX..",  //
    "......XooooooooX..",  //
    "......XooooooooX..",  //
    "......XXXXXXXXXX..",  //
};

constexpr int kCursorSize = 32;
// Column 6 of row 0 is the left of the two outline pixels at the fingertip.
constexpr int kHotX = 6;
constexpr int kHotY = 0;

}  // namespace

Picture DrawHandCursor() {
    Picture picture;
    picture.width = kCursorSize;
    picture.height = kCursorSize;
    picture.kind = PictureKind::Cursor;
    picture.hotX = kHotX;
    picture.hotY = kHotY;
    // Starting from all zeros keeps '.' pixels and the area outside the 18 × 21 drawing
    // transparent.
    picture.rgba.assign(static_cast<std::size_t>(kCursorSize) * kCursorSize * 4, 0);
    for (std::size_t y = 0; y < kHandArt.size(); ++y) {
        for (std::size_t x = 0; x < kHandArt[y].size(); ++x) {
            const char c = kHandArt[y][x];
            if (c == '.') {
                continue;
            }
            // Pixel (x, y) starts at byte (y × 32 + x) × 4, so the hot spot (6, 0) starts at byte
            // 24.
            std::uint8_t* p = &picture.rgba[(y * kCursorSize + x) * 4];
            // 'X' becomes opaque black and 'o' opaque white.
            const std::uint8_t level = c == 'o' ? 255 : 0;
            p[0] = level;
            p[1] = level;
            p[2] = level;
            p[3] = 255;
        }
    }
    return picture;
}

}  // namespace lexvel::detail
