#pragma once

#include <QPen>
#include <QPointF>

#include <cstddef>

#include "engine/Symbol.h"

class QPainter;

namespace engine {

/// Draws line symbols: solid, dash, dot, dash-dot and dash-dot-dot lines `Size` pixels wide (of
/// a 96-dpi screen, times `scale` on other devices) in `Color`. A `Size` of 0 or less draws the
/// thinnest line the device has. Lines end flat and join round, so a straight line of width w
/// covers exactly w pixels across.
class LinePainter {
public:
    explicit LinePainter(const Symbol& symbol, double scale = 1.0);

    const QPen& Pen() const { return pen_; }
    /// Draws one polyline of `count` device points.
    void Draw(QPainter& painter, const QPointF* points, std::size_t count) const;

private:
    QPen pen_;
};

}  // namespace engine
