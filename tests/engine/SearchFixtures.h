/*
 * Provides fixtures for the shape-search and join tests. RandomFeatures builds seeded WKT features
 * of four kinds plus two fixed edge cases. SearchShapes pairs each engine search shape with WKT
 * for the same geometry. GeosReference turns a feature and a shape into the answer GEOS gives for
 * a numbered search method. A test reads both WKT strings through one GeosReference, calls
 * Expected or Within, and must Destroy each geometry it read.
 */
#pragma once

// Reproducible features of every kind and GEOS's own answers, shared by the tests of the
// searches by one shape and of the joins.

#define GEOS_USE_ONLY_R_API
#include <geos_c.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "engine/Shapes.h"

namespace enginetest {

using engine::Ellipse;
using engine::Line;
using engine::Point;
using engine::Polygon;
using engine::Rectangle;
using engine::Ring;
using engine::Shape;

// Random but reproducible features of each kind over a 100 × 100 square.
inline std::vector<FeatureSpec> RandomFeatures(OGRwkbGeometryType type, int count, unsigned seed) {
    // The same seed always gives the same features, and each feature gets its index as its only
    // attribute.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> pos(0, 100), size(0.5, 12);
    std::vector<FeatureSpec> features;
    for (int i = 0; i < count; ++i) {
        std::ostringstream wkt;
        // Seventeen significant digits let every coordinate be read back as the same double.
        wkt.precision(17);
        const double x = pos(rng), y = pos(rng);
        if (type == wkbPoint) {
            wkt << "POINT(" << x << " " << y << ")";
        } else if (type == wkbMultiPoint) {
            wkt << "MULTIPOINT((" << x << " " << y << ")";
            // A multipoint gets i % 4 extra points, each offset from the first point by −5.5 … 6
            // on each axis.
            for (int k = 0; k < i % 4; ++k) {
                wkt << ",(" << x + size(rng) - 6 << " " << y + size(rng) - 6 << ")";
            }
            wkt << ")";
        } else if (type == wkbLineString) {
            wkt << "LINESTRING(" << x << " " << y;
            for (int k = 0; k < 4; ++k) {
                wkt << "," << x + size(rng) - 6 << " " << y + size(rng) - 6;
            }
            wkt << ")";
        } else {
            // The ring has 9 vertices: 8 around the centre, alternating between radius r and 0.6
            // r, and a ninth, where k % 8 is 0, that closes the ring on the first vertex.
            const double r = size(rng);
            wkt << "POLYGON((";
            for (int k = 0; k <= 8; ++k) {
                const double a = -2 * M_PI * (k % 8) / 8;  // clockwise, as shapefiles store
                const double rr = r * (k % 2 == 0 ? 1.0 : 0.6);
                wkt << (k ? "," : "") << x + rr * std::cos(a) << " " << y + rr * std::sin(a);
            }
            wkt << ")";
            if (i % 5 == 0) {  // some with a hole
                wkt << ",(" << x - 0.2 << " " << y - 0.2 << "," << x - 0.2 << " " << y + 0.2 << ","
                    << x + 0.2 << " " << y + 0.2 << "," << x + 0.2 << " " << y - 0.2 << ","
                    << x - 0.2 << " " << y - 0.2 << ")";
            }
            wkt << ")";
        }
        features.push_back({wkt.str(), {i}});
    }
    // Exact cases: a feature touching the search rectangle's edge, one on its corner.
    if (type == wkbPoint) {
        // (40, 40) lies on the right edge of Rectangle(20, 25, 40, 45), and (20, 45) on its corner
        // at the smallest x and largest y.
        features.push_back({"POINT(40 40)", {count}});
        features.push_back({"POINT(20 45)", {count + 1}});
    } else if (type == wkbMultiPoint) {
        features.push_back({"MULTIPOINT((40 40),(45 30))", {count}});
        features.push_back({"MULTIPOINT((20 45),(21 44))", {count + 1}});
    } else if (type == wkbLineString) {
        features.push_back({"LINESTRING(40 40,45 30)", {count}});
        features.push_back({"LINESTRING(20 45,60 45)", {count + 1}});
    } else {
        features.push_back({"POLYGON((40 40,50 40,50 30,40 40))", {count}});
        // This polygon covers the whole 100 × 100 square.
        features.push_back({"POLYGON((0 0,0 100,100 100,100 0,0 0))", {count + 1}});
    }
    return features;
}

// Writes the ring's vertices as comma-separated x y pairs with no parentheses; callers add them.
inline std::string RingWkt(const Ring& ring) {
    std::ostringstream s;
    s.precision(17);
    for (std::size_t i = 0; i < ring.size(); ++i) {
        s << (i ? "," : "") << ring[i].X << " " << ring[i].Y;
    }
    return s.str();
}

// The engine shape and its WKT must describe the same geometry, so GEOS's answer can serve as the
// expected one.
struct SearchCase {
    std::string label;
    Shape shape;
    std::string wkt;
};

inline std::vector<SearchCase> SearchShapes() {
    // GEOS gets the circle as the polygon of its Outline ring, so both sides test the same
    // vertices.
    const Ellipse circle = Ellipse::Circle({60, 60}, 9);
    return {
        {"rectangle", Rectangle(20, 25, 40, 45), "POLYGON((20 25,40 25,40 45,20 45,20 25))"},
        {"polygon", Polygon{{{{10, 10}, {70, 20}, {40, 70}, {10, 10}}}},
         "POLYGON((10 10,70 20,40 70,10 10))"},
        {"line", Line{{{{5, 95}, {95, 5}}}}, "LINESTRING(5 95,95 5)"},
        {"point", Point{45, 35}, "POINT(45 35)"},
        {"ellipse", circle, "POLYGON((" + RingWkt(circle.Outline()) + "))"},
    };
}

class GeosReference {
public:
    // One context and one WKT reader serve every call; the destructor frees the reader before it
    // finishes the context.
    GeosReference() : h_(GEOS_init_r()), reader_(GEOSWKTReader_create_r(h_)) {}
    ~GeosReference() {
        GEOSWKTReader_destroy_r(h_, reader_);
        GEOS_finish_r(h_);
    }
    // The caller owns the returned geometry and frees it with Destroy.
    GEOSGeometry* Read(const std::string& wkt) {
        return GEOSWKTReader_read_r(h_, reader_, wkt.c_str());
    }
    // Polygons become their boundary and everything else a copy, so the caller must destroy the
    // result in every case.
    GEOSGeometry* Linework(const GEOSGeometry* g) {
        const int t = GEOSGeomTypeId_r(h_, g);
        return t == GEOS_POLYGON || t == GEOS_MULTIPOLYGON ? GEOSBoundary_r(h_, g)
                                                           : GEOSGeom_clone_r(h_, g);
    }
    bool Expected(int method, GEOSGeometry* feature, GEOSGeometry* shape, bool pointLayer) {
        switch (method) {
            case 0: {
                double a[4], b[4];
                GEOSGeom_getXMin_r(h_, feature, &a[0]), GEOSGeom_getYMin_r(h_, feature, &a[1]);
                GEOSGeom_getXMax_r(h_, feature, &a[2]), GEOSGeom_getYMax_r(h_, feature, &a[3]);
                GEOSGeom_getXMin_r(h_, shape, &b[0]), GEOSGeom_getYMin_r(h_, shape, &b[1]);
                GEOSGeom_getXMax_r(h_, shape, &b[2]), GEOSGeom_getYMax_r(h_, shape, &b[3]);
                // The boxes are XMin, YMin, XMax, YMax. The comparisons are strict, so boxes that
                // only touch still count.
                return !(a[0] > b[2] || a[2] < b[0] || a[1] > b[3] || a[3] < b[1]);
            }
            case 2: {
                if (pointLayer) {
                    return GEOSIntersects_r(h_, feature, shape) == 1;
                }
                // Other layers compare only linework, so a feature lying wholly inside a polygon's
                // interior without reaching its boundary does not count.
                GEOSGeometry* fl = Linework(feature);
                GEOSGeometry* sl = Linework(shape);
                const bool r = GEOSIntersects_r(h_, fl, sl) == 1;
                GEOSGeom_destroy_r(h_, fl);
                GEOSGeom_destroy_r(h_, sl);
                return r;
            }
            case 6:
                return GEOSIntersects_r(h_, feature, shape) == 1;
            case 8:
            // Methods 8 and 12 both ask whether the feature covers the shape; method 9 asks
            // whether the shape covers the feature.
            case 12:
                return GEOSCovers_r(h_, feature, shape) == 1;
            case 9:
                return GEOSCoveredBy_r(h_, feature, shape) == 1;
        }
        // Any other method number gives false.
        return false;
    }
    bool Within(GEOSGeometry* feature, GEOSGeometry* shape, double d) {
        double distance = 0;
        GEOSDistance_r(h_, feature, shape, &distance);
        // The distance limit is inclusive.
        return distance <= d;
    }
    void Destroy(GEOSGeometry* g) { GEOSGeom_destroy_r(h_, g); }

private:
    GEOSContextHandle_t h_;
    GEOSWKTReader* reader_;
};

}  // namespace enginetest
