#pragma once

#include <QString>

#include <optional>

namespace korvalen {

// Codes of the map tools (SessionState::CurrentTool). Code 11 belongs to no
// tool. 6 to 10 are the selection tools, which share the drop-down button
// "select" of the map-tools toolbar.
enum ToolCode : int {
    ToolArrow = 0,
    ToolZoomIn = 1,
    ToolZoomOut = 2,
    ToolPan = 3,
    ToolRule = 4,
    ToolArea = 5,
    ToolSelPunt = 6,
    ToolSelCirc = 7,
    ToolSelRect = 8,
    ToolSelPoly = 9,
    ToolSelLine = 10,
    ToolHotlink = 12,
};

// True for the selection tools 6 to 10.
bool IsSelectionTool(int code);

// The command key of a tool ("arrow", "selcirc" ...), "" for an unknown code.
QString ToolKey(int code);

// The tool code of a selection key ("selpunt" ... "selline"), else nothing.
std::optional<int> SelectionToolCode(const QString& key);

// The map pointer the tool sets when chosen (engine pointer numbers: 1 arrow,
// 2 cross, 51 zoom in, 52 zoom out, 53 pan, 55 selection, 57 hyperlink); 1 for
// an unknown code.
int ToolPointer(int code);

// The key of the toolbar button a tool owns ("arrow", "zoomin", "zoomout",
// "pan", "rule", "area", "hotlink"), "" for tools without one.
QString ToolButtonKey(int code);

}  // namespace korvalen
