#pragma once

#include <optional>

#include "engine/GeometryStore.h"
#include "engine/LayerDrawing.h"

namespace engine {
class LabelPlacer;
class LabelRenderer;
}  // namespace engine

namespace engine::detail {

/// Where a feature's label is hung: a point itself, the middle of the longest part of a line,
/// a point well inside a polygon (the middle of the widest inside stretch of a horizontal line
/// through the middle of its largest ring). nullopt for a feature without geometry.
std::optional<Point> LabelAnchor(const FeatureView& feature);

bool DrawPlacedLabels(const MapLayer& layer, const LabelPlacer& placer, const DrawContext& context);
bool DrawStaticLabels(const MapLayer& layer, const LabelRenderer& renderer,
                      const DrawContext& context);

}  // namespace engine::detail
