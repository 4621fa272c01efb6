#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <type_traits>

#include "engine/FillPainter.h"
#include "engine/LayerDrawing.h"
#include "engine/LinePainter.h"
#include "engine/MarkerPainter.h"

namespace engine {

namespace {

QPolygonF DeviceRing(const MapTransform& transform, const Ring& ring) {
    QPolygonF out;
    out.reserve(static_cast<qsizetype>(ring.size()));
    for (const Point& p : ring) {
        out.append(transform.ToDevice(p.X, p.Y));
    }
    return out;
}

void DrawArea(const DrawContext& context, const std::vector<Ring>& rings, const Symbol& symbol) {
    QPainter& painter = *context.Painter;
    if (symbol.SymbolType == static_cast<int>(SymbolKind::Line)) {
        const LinePainter line(symbol, context.SymbolScale);
        for (const Ring& ring : rings) {
            QPolygonF device = DeviceRing(context.Transform, ring);
            if (!device.isEmpty() && device.front() != device.back()) {
                device.append(device.front());
            }
            line.Draw(painter, device.constData(), static_cast<std::size_t>(device.size()));
        }
        return;
    }
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (const Ring& ring : rings) {
        path.addPolygon(DeviceRing(context.Transform, ring));
        path.closeSubpath();
    }
    FillPainter(symbol, context.SymbolScale).Draw(painter, path);
}

}  // namespace

void DrawShapeWith(const DrawContext& context, const Shape& shape, const Symbol& symbol) {
    if (context.Painter == nullptr || !context.Transform.IsValid()) {
        return;
    }
    QPainter& painter = *context.Painter;
    const MapTransform& t = context.Transform;
    std::visit(
        [&](const auto& s) {
            using T = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<T, Point>) {
                MarkerPainter(symbol, context.SymbolScale).Draw(painter, t.ToDevice(s.X, s.Y));
            } else if constexpr (std::is_same_v<T, Points>) {
                const MarkerPainter marker(symbol, context.SymbolScale);
                for (const Point& p : s.Items) {
                    marker.Draw(painter, t.ToDevice(p.X, p.Y));
                }
            } else if constexpr (std::is_same_v<T, Line>) {
                const LinePainter line(symbol, context.SymbolScale);
                for (const Ring& part : s.Parts) {
                    const QPolygonF device = DeviceRing(t, part);
                    line.Draw(painter, device.constData(), static_cast<std::size_t>(device.size()));
                }
            } else if constexpr (std::is_same_v<T, Polygon>) {
                DrawArea(context, s.Parts, symbol);
            } else if constexpr (std::is_same_v<T, Rectangle>) {
                const Ring ring = {{s.Left, s.Bottom},
                                   {s.Right, s.Bottom},
                                   {s.Right, s.Top},
                                   {s.Left, s.Top},
                                   {s.Left, s.Bottom}};
                DrawArea(context, {ring}, symbol);
            } else if constexpr (std::is_same_v<T, Ellipse>) {
                DrawArea(context, {s.Outline(144)}, symbol);
            }
        },
        shape);
}

}  // namespace engine
