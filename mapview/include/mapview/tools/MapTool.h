#pragma once

#include <Qt>

#include <memory>

class QPainter;

namespace engine {
class Map;
struct MapMouseEvent;
}  // namespace engine

namespace korvalen {

class MapController;

// One tool of the main map: what a left-button gesture on the map does while the tool is
// current. The controller hands it the map's mouse events (already in map coordinates), keys the
// map did not use, and asks it to paint its rubber band over the map's picture. A gesture keeps
// its state in the tool between events; nothing waits inside a handler, so the map may go away
// or the tool be changed at any moment between two events.
//
// The right button never reaches a tool: it abandons a gesture under way or opens the map menu.
class MapTool {
public:
    MapTool(MapController& controller, int code);
    virtual ~MapTool();
    MapTool(const MapTool&) = delete;
    MapTool& operator=(const MapTool&) = delete;

    // The tool code (MapTools.h).
    int Code() const { return code_; }
    // The map pointer shown while the tool is current (engine pointer numbers).
    virtual int Cursor() const;

    // The tool becomes current: its pointer is shown.
    virtual void Activate();
    // The tool stops being current: a gesture under way is dropped.
    virtual void Deactivate();

    virtual void Press(const engine::MapMouseEvent& event);
    virtual void Move(const engine::MapMouseEvent& event);
    virtual void Release(const engine::MapMouseEvent& event);
    virtual void DoubleClick(const engine::MapMouseEvent& event);
    // A key pressed on the map; true when the tool used it. Esc abandons a gesture under way.
    virtual bool Key(int key, Qt::KeyboardModifiers modifiers);

    // True while a gesture is under way.
    virtual bool Busy() const { return false; }
    // Drops the gesture under way; nothing changes on the map.
    virtual void Cancel() {}
    // Paints the rubber band of the gesture under way onto the map widget (pixels).
    virtual void Paint(QPainter& painter) const;

protected:
    MapController& Controller() const { return controller_; }
    // The main map; nullptr once it is gone.
    engine::Map* Map() const;
    // Asks the map to show the rubber band again.
    void Repaint() const;

private:
    MapController& controller_;
    int code_;
};

// The tool of a tool code: centre, zoom in, zoom out, pan, the two measures, the five selection
// shapes and the hyperlink point. A code of no tool gives a tool that does nothing.
std::unique_ptr<MapTool> MakeMapTool(MapController& controller, int code);

}  // namespace korvalen
