#pragma once

#include <cmath>

#include "engine/Shapes.h"

namespace engine {

// The one rule for coordinates that come from files (shapefile and OGR vertices, world files,
// project extents): a value that is not finite or lies beyond ±1e15 map units is refused when
// it is read. A feature holding such a vertex is kept without geometry, and such an extent is
// ignored. 1e15 is far beyond any real map (the Earth is 4e7 m round, 3.6e2 degrees) and keeps
// differences, centres and products of two extents finite in double, and every surface cell
// derived from them within the integers the drawing code casts to. What is drawn relies on
// this rule only loosely: the view transform refuses a non-finite or degenerate extent and
// keeps the previous one, and the drawing code checks its own products before it casts.
inline constexpr double CoordinateLimit = 1e15;

inline bool IsUsableCoordinate(double v) {
    return std::isfinite(v) && std::fabs(v) <= CoordinateLimit;
}

inline bool IsUsablePoint(double x, double y) {
    return IsUsableCoordinate(x) && IsUsableCoordinate(y);
}

// True when every side is usable and the rectangle is not inverted (it may be flat).
inline bool IsUsableExtent(const Rectangle& r) {
    return IsUsableCoordinate(r.Left) && IsUsableCoordinate(r.Right) && IsUsableCoordinate(r.Top) &&
           IsUsableCoordinate(r.Bottom) && !r.IsEmpty();
}

// True when every coordinate of the interleaved x, y list is usable.
inline bool AreUsableCoordinates(const double* xy, std::size_t values) {
    for (std::size_t i = 0; i < values; ++i) {
        if (!IsUsableCoordinate(xy[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace engine
