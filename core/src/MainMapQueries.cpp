#include "MainMapQueries.h"

#include "engine/ImageLayer.h"
#include "engine/MapLayer.h"
#include "project/AddLayers.h"
#include "project/LayerRegistry.h"
#include "project/LayerSettings.h"

namespace korvalen {

std::optional<QString> MainMapQueries::RasterValueAt(const engine::Point& point) {
    const int n = Registry().QueryableRaster();
    if (n == 0) {
        return std::nullopt;
    }
    const auto value = ReadValueAt(n, point.X, point.Y);
    if (!value) {
        return std::nullopt;
    }
    return QString::number(*value, 'g', 15);
}

std::optional<engine::Rectangle> MainMapQueries::SelectionExtent() {
    return std::nullopt;  // nothing can be selected yet
}

std::unique_ptr<engine::Layer> MainMapQueries::OverviewLayerFor(const QString& name) {
    LayerRegistry& registry = Registry();
    const LayerRecord* record = registry.Find(name);
    const engine::Layer* source = registry.MapLayerOf(name);
    if (record == nullptr || source == nullptr) {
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
    layer->Name = source->Name;
    return layer;
}

}  // namespace korvalen
