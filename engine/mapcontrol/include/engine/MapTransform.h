#pragma once

#include <QPointF>
#include <QSizeF>

#include "engine/Shapes.h"

namespace engine {

/// The relation between map units and the pixels of a drawing surface. A requested extent is
/// fitted into the surface whole and centred, with the same scale along both axes, so the
/// visible `Extent` is the requested one widened along one axis to the surface's proportions.
/// Device y grows downwards; map y grows upwards.
class MapTransform {
public:
    MapTransform() = default;
    MapTransform(const Rectangle& requested, const QSizeF& pixels);

    const Rectangle& Extent() const { return extent_; }
    const QSizeF& Pixels() const { return pixels_; }
    /// Map units per device pixel; 0 for an empty surface or extent.
    double UnitsPerPixel() const { return unitsPerPixel_; }
    bool IsValid() const { return unitsPerPixel_ > 0.0; }

    QPointF ToDevice(double x, double y) const {
        return {(x - extent_.Left) / unitsPerPixel_, (extent_.Top - y) / unitsPerPixel_};
    }
    Point ToMap(const QPointF& p) const {
        return {extent_.Left + p.x() * unitsPerPixel_, extent_.Top - p.y() * unitsPerPixel_};
    }

private:
    Rectangle extent_;
    QSizeF pixels_;
    double unitsPerPixel_ = 0.0;
};

}  // namespace engine
