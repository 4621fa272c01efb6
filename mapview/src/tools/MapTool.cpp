/*
 * Provides the base behaviour of a map tool. A tool holds its controller and its code, reaches the
 * map through the controller, and turns its code into a mouse pointer. Mouse handlers and painting
 * do nothing here. Activation sets the pointer, and deactivation or Escape cancels a tool that
 * reports itself busy.
 */
#include "mapview/tools/MapTool.h"

#include <QPainter>

#include "engine/Map.h"
#include "engine/MapMouseEvent.h"
#include "mapview/MapController.h"
#include "mapview/MapTools.h"

namespace korvalen {

MapTool::MapTool(MapController& controller, int code) : controller_(controller), code_(code) {}

MapTool::~MapTool() = default;

int MapTool::Cursor() const {
    return ToolPointer(code_);
}

engine::Map* MapTool::Map() const {
    return controller_.Mapa();
}

void MapTool::Repaint() const {
    if (engine::Map* map = Map()) {
        map->update();
    }
}

void MapTool::Activate() {
    if (engine::Map* map = Map()) {
        map->SetMousePointer(Cursor());
    }
}

void MapTool::Deactivate() {
    if (Busy()) {
        Cancel();
    }
}

void MapTool::Press(const engine::MapMouseEvent&) {}
void MapTool::Move(const engine::MapMouseEvent&) {}
void MapTool::Release(const engine::MapMouseEvent&) {}
void MapTool::DoubleClick(const engine::MapMouseEvent&) {}
void MapTool::Paint(QPainter&) const {}

bool MapTool::Key(int key, Qt::KeyboardModifiers) {
    // Escape is taken only when there was something to cancel; otherwise false reports the key as
    // not handled.
    if (key == Qt::Key_Escape && Busy()) {
        Cancel();
        return true;
    }
    return false;
}

}  // namespace korvalen
