#pragma once

#include "mapview/tools/GestureTools.h"

namespace korvalen {

// The selection and hyperlink tools draw a search shape and hand it on through the controller's
// shapeDrawn signal with their code and the keys held; the search itself belongs to whoever
// listens.

// A point at the press: the point selection tool and the hyperlink tool.
class PointShapeTool : public MapTool {
public:
    PointShapeTool(MapController& controller, int code);
    void Press(const engine::MapMouseEvent& event) override;
};

// A dragged circle about the press; its radius shows in the status bar while dragging.
class CircleShapeTool : public DragTool {
public:
    explicit CircleShapeTool(MapController& controller);

protected:
    void Dragged(const engine::Point& anchor, const engine::Point& cursor) override;
    void Finished(const engine::Point& anchor, const engine::Point& cursor,
                  Qt::KeyboardModifiers modifiers) override;
};

// A dragged rectangle; its width and height show in the status bar while dragging.
class RectangleShapeTool : public DragTool {
public:
    explicit RectangleShapeTool(MapController& controller);

protected:
    void Dragged(const engine::Point& anchor, const engine::Point& cursor) override;
    void Finished(const engine::Point& anchor, const engine::Point& cursor,
                  Qt::KeyboardModifiers modifiers) override;
};

// A polygon drawn by clicks (at least three corners).
class PolygonShapeTool : public VertexTool {
public:
    explicit PolygonShapeTool(MapController& controller);

protected:
    void Finished(const engine::Shape& shape, Qt::KeyboardModifiers modifiers) override;
};

// A line drawn by clicks (at least two vertices).
class LineShapeTool : public VertexTool {
public:
    explicit LineShapeTool(MapController& controller);

protected:
    void Finished(const engine::Shape& shape, Qt::KeyboardModifiers modifiers) override;
};

}  // namespace korvalen
