/*
 * Binds command names in a CommandRegistry to actions on one MapController, so each name runs a
 * single map operation when the registry invokes it. The six tool names come from a table and all
 * go through ChooseTool with their tool code; the other names call zoom, pan, history and refresh
 * methods directly. Every lambda holds raw pointers to the controller and the document, so both
 * must outlive the commands stored in the registry.
 */
#include "mapview/MapCommands.h"

#include <QStringList>

#include "foundation/CommandRegistry.h"
#include "mapview/MapController.h"
#include "mapview/MapTools.h"
#include "mapview/clsZooms.h"
#include "project/ProjectDocument.h"

namespace korvalen {

void RegisterMapCommands(CommandRegistry& registry, MapController& tools,
                         const ProjectDocument& document) {
    MapController* map = &tools;
    const ProjectDocument* doc = &document;
    const std::pair<const char*, int> toolKeys[] = {
        {"arrow", ToolArrow}, {"zoomin", ToolZoomIn}, {"zoomout", ToolZoomOut},
        {"pan", ToolPan},     {"rule", ToolRule},     {"area", ToolArea}};
    for (const auto& [key, code] : toolKeys) {
        const QString button = QString::fromLatin1(key);
        // The structured binding is copied by an init-capture because lambdas cannot capture
        // structured bindings before C++20; button is captured by value so each command keeps its
        // own key.
        registry.Register(button, [map, button, code = code] { map->ChooseTool(button, code); });
    }
    registry.Register(QStringLiteral("panto"), [map] { map->PanToSelection(); });
    registry.Register(QStringLiteral("zoomextension"), [map] { map->ZoomFullExtent(); });
    registry.Register(QStringLiteral("zoomactive"),
                      [map, doc] { map->ZoomActiveLayer(doc->ActiveId()); });
    registry.Register(QStringLiteral("zoomselection"), [map] { map->ZoomSelection(); });
    // Stepping through the zoom history sets the map extent without recomputing the scale, so
    // UpdateScale follows each step.
    registry.Register(QStringLiteral("zoomprevious"), [map] {
        map->Zooms().ZoomPrevious();
        map->UpdateScale();
    });
    registry.Register(QStringLiteral("zoomnext"), [map] {
        map->Zooms().ZoomNext();
        map->UpdateScale();
    });
    registry.Register(QStringLiteral("refresh"), [map] { map->RefreshMap(); });
}

}  // namespace korvalen
