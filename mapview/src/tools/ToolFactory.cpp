/*
 * Makes the tool for a tool code; the caller owns the result. Point selection and hotlink share
 * one class, which keeps the code it was made with and passes it on with each shape. A code with
 * no case still gets a plain MapTool, which reacts to no mouse input.
 */
#include "mapview/MapTools.h"
#include "mapview/tools/MapTool.h"
#include "mapview/tools/MeasureTools.h"
#include "mapview/tools/NavigationTools.h"
#include "mapview/tools/ShapeTools.h"

namespace korvalen {

std::unique_ptr<MapTool> MakeMapTool(MapController& controller, int code) {
    switch (code) {
        case ToolArrow:
            return std::make_unique<CentreTool>(controller, code);
        case ToolZoomIn:
            return std::make_unique<ZoomInTool>(controller);
        case ToolZoomOut:
            return std::make_unique<ZoomOutTool>(controller);
        case ToolPan:
            return std::make_unique<PanTool>(controller);
        case ToolRule:
            return std::make_unique<DistanceTool>(controller);
        case ToolArea:
            return std::make_unique<AreaTool>(controller);
        case ToolSelPunt:
        case ToolHotlink:
            return std::make_unique<PointShapeTool>(controller, code);
        case ToolSelCirc:
            return std::make_unique<CircleShapeTool>(controller);
        case ToolSelRect:
            return std::make_unique<RectangleShapeTool>(controller);
        case ToolSelPoly:
            return std::make_unique<PolygonShapeTool>(controller);
        case ToolSelLine:
            return std::make_unique<LineShapeTool>(controller);
        default:
            // The plain tool still sets its pointer on activation and handles Escape as the base
            // class does.
            return std::make_unique<MapTool>(controller, code);  // does nothing
    }
}

}  // namespace korvalen
