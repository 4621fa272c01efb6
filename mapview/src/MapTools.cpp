/*
 * Maps integer tool codes to a command key, a mouse pointer number and whether the tool has its
 * own toolbar button, all from one fixed table. Lookups scan the table in order; an unknown code
 * gives an empty key and pointer 1. Selection tools are recognised by a code range, so every code
 * from ToolSelPunt to ToolSelLine counts as a selection tool.
 */
#include "mapview/MapTools.h"

#include <array>
#include <utility>

namespace korvalen {

namespace {
struct ToolInfo {
    int code;
    const char* key;
    int pointer;
    // False for the selection tools, so ToolButtonKey gives them an empty key and SetTool emits no
    // button change for them.
    bool ownButton;
};

constexpr std::array<ToolInfo, 12> kTools{{
    {ToolArrow, "arrow", 1, true},
    {ToolZoomIn, "zoomin", 51, true},
    {ToolZoomOut, "zoomout", 52, true},
    {ToolPan, "pan", 53, true},
    {ToolRule, "rule", 2, true},
    {ToolArea, "area", 2, true},
    {ToolSelPunt, "selpunt", 55, false},
    {ToolSelCirc, "selcirc", 55, false},
    {ToolSelRect, "selrect", 55, false},
    {ToolSelPoly, "selpoly", 55, false},
    {ToolSelLine, "selline", 55, false},
    {ToolHotlink, "hotlink", 57, true},
}};

const ToolInfo* Find(int code) {
    for (const auto& tool : kTools) {
        if (tool.code == code) {
            return &tool;
        }
    }
    return nullptr;
}
}  // namespace

bool IsSelectionTool(int code) {
    return code >= ToolSelPunt && code <= ToolSelLine;
}

QString ToolKey(int code) {
    const ToolInfo* tool = Find(code);
    return tool ? QString::fromLatin1(tool->key) : QString();
}

std::optional<int> SelectionToolCode(const QString& key) {
    for (const auto& tool : kTools) {
        // Only selection tools match, so keys such as "arrow" return nullopt here.
        if (IsSelectionTool(tool.code) && key == QLatin1String(tool.key)) {
            return tool.code;
        }
    }
    return std::nullopt;
}

int ToolPointer(int code) {
    const ToolInfo* tool = Find(code);
    return tool ? tool->pointer : 1;
}

QString ToolButtonKey(int code) {
    const ToolInfo* tool = Find(code);
    return tool && tool->ownButton ? QString::fromLatin1(tool->key) : QString();
}

}  // namespace korvalen
