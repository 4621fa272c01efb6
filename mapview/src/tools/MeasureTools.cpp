/*
 * Measuring tools built on the vertex tool: once a line or polygon is finished, its length or area
 * in hectares is written to the status bar under the key "rule" or "area".
 */
#include "mapview/tools/MeasureTools.h"

#include <QLocale>

#include <cmath>

#include "foundation/Texts.h"
#include "mapview/MapController.h"
#include "mapview/MapTools.h"
#include "mapview/Scale.h"

namespace korvalen {

DistanceTool::DistanceTool(MapController& controller)
    : VertexTool(controller, ToolRule, Band::Line) {}

void DistanceTool::Finished(const engine::Shape& shape, Qt::KeyboardModifiers) {
    // get_if yields nullptr when the finished shape holds another alternative, and then no status
    // is shown at all.
    const auto* line = std::get_if<engine::Line>(&shape);
    if (line == nullptr) {
        return;
    }
    // The line is the whole measure, so it is also the total.
    const QString length = MapController::WholeText(RoundHalfEven(line->Length()));
    Controller().ShowStatus(GetText(1302, length, length), QStringLiteral("rule"));
}

AreaTool::AreaTool(MapController& controller) : VertexTool(controller, ToolArea, Band::Polygon) {}

void AreaTool::Finished(const engine::Shape& shape, Qt::KeyboardModifiers) {
    const auto* polygon = std::get_if<engine::Polygon>(&shape);
    if (polygon == nullptr) {
        return;
    }
    // The area text uses the default QLocale, so its number format follows the locale in effect.
    Controller().ShowStatus(GetText(2053, MapController::HectaresText(polygon->Area(), QLocale())),
                            QStringLiteral("area"));
}

}  // namespace korvalen
