#pragma once

#include <cstdint>
#include <optional>

#include "lexvel/Picture.h"

namespace lexvel::detail {

// Picture resource `id` stored as `restype`, or std::nullopt when the library
// holds no such picture of that kind. The pictures are drawn by code on each
// call, so the library carries no image files.
std::optional<Picture> LoadPicture(int id, std::int16_t restype);

// The individual pictures (resources 20, 21 and 22).
Picture DrawHandCursor();
Picture DrawEmblemBitmap();
Picture DrawLogoBitmap();

// Draws the round map emblem centred on (cx, cy) with the given radius; shared
// by the 128 × 128 emblem and the product logo.
class Canvas;
void DrawEmblem(Canvas& canvas, double cx, double cy, double radius);

}  // namespace lexvel::detail
