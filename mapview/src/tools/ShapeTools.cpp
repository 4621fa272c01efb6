/*
 * Selection-shape tools: each turns a press, a drag or a finished vertex sequence into an engine
 * shape. The shape goes to the controller with the tool's code and the modifiers held. While
 * dragging, the circle tool reports its radius and the rectangle tool its width and height in the
 * status bar.
 */
#include "mapview/tools/ShapeTools.h"

#include <cmath>

#include "engine/MapMouseEvent.h"
#include "foundation/Texts.h"
#include "mapview/MapController.h"
#include "mapview/MapTools.h"
#include "mapview/Scale.h"

namespace korvalen {

PointShapeTool::PointShapeTool(MapController& controller, int code) : MapTool(controller, code) {}

void PointShapeTool::Press(const engine::MapMouseEvent& event) {
    // The shape is the map point of the press itself; nothing waits for the release.
    Controller().EmitShape(engine::Shape(event.map), Code(), event.modifiers);
}

CircleShapeTool::CircleShapeTool(MapController& controller)
    : DragTool(controller, ToolSelCirc, Band::Circle) {}

void CircleShapeTool::Dragged(const engine::Point& anchor, const engine::Point& cursor) {
    // The radius is the straight distance from anchor to cursor: from (0, 0) to (3, 4) it is 5.
    const double radius = std::hypot(cursor.X - anchor.X, cursor.Y - anchor.Y);
    Controller().ShowStatus(GetText(1300, MapController::WholeText(RoundHalfEven(radius))),
                            QStringLiteral("rule"));
}

void CircleShapeTool::Finished(const engine::Point& anchor, const engine::Point& cursor,
                               Qt::KeyboardModifiers modifiers) {
    // The radius is computed again from the final points, and the anchor becomes the circle's
    // centre.
    const double radius = std::hypot(cursor.X - anchor.X, cursor.Y - anchor.Y);
    Controller().EmitShape(engine::Shape(engine::Ellipse::Circle(anchor, radius)), Code(),
                           modifiers);
}

RectangleShapeTool::RectangleShapeTool(MapController& controller)
    : DragTool(controller, ToolSelRect, Band::Rectangle) {}

void RectangleShapeTool::Dragged(const engine::Point& anchor, const engine::Point& cursor) {
    // Width and height are truncated, not rounded like the radius: a drag of 12.9 by -7.6 shows 12
    // and 7.
    Controller().ShowStatus(
        GetText(1301, MapController::WholeText(std::trunc(std::fabs(cursor.X - anchor.X))),
                MapController::WholeText(std::trunc(std::fabs(cursor.Y - anchor.Y)))),
        QStringLiteral("rule"));
}

void RectangleShapeTool::Finished(const engine::Point& anchor, const engine::Point& cursor,
                                  Qt::KeyboardModifiers modifiers) {
    Controller().EmitShape(engine::Shape(Span(anchor, cursor)), Code(), modifiers);
}

PolygonShapeTool::PolygonShapeTool(MapController& controller)
    : VertexTool(controller, ToolSelPoly, Band::Polygon) {}

void PolygonShapeTool::Finished(const engine::Shape& shape, Qt::KeyboardModifiers modifiers) {
    // The vertex tool's shape is passed on unchanged, whatever its kind.
    Controller().EmitShape(shape, Code(), modifiers);
}

LineShapeTool::LineShapeTool(MapController& controller)
    : VertexTool(controller, ToolSelLine, Band::Line) {}

void LineShapeTool::Finished(const engine::Shape& shape, Qt::KeyboardModifiers modifiers) {
    Controller().EmitShape(shape, Code(), modifiers);
}

}  // namespace korvalen
