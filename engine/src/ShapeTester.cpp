/*
 * Tests candidate features against one search shape through GEOS prepared geometry. Matches
 * converts a feature with ToGeos, and Evaluate picks a prepared predicate for the search method.
 * GEOS answers 1 for true, 0 for false and 2 for an error; on 2 the candidate is retried once
 * after GEOSMakeValid. The search shape's linework and its prepared form are built on the first
 * LineCross test and stored in mutable members, so const calls can write them.
 */
#include "ShapeTester.h"

namespace engine::detail {

ShapeTester::ShapeTester(const GeosContext& ctx, GeometryPtr shape)
    : ctx_(ctx), h_(ctx.Handle()), shape_(std::move(shape)) {
    prepared_ = PreparedPtr(GEOSPrepare_r(h_, shape_.get()), PreparedDeleter{h_});
}

bool ShapeTester::Matches(SearchMethod method, const FeatureView& feature) const {
    const GeometryPtr g = ToGeos(ctx_, feature);
    // A feature that cannot be converted never matches.
    return g && Matches(method, feature.Type(), g.get());
}

bool ShapeTester::Matches(SearchMethod method, ShapeType type, const GEOSGeometry* g) const {
    char r = Evaluate(method, type, g);
    if (r == 2) {
        // GEOS could not evaluate it (a polygon crossing itself): try its repaired form.
        const GeometryPtr valid(GEOSMakeValid_r(h_, g), GeometryDeleter{h_});
        // If GEOSMakeValid fails, the result is 0, so the feature does not match.
        r = valid ? Evaluate(method, type, valid.get()) : 0;
    }
    return r == 1;
}

bool ShapeTester::WithinDistance(const FeatureView& feature, double distance) const {
    const GeometryPtr g = ToGeos(ctx_, feature);
    return g && WithinDistance(g.get(), distance);
}

bool ShapeTester::WithinDistance(const GEOSGeometry* g, double distance) const {
    char r = GEOSPreparedDistanceWithin_r(h_, prepared_.get(), g, distance);
    if (r == 2) {
        const GeometryPtr valid(GEOSMakeValid_r(h_, g), GeometryDeleter{h_});
        r = valid ? GEOSPreparedDistanceWithin_r(h_, prepared_.get(), valid.get(), distance) : 0;
    }
    return r == 1;
}

char ShapeTester::Evaluate(SearchMethod method, ShapeType type, const GEOSGeometry* g) const {
    switch (method) {
        case SearchMethod::LineCross:
            // Points have no linework, so LineCross on point or multipoint features falls through
            // to a plain intersection test.
            if (type != ShapeType::Point && type != ShapeType::MultiPoint) {
                return LinesMeet(g);
            }
            [[fallthrough]];
        case SearchMethod::Intersect:
            return GEOSPreparedIntersects_r(h_, prepared_.get(), g);
        case SearchMethod::Containing:
        case SearchMethod::PointInPolygon:
            // CoveredBy with the search shape prepared means the feature covers the search shape;
            // PointInPolygon uses the same test.
            return GEOSPreparedCoveredBy_r(h_, prepared_.get(), g);
        case SearchMethod::ContainedBy:
            return GEOSPreparedCovers_r(h_, prepared_.get(), g);
        // Gives 0, so Matches is false for this method.
        case SearchMethod::ExtentOverlap:
            break;
    }
    return 0;
}

char ShapeTester::LinesMeet(const GEOSGeometry* g) const {
    if (!lineworkPrepared_) {
        linework_ = Linework(ctx_, shape_.get());
        if (linework_) {
            lineworkPrepared_ =
                PreparedPtr(GEOSPrepare_r(h_, linework_.get()), PreparedDeleter{h_});
        }
    }
    if (!lineworkPrepared_) {
        // Answering 2 sends Matches to the repaired-candidate retry, which also fails here;
        // because lineworkPrepared_ stays null, each later call tries to build the linework again.
        return 2;
    }
    const int type = GEOSGeomTypeId_r(h_, g);
    // Polygon candidates are first converted by Linework, so only their linework is compared with
    // the search shape's.
    if (type != GEOS_POLYGON && type != GEOS_MULTIPOLYGON) {
        return GEOSPreparedIntersects_r(h_, lineworkPrepared_.get(), g);  // already lines
    }
    const GeometryPtr lines = Linework(ctx_, g);
    return lines ? GEOSPreparedIntersects_r(h_, lineworkPrepared_.get(), lines.get()) : 2;
}

}  // namespace engine::detail
