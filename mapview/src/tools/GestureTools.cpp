/*
 * Two MapTool kinds that build shapes from mouse input and draw a rubber band while working.
 * DragTool takes an anchor on press when CanStart allows and no drag is running, follows the
 * cursor on each move and on release passes anchor, release point and the modifiers held at the
 * press to Finished. VertexTool adds a vertex on each press and on a double-click or Enter emits a
 * closed polygon of at least 3 vertices or a line of at least 2. Both keep points in map
 * coordinates and convert them to pixels only when painting; Cancel clears the gesture and
 * repaints to erase the band.
 */
#include "mapview/tools/GestureTools.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

#include "engine/Map.h"
#include "engine/MapMouseEvent.h"
#include "engine/RubberBand.h"

namespace korvalen {

// ---- DragTool -----------------------------------------------------------------------------

DragTool::DragTool(MapController& controller, int code, Band band)
    : MapTool(controller, code), band_(band) {}

// Gives the same normalised rectangle whichever way the drag went.
engine::Rectangle DragTool::Span(const engine::Point& a, const engine::Point& b) {
    return engine::Rectangle(std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X),
                             std::max(a.Y, b.Y));
}

void DragTool::Press(const engine::MapMouseEvent& event) {
    // A second press while a drag is running is ignored, so the first anchor and its modifiers
    // stay.
    if (anchor_ || !CanStart()) {
        return;
    }
    anchor_ = event.map;
    cursor_ = event.map;
    modifiers_ = event.modifiers;
}

void DragTool::Move(const engine::MapMouseEvent& event) {
    if (!anchor_) {
        return;
    }
    cursor_ = event.map;
    Dragged(*anchor_, cursor_);
    Repaint();
}

void DragTool::Release(const engine::MapMouseEvent& event) {
    if (!anchor_) {
        return;
    }
    const engine::Point anchor = *anchor_;
    // The drag state is cleared and the band's repaint requested before Finished runs, so whatever
    // Finished does finds no gesture in progress.
    anchor_.reset();
    Repaint();
    Finished(anchor, event.map, modifiers_);
}

void DragTool::Cancel() {
    anchor_.reset();
    Repaint();
}

void DragTool::Paint(QPainter& painter) const {
    const engine::Map* map = Map();
    if (!anchor_ || map == nullptr) {
        return;
    }
    const QPointF a = map->MapToPixel(*anchor_);
    const QPointF c = map->MapToPixel(cursor_);
    if (band_ == Band::Rectangle) {
        engine::StrokeRubberBand(painter, [&] { painter.drawRect(QRectF(a, c).normalized()); });
    } else {
        // The circle is centred on the anchor, with the pixel distance to the cursor as radius.
        const double r = std::hypot(c.x() - a.x(), c.y() - a.y());
        engine::StrokeRubberBand(painter, [&] { painter.drawEllipse(a, r, r); });
    }
}

// ---- VertexTool ---------------------------------------------------------------------------

VertexTool::VertexTool(MapController& controller, int code, Band band)
    : MapTool(controller, code), band_(band) {}

void VertexTool::Press(const engine::MapMouseEvent& event) {
    if (vertices_.empty()) {
        // The modifiers of the first vertex apply to the whole shape.
        modifiers_ = event.modifiers;
    }
    // A press on the same point as the last vertex adds nothing, so clicking twice on one spot
    // gives one vertex.
    if (vertices_.empty() || !(vertices_.back() == event.map)) {
        vertices_.push_back(event.map);
    }
    cursor_ = event.map;
    Repaint();
}

void VertexTool::Move(const engine::MapMouseEvent& event) {
    if (vertices_.empty()) {
        return;
    }
    cursor_ = event.map;
    Repaint();
}

void VertexTool::DoubleClick(const engine::MapMouseEvent&) {
    Finish();
}

bool VertexTool::Key(int key, Qt::KeyboardModifiers modifiers) {
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && Busy()) {
        Finish();
        return true;
    }
    return MapTool::Key(key, modifiers);
}

void VertexTool::Cancel() {
    vertices_.clear();
    Repaint();
}

void VertexTool::Finish() {
    std::vector<engine::Point> vertices;
    // The swap empties vertices_ before Finished is called, leaving the tool ready for a new shape
    // even when too few vertices were given.
    vertices.swap(vertices_);
    Repaint();
    const std::size_t minimum = band_ == Band::Polygon ? 3 : 2;
    if (vertices.size() < minimum) {
        return;  // too few vertices: abandoned
    }
    if (band_ == Band::Polygon) {
        // The ring is closed by repeating the first vertex: three clicks give a polygon of four
        // points.
        vertices.push_back(vertices.front());
        engine::Polygon polygon;
        polygon.Parts.push_back(std::move(vertices));
        Finished(engine::Shape(std::move(polygon)), modifiers_);
    } else {
        engine::Line line;
        line.Parts.push_back(std::move(vertices));
        Finished(engine::Shape(std::move(line)), modifiers_);
    }
}

void VertexTool::Paint(QPainter& painter) const {
    const engine::Map* map = Map();
    if (vertices_.empty() || map == nullptr) {
        return;
    }
    QPolygonF band;
    for (const engine::Point& v : vertices_) {
        band.append(map->MapToPixel(v));
    }
    band.append(map->MapToPixel(cursor_));
    // The band is closed only with more than two pixel points, e.g. two vertices plus the cursor
    // preview a triangle.
    if (band_ == Band::Polygon && band.size() > 2) {
        band.append(band.front());
    }
    engine::StrokeRubberBand(painter, [&] { painter.drawPolyline(band); });
}

}  // namespace korvalen
