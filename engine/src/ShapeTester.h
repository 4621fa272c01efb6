#pragma once

#include "GeosSupport.h"
#include "engine/GeometryStore.h"
#include "engine/MapLayer.h"

namespace engine::detail {

/// The GEOS side of a search: the search shape prepared once, tested against each candidate
/// feature. Searches by one shape and the batch joins both test through it, so that they agree
/// pair by pair.
class ShapeTester {
public:
    ShapeTester(const GeosContext& ctx, GeometryPtr shape);

    bool Matches(SearchMethod method, const FeatureView& feature) const;
    /// The same for a feature already converted (`type` is its layer's kind).
    bool Matches(SearchMethod method, ShapeType type, const GEOSGeometry* feature) const;
    bool WithinDistance(const FeatureView& feature, double distance) const;
    bool WithinDistance(const GEOSGeometry* feature, double distance) const;
    /// The search shape itself.
    const GEOSGeometry* Shape() const { return shape_.get(); }

private:
    char Evaluate(SearchMethod method, ShapeType type, const GEOSGeometry* g) const;
    char LinesMeet(const GEOSGeometry* g) const;

    const GeosContext& ctx_;
    GEOSContextHandle_t h_;
    GeometryPtr shape_;
    PreparedPtr prepared_;
    mutable GeometryPtr linework_;
    mutable PreparedPtr lineworkPrepared_;
};

}  // namespace engine::detail
