#pragma once

#include <optional>

#include <QPointF>

#include "engine/Shapes.h"
#include "mapview/tools/GestureTools.h"

namespace korvalen {

// Centres the map on the pressed point; the scale stays.
class CentreTool : public MapTool {
public:
    CentreTool(MapController& controller, int code);
    void Press(const engine::MapMouseEvent& event) override;
};

// Zooms to a dragged rectangle, or zooms in twice about the click when the rectangle is less
// than 10 map units wide. Does nothing while no scale is known (no layer shown).
class ZoomInTool : public DragTool {
public:
    explicit ZoomInTool(MapController& controller);

protected:
    bool CanStart() const override;
    void Finished(const engine::Point& anchor, const engine::Point& cursor,
                  Qt::KeyboardModifiers modifiers) override;
};

// Zooms out twice about the pressed point.
class ZoomOutTool : public MapTool {
public:
    explicit ZoomOutTool(MapController& controller);
    void Press(const engine::MapMouseEvent& event) override;
};

// Drags the map: the picture follows the hand and the extent moves on release. The pointer
// shows a closed hand while dragging.
class PanTool : public MapTool {
public:
    explicit PanTool(MapController& controller);

    void Press(const engine::MapMouseEvent& event) override;
    void Move(const engine::MapMouseEvent& event) override;
    void Release(const engine::MapMouseEvent& event) override;
    bool Busy() const override { return anchor_.has_value(); }
    void Cancel() override;

private:
    void EndDrag();

    std::optional<engine::Point> anchor_;
    QPointF anchorPixel_;
};

}  // namespace korvalen
