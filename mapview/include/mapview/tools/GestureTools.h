#pragma once

#include <optional>
#include <vector>

#include "engine/Shapes.h"
#include "mapview/tools/MapTool.h"

namespace korvalen {

// A tool whose gesture is a drag: the press sets the anchor, the moves show a rubber rectangle
// or circle from it, the release ends the gesture with both points. A click without moving ends
// it with the anchor twice.
class DragTool : public MapTool {
public:
    enum class Band { Rectangle, Circle };

    DragTool(MapController& controller, int code, Band band);

    void Press(const engine::MapMouseEvent& event) override;
    void Move(const engine::MapMouseEvent& event) override;
    void Release(const engine::MapMouseEvent& event) override;
    bool Busy() const override { return anchor_.has_value(); }
    void Cancel() override;
    void Paint(QPainter& painter) const override;

protected:
    // The rectangle two corners span.
    static engine::Rectangle Span(const engine::Point& a, const engine::Point& b);
    // Whether a press may start the gesture (the zoom-in tool waits for a known scale).
    virtual bool CanStart() const { return true; }
    // The drag goes on from `anchor` to `cursor`.
    virtual void Dragged(const engine::Point& /*anchor*/, const engine::Point& /*cursor*/) {}
    // The drag ended at `cursor`; `modifiers` were held at the press.
    virtual void Finished(const engine::Point& anchor, const engine::Point& cursor,
                          Qt::KeyboardModifiers modifiers) = 0;

private:
    Band band_;
    std::optional<engine::Point> anchor_;
    engine::Point cursor_;
    Qt::KeyboardModifiers modifiers_;
};

// A tool whose gesture is a chain of clicks: each press adds a vertex, the rubber band runs
// through them to the pointer, and a double click or Enter ends the chain. Fewer vertices than
// `minimum` end it without a shape.
class VertexTool : public MapTool {
public:
    enum class Band { Line, Polygon };

    VertexTool(MapController& controller, int code, Band band);

    void Press(const engine::MapMouseEvent& event) override;
    void Move(const engine::MapMouseEvent& event) override;
    void DoubleClick(const engine::MapMouseEvent& event) override;
    bool Key(int key, Qt::KeyboardModifiers modifiers) override;
    bool Busy() const override { return !vertices_.empty(); }
    void Cancel() override;
    void Paint(QPainter& painter) const override;

protected:
    // The chain ended with its vertices (a polygon's ring is closed); `modifiers` were held at the
    // first press.
    virtual void Finished(const engine::Shape& shape, Qt::KeyboardModifiers modifiers) = 0;

private:
    void Finish();

    Band band_;
    std::vector<engine::Point> vertices_;
    engine::Point cursor_;
    Qt::KeyboardModifiers modifiers_;
};

}  // namespace korvalen
