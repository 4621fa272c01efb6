/*
 * Works out label text heights from font size and map size, and lets a layer's labels follow the
 * map's scale. RescaleLabels sets the height for the current view and returns the old height,
 * which RestoreLabelHeight puts back. Inputs that are non-finite or not positive give a height of
 * 0.
 */
#include "project/LabelScaling.h"

#include <cmath>

#include "engine/LabelPlacer.h"
#include "engine/LabelRenderer.h"
#include "engine/Map.h"
#include "engine/MapLayer.h"
#include "project/LayerRecord.h"

namespace korvalen {

namespace {

// A point is 1/72 inch and a twip 1/1440 inch.
constexpr double TwipsPerPoint = 20.0;

double PositiveOrZero(double value) {
    return std::isfinite(value) && value > 0.0 ? value : 0.0;
}

}  // namespace

engine::TextSymbol* LabelTextSymbol(engine::Renderer* renderer) {
    // A LabelPlacer gives its default symbol and a LabelRenderer its first symbol; any other
    // renderer has no label symbol.
    if (auto* placer = dynamic_cast<engine::LabelPlacer*>(renderer)) {
        return &placer->DefaultSymbol;
    }
    if (auto* labels = dynamic_cast<engine::LabelRenderer*>(renderer)) {
        return &labels->Symbol(0);
    }
    return nullptr;
}

double LabelHeightAtScale(double fontSize, double scale) {
    if (PositiveOrZero(fontSize) == 0.0 || PositiveOrZero(scale) == 0.0) {
        return 0.0;
    }
    // For example font size 10 at scale 2000 gives 10 × 2000 / 4000 = 5.
    return PositiveOrZero(fontSize * scale / 4000.0);
}

double ScreenLabelHeight(double fontSize, double mapHeight, double controlTwips) {
    if (PositiveOrZero(fontSize) == 0.0 || PositiveOrZero(mapHeight) == 0.0 ||
        PositiveOrZero(controlTwips) == 0.0) {
        return 0.0;
    }
    // For example size 10, extent height 500 and a control 10000 twips high give 10 × 20 × 500 /
    // 10000 = 10.
    return PositiveOrZero(fontSize * TwipsPerPoint * mapHeight / controlTwips);
}

std::optional<double> RescaleLabels(LayerRecord& record, const engine::Map& map) {
    auto* layer = dynamic_cast<engine::MapLayer*>(record.layer);
    // Hidden layers, unlabelled layers and labels without auto scaling are left as they are.
    if (layer == nullptr || !layer->Visible || !record.labeled || !record.labelAutoScale) {
        return std::nullopt;
    }
    engine::TextSymbol* symbol = LabelTextSymbol(layer->Renderer.get());
    if (symbol == nullptr) {
        return std::nullopt;
    }
    const double height = ScreenLabelHeight(symbol->Font.Size, map.Extent().Height(),
                                            map.height() * map.TwipsPerPixelY());
    // A map without size or extent keeps the height the labels have.
    if (height <= 0.0 || height == symbol->Height) {
        return std::nullopt;
    }
    const double previous = symbol->Height;
    symbol->Height = height;
    // The caller keeps the old height for RestoreLabelHeight; nullopt means nothing changed and
    // there is nothing to restore.
    return previous;
}

void RestoreLabelHeight(LayerRecord& record, double height) {
    auto* layer = dynamic_cast<engine::MapLayer*>(record.layer);
    if (engine::TextSymbol* symbol =
            layer != nullptr ? LabelTextSymbol(layer->Renderer.get()) : nullptr) {
        symbol->Height = height;
    }
}

}  // namespace korvalen
