/*
 * Converts engine shapes and stored features into GEOS geometries through a context whose messages
 * are silenced. Coordinates are passed as RingRef pointer and count pairs. The helpers turn these
 * into sequences, rings, lines, points and polygons. Collect then wraps several parts into a
 * multi-geometry. Degenerate input is reshaped or dropped rather than failing: a lone vertex
 * becomes a zero-length line, and a ring with fewer than three distinct points is left out.
 * Results are owned by GeometryPtr, whose deleter holds the context handle.
 */
#include "GeosSupport.h"

#include <cmath>
#include <vector>

#include "RingNesting.h"

namespace engine::detail {

namespace {

// Discards GEOS notices and error texts so they are not printed.
void Quiet(const char*, void*) {}

GEOSCoordSequence* Sequence(GEOSContextHandle_t h, const double* xy, std::size_t count,
                            bool close) {
    std::vector<double> buffer;
    // With close set, an open ring gets its first point appended, so a triangle (0,0),(1,0),(0,1)
    // becomes four points ending at (0,0); the buffer only needs to live through this call, which
    // copies the coordinates, and the sequence has no Z or M.
    if (close && count > 0 && (xy[0] != xy[2 * count - 2] || xy[1] != xy[2 * count - 1])) {
        buffer.assign(xy, xy + 2 * count);
        buffer.push_back(xy[0]);
        buffer.push_back(xy[1]);
        xy = buffer.data();
        ++count;
    }
    return GEOSCoordSeq_copyFromBuffer_r(h, xy, static_cast<unsigned>(count), 0, 0);
}

GEOSGeometry* LineOf(GEOSContextHandle_t h, const double* xy, std::size_t count) {
    if (count == 0) {
        return nullptr;
    }
    // GEOS line strings need at least two points, so a single vertex becomes a zero-length line
    // through it.
    if (count == 1) {
        const double twice[4] = {xy[0], xy[1], xy[0], xy[1]};
        return GEOSGeom_createLineString_r(h, Sequence(h, twice, 2, false));
    }
    return GEOSGeom_createLineString_r(h, Sequence(h, xy, count, false));
}

GEOSGeometry* RingOf(GEOSContextHandle_t h, const RingRef& ring) {
    // The closing repeat of the first point is not counted: (0,0),(1,0),(0,0) has two distinct
    // points and yields no ring.
    std::size_t distinct = ring.count;
    if (distinct > 0 && ring.xy[0] == ring.xy[2 * distinct - 2] &&
        ring.xy[1] == ring.xy[2 * distinct - 1]) {
        --distinct;
    }
    if (distinct < 3) {
        return nullptr;
    }
    return GEOSGeom_createLinearRing_r(h, Sequence(h, ring.xy, ring.count, true));
}

GEOSGeometry* Collect(GEOSContextHandle_t h, int type, std::vector<GEOSGeometry*>& parts) {
    if (parts.empty()) {
        return nullptr;
    }
    // A single part is returned alone rather than as a multi-geometry of one; a created collection
    // takes ownership of the parts.
    if (parts.size() == 1) {
        return parts.front();
    }
    return GEOSGeom_createCollection_r(h, type, parts.data(), static_cast<unsigned>(parts.size()));
}

GEOSGeometry* PolygonsOf(GEOSContextHandle_t h, const std::vector<RingRef>& rings) {
    std::vector<GEOSGeometry*> polygons;
    // GroupRings gives each outer ring with the indexes of its holes; a group whose outer ring is
    // dropped is skipped without building its holes, and holes too short to form a ring are left
    // out.
    for (const auto& group : GroupRings(rings)) {
        GEOSGeometry* shell = RingOf(h, rings[group.outer]);
        if (shell == nullptr) {
            continue;
        }
        std::vector<GEOSGeometry*> holes;
        for (std::size_t hole : group.holes) {
            if (GEOSGeometry* r = RingOf(h, rings[hole])) {
                holes.push_back(r);
            }
        }
        // The polygon takes ownership of the shell and hole rings.
        polygons.push_back(
            GEOSGeom_createPolygon_r(h, shell, holes.data(), static_cast<unsigned>(holes.size())));
    }
    return Collect(h, GEOS_MULTIPOLYGON, polygons);
}

GEOSGeometry* LinesOf(GEOSContextHandle_t h, const std::vector<RingRef>& parts) {
    std::vector<GEOSGeometry*> lines;
    for (const auto& p : parts) {
        if (GEOSGeometry* l = LineOf(h, p.xy, p.count)) {
            lines.push_back(l);
        }
    }
    return Collect(h, GEOS_MULTILINESTRING, lines);
}

GEOSGeometry* PointsOf(GEOSContextHandle_t h, const double* xy, std::size_t count) {
    std::vector<GEOSGeometry*> points;
    for (std::size_t i = 0; i < count; ++i) {
        points.push_back(GEOSGeom_createPointFromXY_r(h, xy[2 * i], xy[2 * i + 1]));
    }
    // Unlike lines and polygons, points always form a multi-point, even when there is only one.
    if (points.empty()) {
        return nullptr;
    }
    return GEOSGeom_createCollection_r(h, GEOS_MULTIPOINT, points.data(),
                                       static_cast<unsigned>(points.size()));
}

std::vector<RingRef> RefsOf(const std::vector<Ring>& rings) {
    std::vector<RingRef> refs;
    for (const auto& r : rings) {
        // Empty rings are skipped; each other ring is read as a flat run of x,y doubles starting
        // at its first X.
        if (!r.empty()) {
            refs.push_back({&r.front().X, r.size()});
        }
    }
    return refs;
}

GEOSGeometry* RectangleOf(GEOSContextHandle_t h, const Rectangle& r) {
    if (r.IsEmpty()) {
        return nullptr;
    }
    // A degenerate rectangle keeps its dimension: zero size gives a point, zero width or height a
    // two-point line, otherwise a closed five-point polygon.
    if (r.Width() == 0.0 && r.Height() == 0.0) {
        return GEOSGeom_createPointFromXY_r(h, r.Left, r.Bottom);
    }
    if (r.Width() == 0.0 || r.Height() == 0.0) {
        const double xy[4] = {r.Left, r.Bottom, r.Right, r.Top};
        return LineOf(h, xy, 2);
    }
    const double xy[10] = {r.Left, r.Bottom, r.Right, r.Bottom, r.Right,
                           r.Top,  r.Left,   r.Top,   r.Left,   r.Bottom};
    return PolygonsOf(h, {{xy, 5}});
}

}  // namespace

// The handlers silence messages for this context only; the handle must outlive every GeometryPtr
// made with it, since their deleters use it.
GeosContext::GeosContext() : handle_(GEOS_init_r()) {
    GEOSContext_setNoticeMessageHandler_r(handle_, Quiet, nullptr);
    GEOSContext_setErrorMessageHandler_r(handle_, Quiet, nullptr);
}

GeosContext::~GeosContext() {
    GEOS_finish_r(handle_);
}

GeometryPtr ToGeos(const GeosContext& ctx, const Shape& shape) {
    GEOSContextHandle_t h = ctx.Handle();
    GEOSGeometry* g = nullptr;
    if (const auto* p = std::get_if<Point>(&shape)) {
        // A point with a NaN coordinate becomes no geometry.
        if (!std::isnan(p->X) && !std::isnan(p->Y)) {
            g = GEOSGeom_createPointFromXY_r(h, p->X, p->Y);
        }
    } else if (const auto* r = std::get_if<Rectangle>(&shape)) {
        g = RectangleOf(h, *r);
    } else if (const auto* l = std::get_if<Line>(&shape)) {
        g = LinesOf(h, RefsOf(l->Parts));
    } else if (const auto* poly = std::get_if<Polygon>(&shape)) {
        g = PolygonsOf(h, RefsOf(poly->Parts));
    } else if (const auto* e = std::get_if<Ellipse>(&shape)) {
        // A flat ellipse is handled through its bounds, so it becomes a line or a point; otherwise
        // its outline becomes a polygon.
        if (e->Width() <= 0.0 || e->Height() <= 0.0) {
            g = RectangleOf(h, e->Bounds);
        } else {
            const Ring outline = e->Outline();
            g = PolygonsOf(h, {{&outline.front().X, outline.size()}});
        }
    } else if (const auto* pts = std::get_if<Points>(&shape)) {
        if (!pts->Items.empty()) {
            g = PointsOf(h, &pts->Items.front().X, pts->Items.size());
        }
    }
    // Shapes of no listed kind, and input that builds nothing, give a null GeometryPtr.
    return GeometryPtr(g, GeometryDeleter{h});
}

GeometryPtr ToGeos(const GeosContext& ctx, const FeatureView& feature) {
    GEOSContextHandle_t h = ctx.Handle();
    if (feature.IsNull()) {
        return GeometryPtr(nullptr, GeometryDeleter{h});
    }
    std::vector<RingRef> parts;
    for (std::uint32_t p = 0; p < feature.PartCount(); ++p) {
        const auto xy = feature.Part(p);
        parts.push_back({xy.data(), xy.size() / 2});
    }
    GEOSGeometry* g = nullptr;
    // Point and MultiPoint features are built from their first part alone.
    switch (feature.Type()) {
        case ShapeType::Point:
            g = GEOSGeom_createPointFromXY_r(h, parts[0].xy[0], parts[0].xy[1]);
            break;
        case ShapeType::MultiPoint:
            g = PointsOf(h, parts[0].xy, parts[0].count);
            break;
        case ShapeType::Line:
            g = LinesOf(h, parts);
            break;
        case ShapeType::Polygon:
            g = PolygonsOf(h, parts);
            break;
    }
    return GeometryPtr(g, GeometryDeleter{h});
}

GeometryPtr Linework(const GeosContext& ctx, const GEOSGeometry* g) {
    GEOSContextHandle_t h = ctx.Handle();
    const int type = GEOSGeomTypeId_r(h, g);
    // Polygons give their boundary rings as lines; every other type is cloned, so the caller
    // always owns a new geometry.
    if (type == GEOS_POLYGON || type == GEOS_MULTIPOLYGON) {
        return GeometryPtr(GEOSBoundary_r(h, g), GeometryDeleter{h});
    }
    return GeometryPtr(GEOSGeom_clone_r(h, g), GeometryDeleter{h});
}

}  // namespace engine::detail
