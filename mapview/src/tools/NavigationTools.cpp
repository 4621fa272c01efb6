/*
 * Navigation tools: centring on a press, zooming in by a dragged rectangle or a click, zooming out
 * by a press, and panning by dragging. The pan tool keeps its anchor from press to release. While
 * the drag lasts only the picture is offset by pixels, and the extent changes once, on release.
 */
#include "mapview/tools/NavigationTools.h"

#include "engine/Map.h"
#include "engine/MapMouseEvent.h"
#include "mapview/MapController.h"
#include "mapview/MapTools.h"

namespace korvalen {

namespace {
// A zoom-in drag narrower than this (map units) counts as a click.
constexpr double kSmallestZoomRectangle = 10.0;
}  // namespace

CentreTool::CentreTool(MapController& controller, int code) : MapTool(controller, code) {}

void CentreTool::Press(const engine::MapMouseEvent& event) {
    if (engine::Map* map = Map()) {
        map->CenterAt(event.map.X, event.map.Y);
    }
}

ZoomInTool::ZoomInTool(MapController& controller)
    : DragTool(controller, ToolZoomIn, Band::Rectangle) {}

bool ZoomInTool::CanStart() const {
    return Controller().CurrentScale() >= 1.0;
}

void ZoomInTool::Finished(const engine::Point& anchor, const engine::Point& cursor,
                          Qt::KeyboardModifiers) {
    const engine::Rectangle rectangle = Span(anchor, cursor);
    // Only the width is tested, so a tall drag 5 units wide still counts as a click and zooms by
    // 0.5 about the anchor instead of fitting the rectangle.
    if (rectangle.Width() >= kSmallestZoomRectangle) {
        Controller().ApplyExtent(rectangle);
    } else {
        Controller().ZoomAndCentre(0.5, anchor);
    }
}

ZoomOutTool::ZoomOutTool(MapController& controller) : MapTool(controller, ToolZoomOut) {}

void ZoomOutTool::Press(const engine::MapMouseEvent& event) {
    Controller().ZoomAndCentre(2.0, event.map);
}

PanTool::PanTool(MapController& controller) : MapTool(controller, ToolPan) {}

void PanTool::Press(const engine::MapMouseEvent& event) {
    engine::Map* map = Map();
    // A second press while a drag is held is ignored, so the first anchor stays until release or
    // cancel.
    if (map == nullptr || anchor_) {
        return;
    }
    anchor_ = event.map;
    anchorPixel_ = event.pixel;
    map->SetMousePointer(static_cast<int>(engine::MousePointerRole::Panning));
}

void PanTool::Move(const engine::MapMouseEvent& event) {
    if (engine::Map* map = Map(); map != nullptr && anchor_) {
        map->SetPictureOffset(event.pixel - anchorPixel_);  // the picture follows the hand
    }
}

void PanTool::Release(const engine::MapMouseEvent& event) {
    engine::Map* map = Map();
    if (map == nullptr || !anchor_) {
        return;
    }
    // Both points were read in the same view, so their difference is the hand's move.
    const double dx = anchor_->X - event.map.X;
    const double dy = anchor_->Y - event.map.Y;
    EndDrag();
    // Example: press at (100, 50) and release at (90, 50) give dx = 10 and dy = 0, so the extent
    // is offset by +10 in X. A release where the press was leaves the extent alone.
    if (dx != 0.0 || dy != 0.0) {
        engine::Rectangle e = map->Extent();
        e.Offset(dx, dy);
        map->SetExtent(e);
    }
}

// Cancelling drops the anchor and clears the picture offset without moving the extent.
void PanTool::Cancel() {
    EndDrag();
}

void PanTool::EndDrag() {
    anchor_.reset();
    if (engine::Map* map = Map()) {
        map->SetPictureOffset(QPointF());
        map->SetMousePointer(Cursor());
    }
}

}  // namespace korvalen
