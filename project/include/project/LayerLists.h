#pragma once

#include <QString>

class QComboBox;
class QListWidget;

namespace engine {
class Map;
class MapLayer;
}  // namespace engine

namespace korvalen {

class ProjectDocument;
struct LayerRecord;

// Lists of layers and fields offered by the query, rendering and label dialogs.
//
// FillLayerList: the vector layers of the document in drawing order whose shape type is
// `shapeType` (21 point, 22 line, 23 polygon; 0 any) and, with `visibleOnly`, whose switch is
// on; each entry shows the display name and carries the engine layer index as item data.
// FillFieldList: the attribute fields of a vector layer in table order by alias, only whole and
// real numbers with `numericOnly`, only fields not hidden in the layer's field settings with
// `visibleOnly`; each entry carries the field's table index as item data. A combo box's
// drop-down is widened to its longest entry.
void FillLayerList(QComboBox* list, const ProjectDocument& document, bool visibleOnly,
                   int shapeType);
void FillLayerList(QListWidget* list, const ProjectDocument& document, bool visibleOnly,
                   int shapeType);
void FillFieldList(QComboBox* list, const LayerRecord& layer, bool numericOnly, bool visibleOnly);
void FillFieldList(QListWidget* list, const LayerRecord& layer, bool numericOnly, bool visibleOnly);

// `name` when no layer of the map has it (without regard to case), otherwise the first free
// "name (1)", "name (2)", ...
QString UniqueLayerName(const QString& name, const engine::Map& map);

// The layer's Tag: its shape kind (0 point, 1 line, 2 polygon, 3 multipoint) followed by `n`.
void SetLayerTag(engine::MapLayer& layer, int n);

}  // namespace korvalen
