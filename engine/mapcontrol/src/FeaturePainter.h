#pragma once

#include <QPointF>
#include <QPolygonF>

#include <optional>
#include <span>
#include <vector>

#include "engine/FillPainter.h"
#include "engine/GeometryStore.h"
#include "engine/LinePainter.h"
#include "engine/MapTransform.h"
#include "engine/MarkerPainter.h"
#include "engine/Symbol.h"

class QPainter;

namespace engine::detail {

/// Turns packed map coordinates into device points, dropping points that fall on the same
/// device position as the one before (they add nothing to the picture but cost drawing time).
void ToDevice(const MapTransform& transform, std::span<const double> xy, std::vector<QPointF>& out);

/// Draws the features of one shape type with one symbol. The painter matching the shape
/// type is chosen whatever the symbol's own type says.
class FeaturePainter {
public:
    FeaturePainter(const Symbol& symbol, ShapeType type, double scale);

    void Draw(QPainter& painter, const MapTransform& transform, const FeatureView& feature);
    /// Draws rings as one polygon (even-odd nesting) or, for line layers, as lines.
    void DrawRings(QPainter& painter, const std::vector<QPolygonF>& rings);
    void DrawPoints(QPainter& painter, const std::vector<QPointF>& points);

private:
    ShapeType type_;
    std::optional<MarkerPainter> marker_;
    std::optional<LinePainter> line_;
    std::optional<FillPainter> fill_;
    std::vector<QPointF> buffer_;
};

}  // namespace engine::detail
