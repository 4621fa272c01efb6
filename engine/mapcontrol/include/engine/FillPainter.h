#pragma once

#include <QBrush>
#include <QPen>
#include <QPointF>

#include <cstddef>

#include "engine/Symbol.h"

class QPainter;
class QPainterPath;
class QPolygonF;

namespace engine {

/// Draws fill symbols: the eleven fill styles (solid, transparent, horizontal, vertical, upward
/// and downward diagonal hatching, cross and diagonal cross hatching, light, medium and dark grey
/// stipple), the hatching and stipple in `Color` over a clear background, and an outline `Size`
/// pixels wide in `OutlineColor` when `Outline` is set and `Size` is above 0. Rings nest by the
/// even-odd rule, so holes stay open whatever their orientation.
class FillPainter {
public:
    explicit FillPainter(const Symbol& symbol, double scale = 1.0);

    const QBrush& Brush() const { return brush_; }
    const QPen& Pen() const { return pen_; }
    void Draw(QPainter& painter, const QPainterPath& path) const;
    void Draw(QPainter& painter, const QPolygonF& ring) const;
    void Draw(QPainter& painter, const QPointF* ring, std::size_t count) const;

private:
    QBrush brush_;
    QPen pen_;
};

}  // namespace engine
