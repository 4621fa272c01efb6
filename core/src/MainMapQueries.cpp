/*
 * Answers the map controller's questions from the project document and the current selection.
 * RasterValueAt reads the document's queryable raster at a point. SelectionExtent asks the
 * selection, if one was set. OverviewLayerFor opens a separate layer from a project layer's file
 * for the overview map.
 */
#include "MainMapQueries.h"

#include "engine/ImageLayer.h"
#include "engine/MapLayer.h"
#include "mapview/selection/SelectionModel.h"
#include "project/AddLayers.h"
#include "project/LayerSettings.h"
#include "project/ProjectDocument.h"

namespace korvalen {

// Gives no value when the project has no queryable raster or nothing can be read at the point;
// otherwise up to 15 significant digits.
std::optional<QString> MainMapQueries::RasterValueAt(const engine::Point& point) {
    LayerRecord* raster = document_.QueryableRaster();
    if (raster == nullptr) {
        return std::nullopt;
    }
    const auto value = ReadValueAt(*raster, point.X, point.Y);
    if (!value) {
        return std::nullopt;
    }
    return QString::number(*value, 'g', 15);
}

std::optional<engine::Rectangle> MainMapQueries::SelectionExtent() {
    return selection_ != nullptr ? selection_->SelectionExtent() : std::nullopt;
}

// Returns nullptr when the name matches no record, the record has no layer, no data source text
// comes from its file, or the file does not open. A vector layer takes the Symbol and Renderer of
// the main layer only when that is a MapLayer.
std::unique_ptr<engine::Layer> MainMapQueries::OverviewLayerFor(const QString& name) {
    const LayerRecord* record = document_.FindLayer(name);
    const engine::Layer* source = record != nullptr ? record->layer : nullptr;
    if (source == nullptr) {
        return nullptr;
    }
    const QString dataSource = DataSourceText(record->file, record->cadType);
    if (dataSource.isEmpty()) {
        return nullptr;
    }
    std::unique_ptr<engine::Layer> layer;
    if (LayerFileKindOf(record->file) == LayerFileKind::Image) {
        layer = std::make_unique<engine::ImageLayer>();
    } else {
        auto vector = std::make_unique<engine::MapLayer>();
        if (const auto* mainLayer = dynamic_cast<const engine::MapLayer*>(source)) {
            vector->Symbol = mainLayer->Symbol;
            vector->Renderer = mainLayer->Renderer;
        }
        layer = std::move(vector);
    }
    if (!layer->SetFile(dataSource.toStdString())) {
        return nullptr;
    }
    // The name is copied only after the file has opened.
    layer->Name = source->Name;
    return layer;
}

}  // namespace korvalen
