#pragma once

#include <QObject>
#include <QString>

#include <optional>

#include "engine/Recordset.h"
#include "engine/Shapes.h"

namespace engine {
class Map;
class MapLayer;
}  // namespace engine

namespace korvalen {

// The features of `layer` at map point `point`, as the point selection tool finds them: on a
// polygon layer the polygons holding the point, on other layers those within the Tolerancia
// setting taken as a distance on `map`'s control. Nothing when the engine cannot answer.
std::optional<engine::Recordset> SearchAtPoint(const engine::MapLayer& layer,
                                               const engine::Map& map, const engine::Point& point);

class MapController;
class RasterDescriptions;
class ProjectDocument;
class SelectionModel;
class UserInteraction;
struct LayerRecord;

// The map search of the selection tools (6 to 10) and of the hyperlink tool (12): what the
// shape a tool drew finds in the document's layers, and what becomes of it.
//
// Layers are tried in search order (the active layer, then every layer from the top), each
// only when it is visible and queryable. The first image layer tried stops the search (the
// point tool reads its value and the description of that value); so does the first vector
// layer that finds something. A selection tool then selects what was found (Shift alone
// toggles one feature or adds several on the selection layer); the hyperlink tool opens the
// document named by the first found feature. Nothing found says so (1663); a search the
// engine could not answer changes nothing.
class FeatureSearch : public QObject {
    Q_OBJECT

public:
    FeatureSearch(SelectionModel& selection, MapController& controller, UserInteraction& ui,
                  QObject* parent = nullptr);

    // The description tables the point tool reads an image layer's cell descriptions from
    // (nullptr: none; cells are then not described).
    void SetDescriptions(const RasterDescriptions* descriptions) { descriptions_ = descriptions; }

    // The search of a drawn shape: a point for tools 6 and 12, a circle (Ellipse) for 7, a
    // rectangle for 8, a polygon for 9 and a line for 10. `add`: Shift alone was held.
    void SearchFeatures(const engine::Shape& shape, int tool, bool add);

signals:
    // A message for the status bar with its picture key ("info", "inforaster").
    void statusMessage(const QString& text, const QString& imageKey);

private:
    void ShapeDrawn(const engine::Shape& shape, int tool, Qt::KeyboardModifiers modifiers);
    // What one layer finds; nullopt when the engine could not answer.
    std::optional<engine::Recordset> SearchLayer(const LayerRecord& record,
                                                 const engine::Shape& shape, int tool) const;
    // False when the image holds no value at the point.
    bool ShowRasterValue(LayerRecord& record, const engine::Shape& shape);
    void ApplySelection(LayerRecord& record, const engine::Recordset& result, int tool, bool add);
    void OpenHyperlink(const LayerRecord& record, const engine::Recordset& result);

    SelectionModel& selection_;
    MapController& controller_;
    UserInteraction& ui_;
    const RasterDescriptions* descriptions_ = nullptr;
};

}  // namespace korvalen
