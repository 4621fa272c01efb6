/*
 * Turns a shape drawn with a selection or hyperlink tool into a search of the document's layers,
 * then into a change of the selection or the opening of a linked document. The controller's
 * shapeDrawn signal reaches SearchFeatures, which walks the layers in search order and asks each
 * one through SearchLayer; point searches go through SearchAtPoint. The walk stops at the first
 * image layer or at the first vector layer whose result holds a feature. A vector result then goes
 * either to ApplySelection, which hands it to the SelectionModel, or to OpenHyperlink.
 */
#include "mapview/selection/FeatureSearch.h"

#include <QFileInfo>

#include <cmath>
#include <vector>

#include "engine/Layer.h"
#include "engine/Map.h"
#include "engine/MapLayer.h"
#include "foundation/PathUtils.h"
#include "foundation/Settings.h"
#include "foundation/Texts.h"
#include "foundation/UserInteraction.h"
#include "mapview/MapController.h"
#include "mapview/MapTools.h"
#include "mapview/dbase/RasterDescriptions.h"
#include "mapview/selection/SelectionModel.h"
#include "project/LayerRecord.h"
#include "project/LayerSettings.h"
#include "project/ProjectDocument.h"

namespace korvalen {

namespace {

bool IsImage(const LayerRecord& record) {
    return record.layer != nullptr &&
           record.layer->LayerType() == static_cast<int>(engine::LayerKind::Image);
}

// The layers in search order: the active layer first, then every layer from the top. The
// active layer comes twice; a layer that found nothing finds nothing again.
std::vector<LayerRecord*> SearchOrder(const ProjectDocument& document) {
    std::vector<LayerRecord*> order;
    if (LayerRecord* active = document.ActiveLayer()) {
        order.push_back(active);
    }
    for (int i = 0; i < document.Count(); ++i) {
        order.push_back(document.At(i));
    }
    return order;
}

// The folder of a layer's data file; data-source texts such as "[arc]..." or "[CAD]..." keep
// their path after the bracket.
QString FolderOf(const QString& file) {
    QString path = file;
    if (path.startsWith(QLatin1Char('['))) {
        const int close = path.indexOf(QLatin1Char(']'));
        // A text with no closing bracket yields an empty folder; "[CAD]maps/roads.dxf" keeps
        // "maps/roads.dxf".
        path = close >= 0 ? path.mid(close + 1) : QString();
    }
    return path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
}

}  // namespace

std::optional<engine::Recordset> SearchAtPoint(const engine::MapLayer& layer,
                                               const engine::Map& map, const engine::Point& point) {
    // Polygons are hit only when they contain the point, so no tolerance applies to them.
    if (layer.Kind() == engine::ShapeType::Polygon) {
        return layer.SearchShape(point, static_cast<int>(engine::SearchMethod::PointInPolygon), "");
    }
    // The Tolerancia setting is turned into map units by the map; a non-finite or negative
    // distance gives no answer rather than a search.
    const double distance = map.ToMapDistance(AppSettings().Tolerancia);
    if (!std::isfinite(distance) || distance < 0.0) {
        return std::nullopt;
    }
    return layer.SearchByDistance(point, distance, "");
}

FeatureSearch::FeatureSearch(SelectionModel& selection, MapController& controller,
                             UserInteraction& ui, QObject* parent)
    : QObject(parent), selection_(selection), controller_(controller), ui_(ui) {
    connect(&controller, &MapController::shapeDrawn, this, &FeatureSearch::ShapeDrawn);
}

void FeatureSearch::ShapeDrawn(const engine::Shape& shape, int tool,
                               Qt::KeyboardModifiers modifiers) {
    // The comparison is exact, so Shift together with Ctrl or Alt counts as no Shift, and the
    // result replaces the selection.
    SearchFeatures(shape, tool, modifiers == Qt::ShiftModifier);
}

std::optional<engine::Recordset> FeatureSearch::SearchLayer(const LayerRecord& record,
                                                            const engine::Shape& shape,
                                                            int tool) const {
    // Records without a vector layer give nullopt here, which SearchFeatures counts as a failed
    // search.
    const engine::MapLayer* layer = SelectionModel::VectorOf(&record);
    if (layer == nullptr) {
        return std::nullopt;
    }
    switch (tool) {
        case ToolSelPunt:
        case ToolHotlink: {
            const auto* point = std::get_if<engine::Point>(&shape);
            if (point == nullptr) {
                return std::nullopt;
            }
            const engine::Map* map = controller_.Mapa();
            if (map == nullptr) {
                return std::nullopt;
            }
            return SearchAtPoint(*layer, *map, *point);
        }
        case ToolSelCirc: {
            const auto* circle = std::get_if<engine::Ellipse>(&shape);
            // The circle is searched as a distance from its centre: a width of 200 map units finds
            // features within 100 units.
            if (circle == nullptr || !std::isfinite(circle->Width())) {
                return std::nullopt;
            }
            return layer->SearchByDistance(circle->Center(), 0.5 * circle->Width(), "");
        }
        case ToolSelRect:
        case ToolSelPoly:
        case ToolSelLine:
            return layer->SearchShape(shape, controller_.View().SearchMethod, "");
        default:
            return std::nullopt;
    }
}

void FeatureSearch::SearchFeatures(const engine::Shape& shape, int tool, bool add) {
    if (std::holds_alternative<std::monostate>(shape)) {
        return;  // an abandoned gesture finds nothing and says nothing
    }
    const bool hyperlink = tool == ToolHotlink;
    // last keeps the most recent answered result and found the layer whose result held a feature;
    // failed remembers that some layer earlier in the order could not be searched.
    std::optional<engine::Recordset> last;
    LayerRecord* found = nullptr;
    bool failed = false;
    for (LayerRecord* record : SearchOrder(selection_.Document())) {
        if (record == nullptr || !record->visible || !record->queryable) {
            continue;
        }
        if (hyperlink && record->hotField.isEmpty()) {
            continue;
        }
        if (IsImage(*record)) {
            // Only the point and hyperlink tools read a cell value; every other tool stops at the
            // first image layer without reading it.
            if ((tool == ToolSelPunt || hyperlink) && ShowRasterValue(*record, shape)) {
                return;
            }
            // An image stops the search; without a cell value the empty results before it
            // count as nothing found.
            break;
        }
        auto result = SearchLayer(*record, shape, tool);
        if (!result) {
            // A failed layer does not end the walk; the layers after it are still asked.
            failed = true;
            continue;
        }
        last = std::move(result);
        if (last->Count() > 0) {
            found = record;
            break;
        }
    }
    // No layer answered (each one failed or was skipped, or an image came first), so nothing is
    // reported.
    if (!last) {
        return;
    }
    // Some layer answered but none held a feature, for example the active layer and two others all
    // returning empty recordsets.
    if (found == nullptr) {
        ui_.Notice(GetText(1663));
        return;
    }
    if (failed) {
        return;  // what comes after an engine error is not applied
    }
    if (hyperlink) {
        OpenHyperlink(*found, *last);
    } else {
        ApplySelection(*found, *last, tool, add);
    }
}

bool FeatureSearch::ShowRasterValue(LayerRecord& record, const engine::Shape& shape) {
    const auto* point = std::get_if<engine::Point>(&shape);
    if (point == nullptr) {
        return false;
    }
    const auto value = ReadValueAt(record, point->X, point->Y);
    if (!value || !std::isfinite(*value)) {
        return false;
    }
    if (descriptions_ == nullptr) {
        // Without description tables the value counts as shown, so the search ends even though no
        // message goes out.
        return true;
    }
    const QString description = descriptions_->Description(record, *value);
    if (!description.isEmpty()) {
        emit statusMessage(description, QStringLiteral("inforaster"));
    }
    return true;
}

void FeatureSearch::ApplySelection(LayerRecord& record, const engine::Recordset& result, int tool,
                                   bool add) {
    // Shift only adds or toggles when the found layer already is the selection layer; on another
    // layer the result replaces the selection.
    if (add && selection_.Layer() == &record) {
        // A point click or a shape catching a single feature toggles it; a Shift shape catching
        // three features adds all three and removes none.
        const bool toggle = tool == ToolSelPunt || result.Count() == 1;
        selection_.Combine(record, result, toggle ? CombineMode::Xor : CombineMode::Or);
        return;
    }
    selection_.Replace(record, result);
}

void FeatureSearch::OpenHyperlink(const LayerRecord& record, const engine::Recordset& result) {
    engine::Recordset first = result;
    first.MoveFirst();
    const auto field = first.Fields(record.hotField.toStdString());
    const QString target = field ? QString::fromStdString(field->Text()) : QString();
    // The status bar shows the target text even when it is empty, before any attempt to open it.
    emit statusMessage(GetText(1665, target), QStringLiteral("info"));
    if (target.isEmpty()) {
        return;
    }
    const QString besideLayer = ResolvePath(FolderOf(record.file), target);
    // The target is first resolved against the folder of the layer's data file; the project file's
    // folder is tried only when that fails, and an unsaved project (empty path) gets no second
    // try.
    if (ui_.OpenDocument(besideLayer)) {
        return;
    }
    const QString projectPath = selection_.Document().Path();
    if (!projectPath.isEmpty()) {
        ui_.OpenDocument(ResolvePath(QFileInfo(projectPath).absolutePath(), target));
    }
}

}  // namespace korvalen
