#include "engine/MapTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/FiniteCoordinates.h"

namespace engine {

MapTransform::MapTransform(const Rectangle& requested, const QSizeF& pixels) : pixels_(pixels) {
    // A non-finite or inverted extent makes no transform (the map then keeps the extent it
    // has; see FiniteCoordinates.h for where such extents are refused first).
    if (!(pixels.width() > 0.0 && pixels.height() > 0.0) || !IsUsableExtent(requested)) {
        extent_ = requested;
        return;
    }
    const double width = std::max(requested.Width(), 1e-12);
    const double height = std::max(requested.Height(), 1e-12);
    unitsPerPixel_ = std::max(width / pixels.width(), height / pixels.height());
    if (!std::isfinite(unitsPerPixel_) || unitsPerPixel_ <= 0.0) {
        unitsPerPixel_ = 0.0;
        extent_ = requested;
        return;
    }
    const Point c = requested.Center();
    const double halfW = pixels.width() * unitsPerPixel_ / 2.0;
    const double halfH = pixels.height() * unitsPerPixel_ / 2.0;
    const Rectangle fitted(c.X - halfW, c.Y - halfH, c.X + halfW, c.Y + halfH);
    if (!std::isfinite(fitted.Width()) || !std::isfinite(fitted.Height())) {
        // A surface of absurd size can still overflow the widened side.
        unitsPerPixel_ = 0.0;
        extent_ = requested;
        return;
    }
    extent_ = fitted;
}

}  // namespace engine
