#pragma once

#include "mapview/tools/GestureTools.h"

namespace korvalen {

// Shows the length of a drawn line in the status bar (text 1302, picture "rule").
class DistanceTool : public VertexTool {
public:
    explicit DistanceTool(MapController& controller);

protected:
    void Finished(const engine::Shape& shape, Qt::KeyboardModifiers modifiers) override;
};

// Shows the area of a drawn polygon in hectares in the status bar (text 2053, picture "area").
class AreaTool : public VertexTool {
public:
    explicit AreaTool(MapController& controller);

protected:
    void Finished(const engine::Shape& shape, Qt::KeyboardModifiers modifiers) override;
};

}  // namespace korvalen
