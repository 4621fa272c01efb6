#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <vector>

namespace engine::detail {

/// A box far outside a surface of `size` pixels, but near enough that the rasteriser works in
/// comfortable numbers: what lies beyond it can be clipped away unseen.
QRectF GuardBox(const QSizeF& size);

/// Clips a closed ring to `box` (Sutherland–Hodgman). The result may run along the box's
/// edges; callers use a box well outside the visible area, so those edges never show. Keeps
/// far-away coordinates out of the rasteriser, which slows down badly on them.
std::vector<QPointF> ClipRing(const std::vector<QPointF>& ring, const QRectF& box);

/// Clips a polyline to `box` (Liang–Barsky per segment); each visible stretch becomes one
/// piece.
std::vector<std::vector<QPointF>> ClipPolyline(const std::vector<QPointF>& line, const QRectF& box);

}  // namespace engine::detail
