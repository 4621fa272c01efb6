/*
 * Builds one QPen from a symbol's colour, size and style when constructed, then uses it to draw
 * polylines.
 */
#include "engine/LinePainter.h"

#include <QPainter>

#include "engine/MapColor.h"
#include "engine/SymbolStyles.h"

namespace engine {

namespace {

Qt::PenStyle PenStyleOf(int style) {
    // The style passes through ValidStyle first; Solid and any value outside the listed cases end
    // as a solid pen.
    switch (static_cast<LineStyle>(ValidStyle(1, style))) {
        case LineStyle::Dash:
            return Qt::DashLine;
        case LineStyle::Dot:
            return Qt::DotLine;
        case LineStyle::DashDot:
            return Qt::DashDotLine;
        case LineStyle::DashDotDot:
            return Qt::DashDotDotLine;
        case LineStyle::Solid:
            break;
    }
    return Qt::SolidLine;
}

}  // namespace

LinePainter::LinePainter(const Symbol& symbol, double scale) {
    // The size is clamped to MaxSymbolSize and then scaled, with a non-positive scale counting as
    // 1: size 3 with scale 0 gives width 3.
    const double width = ClampedSize(symbol.Size, MaxSymbolSize) * (scale > 0.0 ? scale : 1.0);
    pen_ =
        QPen(ToQColor(symbol.Color), width, PenStyleOf(symbol.Style), Qt::FlatCap, Qt::RoundJoin);
}

void LinePainter::Draw(QPainter& painter, const QPointF* points, std::size_t count) const {
    // A polyline needs two points, so zero or one point draws nothing.
    if (count < 2) {
        return;
    }
    painter.setPen(pen_);
    // Clears any brush left on the painter so the polyline is never filled.
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(points, static_cast<int>(count));
}

}  // namespace engine
