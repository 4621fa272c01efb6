/*
 * Draws one shape of any variant kind with one symbol, converting map coordinates to device pixels
 * through the context's transform. Points and multipoints go to a marker painter. Lines go to a
 * line painter piece by piece after clipping to the guard box. Polygons, rectangles and ellipses
 * become rings that DrawArea handles. Areas with a line symbol are drawn as closed outlines; all
 * other areas are filled as one even-odd path, so inner rings cut holes.
 */
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <type_traits>
#include <vector>

#include "Clipping.h"

#include "engine/FillPainter.h"
#include "engine/LayerDrawing.h"
#include "engine/LinePainter.h"
#include "engine/MarkerPainter.h"

namespace engine {

namespace {

// Points whose device position is not finite are dropped before clipping, so the ring simply skips
// them.
std::vector<QPointF> DevicePoints(const MapTransform& transform, const Ring& ring) {
    std::vector<QPointF> out;
    out.reserve(ring.size());
    for (const Point& p : ring) {
        const QPointF d = transform.ToDevice(p.X, p.Y);
        if (std::isfinite(d.x()) && std::isfinite(d.y())) {
            out.push_back(d);
        }
    }
    return out;
}

// The device ring, cut down to the guard box around the surface.
QPolygonF DeviceRing(const MapTransform& transform, const Ring& ring) {
    const std::vector<QPointF> clipped =
        detail::ClipRing(DevicePoints(transform, ring), detail::GuardBox(transform.Pixels()));
    return QPolygonF(QList<QPointF>(clipped.begin(), clipped.end()));
}

void DrawPolyline(const DrawContext& context, const LinePainter& line, const Ring& part) {
    // Clipping may split one part into several pieces, and each piece is drawn as its own
    // polyline.
    for (const auto& piece : detail::ClipPolyline(DevicePoints(context.Transform, part),
                                                  detail::GuardBox(context.Transform.Pixels()))) {
        line.Draw(*context.Painter, piece.data(), piece.size());
    }
}

void DrawArea(const DrawContext& context, const std::vector<Ring>& rings, const Symbol& symbol) {
    QPainter& painter = *context.Painter;
    if (symbol.SymbolType == static_cast<int>(SymbolKind::Line)) {
        const LinePainter line(symbol, context.SymbolScale);
        for (const Ring& ring : rings) {
            Ring closed = ring;
            // The first point is repeated when the ring is open, so the outline closes; an empty
            // ring stays empty.
            if (!closed.empty() && !(closed.front() == closed.back())) {
                closed.push_back(closed.front());
            }
            DrawPolyline(context, line, closed);
        }
        return;
    }
    QPainterPath path;
    // Odd-even fill leaves unfilled any point that lies inside two rings, such as a hole inside
    // its shell.
    path.setFillRule(Qt::OddEvenFill);
    for (const Ring& ring : rings) {
        path.addPolygon(DeviceRing(context.Transform, ring));
        path.closeSubpath();
    }
    FillPainter(symbol, context.SymbolScale).Draw(painter, path);
}

}  // namespace

void DrawShapeWith(const DrawContext& context, const Shape& shape, const Symbol& symbol) {
    // Nothing is drawn without a painter or with an invalid transform.
    if (context.Painter == nullptr || !context.Transform.IsValid()) {
        return;
    }
    QPainter& painter = *context.Painter;
    const MapTransform& t = context.Transform;
    std::visit(
        [&](const auto& s) {
            using T = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<T, Point>) {
                // Single markers are not clipped; the device point goes straight to the painter.
                MarkerPainter(symbol, context.SymbolScale).Draw(painter, t.ToDevice(s.X, s.Y));
            } else if constexpr (std::is_same_v<T, Points>) {
                const MarkerPainter marker(symbol, context.SymbolScale);
                for (const Point& p : s.Items) {
                    marker.Draw(painter, t.ToDevice(p.X, p.Y));
                }
            } else if constexpr (std::is_same_v<T, Line>) {
                const LinePainter line(symbol, context.SymbolScale);
                for (const Ring& part : s.Parts) {
                    DrawPolyline(context, line, part);
                }
            } else if constexpr (std::is_same_v<T, Polygon>) {
                DrawArea(context, s.Parts, symbol);
            } else if constexpr (std::is_same_v<T, Rectangle>) {
                // The rectangle becomes a closed five-point ring with its first corner repeated,
                // running from bottom-left counter-clockwise in map axes.
                const Ring ring = {{s.Left, s.Bottom},
                                   {s.Right, s.Bottom},
                                   {s.Right, s.Top},
                                   {s.Left, s.Top},
                                   {s.Left, s.Bottom}};
                DrawArea(context, {ring}, symbol);
            } else if constexpr (std::is_same_v<T, Ellipse>) {
                // The ellipse is approximated by the ring that Outline(144) returns and then drawn
                // as an area.
                DrawArea(context, {s.Outline(144)}, symbol);
            }
        },
        shape);
}

}  // namespace engine
