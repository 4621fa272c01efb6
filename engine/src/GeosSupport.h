#pragma once

#define GEOS_USE_ONLY_R_API
#include <geos_c.h>

#include <memory>

#include "engine/GeometryStore.h"
#include "engine/Shapes.h"

namespace engine::detail {

/// A GEOS context handle for one operation; GEOS messages are swallowed (callers check the
/// return values).
class GeosContext {
public:
    GeosContext();
    ~GeosContext();
    GeosContext(const GeosContext&) = delete;
    GeosContext& operator=(const GeosContext&) = delete;
    GEOSContextHandle_t Handle() const { return handle_; }

private:
    GEOSContextHandle_t handle_;
};

struct GeometryDeleter {
    GEOSContextHandle_t handle = nullptr;
    void operator()(GEOSGeometry* g) const {
        if (g != nullptr) {
            GEOSGeom_destroy_r(handle, g);
        }
    }
};
using GeometryPtr = std::unique_ptr<GEOSGeometry, GeometryDeleter>;

struct PreparedDeleter {
    GEOSContextHandle_t handle = nullptr;
    void operator()(const GEOSPreparedGeometry* g) const {
        if (g != nullptr) {
            GEOSPreparedGeom_destroy_r(handle, g);
        }
    }
};
using PreparedPtr = std::unique_ptr<const GEOSPreparedGeometry, PreparedDeleter>;

/// The shape as a GEOS geometry (Rectangle and Ellipse as areas); null when empty.
GeometryPtr ToGeos(const GeosContext& ctx, const Shape& shape);
/// A stored feature as a GEOS geometry; null when it has no geometry. Rings are closed and
/// grouped into polygons by nesting; parts too short to form a line or ring are left out.
GeometryPtr ToGeos(const GeosContext& ctx, const FeatureView& feature);
/// Lines stay lines, areas become their boundary, points stay points.
GeometryPtr Linework(const GeosContext& ctx, const GEOSGeometry* g);

}  // namespace engine::detail
