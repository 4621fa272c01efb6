/*
 * Sends picture requests to the drawing functions: id 20 answers only as a cursor, ids 21 and 22
 * only as bitmaps, and anything else gives std::nullopt.
 */
#include "Pictures.h"

namespace lexvel::detail {

namespace {

constexpr int kHandCursorId = 20;
constexpr int kEmblemId = 21;
constexpr int kLogoId = 22;

}  // namespace

std::optional<Picture> LoadPicture(int id, std::int16_t restype) {
    const auto kind = static_cast<PictureKind>(restype);
    if (id == kHandCursorId && kind == PictureKind::Cursor) {
        return DrawHandCursor();
    }
    if (id == kEmblemId && kind == PictureKind::Bitmap) {
        return DrawEmblemBitmap();
    }
    if (id == kLogoId && kind == PictureKind::Bitmap) {
        return DrawLogoBitmap();
    }
    return std::nullopt;
}

}  // namespace lexvel::detail
