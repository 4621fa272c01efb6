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
    // A surface of absurd size can still overflow the widened side; and an extent too small
    // for its place is degenerate: a pixel narrower than a millionth of a millionth of the
    // coordinates leaves neighbouring pixels hardly different in double.
    const double resolvable = 1e-12 * std::max(std::fabs(c.X), std::fabs(c.Y));
    if (!std::isfinite(fitted.Width()) || !std::isfinite(fitted.Height()) ||
        unitsPerPixel_ < resolvable) {
        unitsPerPixel_ = 0.0;
        extent_ = requested;
        return;
    }
    extent_ = fitted;
}

}  // namespace engine
