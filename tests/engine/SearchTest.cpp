/*
 * Checks MapLayer's spatial searches against independent answers. The parameterised test writes
 * 300 random features of one geometry kind to a shapefile, reads them back through OGR into GEOS,
 * and requires SearchShape for each listed method and SearchByDistance for each distance to return
 * exactly the feature ids the GEOS reference picks, in ascending order. The edge tests pin
 * hand-checked cases: holes, boundaries and self-crossing polygons, rejected arguments, the part
 * layout VisitFeatures exposes, RecordsAt ordering, and a 20,000-point layer compared with a
 * brute-force rectangle scan.
 */
#include <gtest/gtest.h>

#define GEOS_USE_ONLY_R_API
#include <geos_c.h>

#include <cmath>
#include <random>
#include <sstream>

#include "SearchFixtures.h"
#include "TestFiles.h"
#include "engine/MapLayer.h"

using namespace engine;
using enginetest::FeatureSpec;
using enginetest::GeosReference;
using enginetest::RandomFeatures;
using enginetest::SearchShapes;

namespace {

// Collects the FeatureId of every record from first to last. An empty optional, as a rejected
// search returns, gives an empty vector, so a failed search and a search that finds nothing
// compare the same here.
std::vector<std::int64_t> IdsOf(std::optional<Recordset> rs) {
    std::vector<std::int64_t> ids;
    if (rs) {
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
            ids.push_back(rs->FeatureId());
        }
    }
    return ids;
}

// Parameterised by the OGR geometry type written to the layer, so one test body runs once for each
// kind listed in INSTANTIATE_TEST_SUITE_P.
class SearchTest : public ::testing::TestWithParam<OGRwkbGeometryType> {};

}  // namespace

TEST_P(SearchTest, EveryMethodAgreesWithGeosPredicates) {
    const OGRwkbGeometryType type = GetParam();
    enginetest::TempFolder dir;
    const std::string shp = dir.File("layer.shp");
    // The seed is offset by the type value, so each geometry kind gets its own random set of 300
    // features while every run stays reproducible.
    const auto features = RandomFeatures(type, 300, 7u + static_cast<unsigned>(type));
    ASSERT_TRUE(
        enginetest::WriteVector(shp, "ESRI Shapefile", type, {{"ID", OFTInteger, 9}}, features));
    MapLayer layer(shp);
    ASSERT_TRUE(layer.Valid());
    // Only wkbPolygon reaches the last branch in this instantiation, so it is the kind expected to
    // report 23.
    EXPECT_EQ(layer.ShapeType(), type == wkbPoint        ? 21
                                 : type == wkbMultiPoint ? 24
                                 : type == wkbLineString ? 22
                                                         : 23);

    // The reference reads the same file back through OGR, so both see the same coordinates.
    GeosReference geos;
    // stored[i] is the geometry of feature i: the expected id lists below are built from these
    // indexes, so this relies on OGR returning features in file order and MapLayer numbering them
    // from 0.
    std::vector<GEOSGeometry*> stored;
    GDALDatasetH ds = GDALOpenEx(shp.c_str(), GDAL_OF_VECTOR, nullptr, nullptr, nullptr);
    OGRLayerH ogr = GDALDatasetGetLayer(ds, 0);
    while (OGRFeatureH f = OGR_L_GetNextFeature(ogr)) {
        char* wkt = nullptr;
        OGR_G_ExportToWkt(OGR_F_GetGeometryRef(f), &wkt);
        // geos.Read returns a geometry that stays owned here until the loop at the end destroys
        // it.
        stored.push_back(geos.Read(wkt));
        CPLFree(wkt);
        OGR_F_Destroy(f);
    }
    GDALClose(ds);
    // A count mismatch would shift every index-to-id pairing, so the test stops here instead of
    // comparing the wrong features.
    ASSERT_EQ(stored.size(), features.size());

    std::size_t nonEmpty = 0;
    for (const auto& search : SearchShapes()) {
        GEOSGeometry* shape = geos.Read(search.wkt);
        // The same six method codes are pinned by hand in MethodMeaningsOnHandPickedCases below;
        // code 5 is rejected in the edge test.
        for (int method : {0, 2, 6, 8, 9, 12}) {
            std::vector<std::int64_t> expected;
            for (std::size_t i = 0; i < stored.size(); ++i) {
                if (geos.Expected(method, stored[i], shape,
                                  type == wkbPoint || type == wkbMultiPoint)) {
                    expected.push_back(static_cast<std::int64_t>(i));
                }
            }
            // Counts the shape-and-method pairs whose expected list is non-empty; the check at the
            // end uses it to prove that matches actually occurred.
            nonEmpty += expected.empty() ? 0 : 1;
            EXPECT_EQ(IdsOf(layer.SearchShape(search.shape, method, "")), expected)
                << search.label << " method " << method;
        }
        // Distance 0 reduces to plain intersection; 2.5 and 10 widen the reach so that nearby but
        // disjoint features are also selected.
        for (double d : {0.0, 2.5, 10.0}) {
            std::vector<std::int64_t> expected;
            for (std::size_t i = 0; i < stored.size(); ++i) {
                if (geos.Within(stored[i], shape, d)) {
                    expected.push_back(static_cast<std::int64_t>(i));
                }
            }
            EXPECT_EQ(IdsOf(layer.SearchByDistance(search.shape, d, "")), expected)
                << search.label << " distance " << d;
        }
        // Each search geometry is destroyed after all its methods and distances have been
        // compared.
        geos.Destroy(shape);
    }
    EXPECT_GT(nonEmpty, 10u);  // the comparison is not vacuous
    for (GEOSGeometry* g : stored) {
        geos.Destroy(g);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SearchTest,
                         ::testing::Values(wkbPoint, wkbMultiPoint, wkbLineString, wkbPolygon));

TEST(SearchEdgeTest, PointInPolygonSelfIntersectionAndBadArguments) {
    enginetest::TempFolder dir;
    const std::string shp = dir.File("areas.shp");
    ASSERT_TRUE(
        enginetest::WriteVector(shp, "ESRI Shapefile", wkbPolygon, {{"ID", OFTInteger, 4}},
                                {{"POLYGON((0 0,0 10,10 10,10 0,0 0),(4 4,6 4,6 6,4 6,4 4))", {0}},
                                 {"POLYGON((20 0,30 10,30 0,20 10,20 0))", {1}},  // a bow tie
                                 {"", {2}}}));
    MapLayer layer(shp);
    ASSERT_TRUE(layer.Valid());
    // (1, 1) lies inside the outer ring of feature 0 and outside its hole (4..6, 4..6), so only
    // feature 0 matches.
    EXPECT_EQ(IdsOf(layer.SearchShape(Point{1, 1}, 12, "")), std::vector<std::int64_t>{0});
    EXPECT_TRUE(IdsOf(layer.SearchShape(Point{5, 5}, 12, "")).empty());  // in the hole
    // x = 10 is on the right edge of the outer ring: a point on the boundary still counts as in
    // the polygon.
    EXPECT_EQ(IdsOf(layer.SearchShape(Point{10, 5}, 12, "")),
              std::vector<std::int64_t>{0});  // edge
    // The bow tie crosses itself at (25, 5); its left lobe is the triangle (20 0, 25 5, 20 10),
    // and (21, 5) falls inside it.
    EXPECT_EQ(IdsOf(layer.SearchShape(Point{21, 5}, 12, "")), std::vector<std::int64_t>{1});
    // The rectangle 19..31 by -1..11 encloses the whole bow tie but not the square, so method 9
    // returns only id 1.
    EXPECT_EQ(IdsOf(layer.SearchShape(Rectangle(19, -1, 31, 11), 9, "")),
              std::vector<std::int64_t>{1});

    std::string error;
    // 5 is not one of the accepted method codes: the call returns no recordset and fills the
    // optional error text.
    EXPECT_FALSE(layer.SearchShape(Point{1, 1}, 5, "", &error).has_value());
    EXPECT_FALSE(error.empty());
    // A default Shape and a Polygon with no rings are both refused instead of matching nothing.
    EXPECT_FALSE(layer.SearchShape(Shape{}, 6, "").has_value());
    EXPECT_FALSE(layer.SearchShape(Polygon{}, 6, "").has_value());
    EXPECT_FALSE(layer.SearchByDistance(Point{1, 1}, NAN, "").has_value());
    EXPECT_EQ(IdsOf(layer.SearchByDistance(Point{-3, 0}, -1, "")).size(), 0u);
    // A default-constructed MapLayer opens no file: searches on it are refused and its full record
    // set is empty.
    MapLayer invalid;
    EXPECT_FALSE(invalid.SearchExpression("").has_value());
    EXPECT_EQ(invalid.Records().Count(), 0);
}

TEST(SearchEdgeTest, VisitFeaturesGivesViewsInFeatureOrder) {
    enginetest::TempFolder dir;
    const std::string shp = dir.File("lines.shp");
    ASSERT_TRUE(enginetest::WriteVector(shp, "ESRI Shapefile", wkbMultiLineString,
                                        {{"ID", OFTInteger, 4}},
                                        {{"LINESTRING(50 50,60 60)", {0}},
                                         {"MULTILINESTRING((0 0,1 1,2 0),(5 5,6 6))", {1}},
                                         {"LINESTRING(1 1,3 3)", {2}}}));
    MapLayer layer(shp);
    std::vector<std::uint32_t> rows;
    // The window 0..10 excludes row 0, which lies at 50..60, so the callback must see rows 1 and 2
    // and in that order.
    layer.VisitFeatures(Rectangle(0, 0, 10, 10), [&](const FeatureView& f) {
        rows.push_back(f.Row());
        if (f.Row() == 1) {
            // A failed ASSERT inside the lambda only returns from this one callback call; the
            // outer row check still runs.
            ASSERT_EQ(f.PartCount(), 2u);
            ASSERT_EQ(f.PartSize(0), 3u);
            // Part coordinates are flat x, y pairs: part 0 is 0 0, 1 1, 2 0, so index 4 is the
            // third x, 2; part 1 is 5 5, 6 6, so index 3 is the second y, 6.
            EXPECT_EQ(f.Part(0)[4], 2.0);
            EXPECT_EQ(f.Part(1)[3], 6.0);
        }
    });
    EXPECT_EQ(rows, (std::vector<std::uint32_t>{1, 2}));
}

TEST(SearchEdgeTest, RecordsAtKeepTheGivenOrderAndDropMissingRows) {
    enginetest::TempFolder dir;
    const std::string shp = dir.File("points.shp");
    ASSERT_TRUE(enginetest::WriteVector(
        shp, "ESRI Shapefile", wkbPoint, {{"ID", OFTInteger, 4}},
        {{"POINT(0 0)", {10}}, {"POINT(1 1)", {11}}, {"POINT(2 2)", {12}}}));
    MapLayer layer(shp);
    // Rows 7 and 4294967295 do not exist in a three-point layer and are dropped; the remaining
    // rows keep the requested order 2 then 0, not file order.
    Recordset records = layer.RecordsAt({2, 7, 0, 4294967295u});
    ASSERT_EQ(records.Count(), 2);
    EXPECT_EQ(records.FeatureId(), 2);
    // Row 2 holds ID 12, read back as text "12".
    EXPECT_EQ(records.Fields("ID")->Text(), "12");
    records.MoveNext();
    EXPECT_EQ(records.FeatureId(), 0);
    EXPECT_EQ(layer.RecordsAt({}).Count(), 0);
}

TEST(SearchEdgeTest, DeepIndexFindsExactlyWhatAScanFinds) {
    // 20,000 points make a four-level index; duplicates and a cluster test its packing.
    enginetest::TempFolder dir;
    // Fixed seed: the same 20,000 points and 200 query rectangles on every run.
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> pos(-500, 500);
    std::vector<std::pair<double, double>> points;
    std::vector<FeatureSpec> features;
    for (int i = 0; i < 20000; ++i) {
        // Every tenth point (2,000 in all) sits exactly at (1, 2); the others have x in -500..500
        // and y in -0.5..0.5, so none of them can fall on y = 2.
        const double x = i % 10 == 0 ? 1.0 : pos(rng);
        const double y = i % 10 == 0 ? 2.0 : pos(rng) / 1000;  // a very flat cloud
        points.emplace_back(x, y);
        std::ostringstream wkt;
        // Seventeen significant digits let each double survive the WKT round trip exactly, so the
        // brute-force Contains test and the layer see identical coordinates.
        wkt.precision(17);
        wkt << "POINT(" << x << " " << y << ")";
        features.push_back({wkt.str(), {}});
    }
    const std::string shp = dir.File("cloud.shp");
    ASSERT_TRUE(enginetest::WriteVector(shp, "ESRI Shapefile", wkbPoint, {}, features));
    MapLayer layer(shp);
    ASSERT_TRUE(layer.Valid());
    std::uniform_real_distribution<double> size(0, 60);
    for (int q = 0; q < 200; ++q) {
        // Query heights are scaled by 1/1000 like the cloud's y values: up to 60 wide and 0.06
        // tall, keeping the rectangles proportionate to the flat cloud.
        const double x = pos(rng), y = pos(rng) / 1000, w = size(rng), h = size(rng) / 1000;
        const Rectangle r(x, y, x + w, y + h);
        std::vector<std::int64_t> expected;
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (r.Contains(Point{points[i].first, points[i].second})) {
                expected.push_back(static_cast<std::int64_t>(i));
            }
        }
        // The brute-force list is in ascending index order, so this also requires the index search
        // to return ids in feature order; q names the failing query.
        ASSERT_EQ(IdsOf(layer.SearchShape(r, 0, "")), expected) << q;
    }
    // A degenerate rectangle at (1, 2) must return all 2,000 duplicates and nothing else.
    EXPECT_EQ(IdsOf(layer.SearchShape(Rectangle(1, 2, 1, 2), 6, "")).size(), 2000u);
}

TEST(SearchEdgeTest, MethodMeaningsOnHandPickedCases) {
    // One small layer of each kind around the square (0 0, 10 10); each row: a search shape,
    // a method and the features it must find, as documented in MapLayer.h. GEOS gives the same
    // answers (the random comparison above); these rows pin the cases the documentation names.
    enginetest::TempFolder dir;
    const std::string polys = dir.File("polys.shp"), lines = dir.File("lines.shp"),
                      points = dir.File("points.shp");
    ASSERT_TRUE(enginetest::WriteVector(
        polys, "ESRI Shapefile", wkbPolygon, {{"ID", OFTInteger, 4}},
        {{"POLYGON((0 0,0 10,10 10,10 0,0 0),(4 4,6 4,6 6,4 6,4 4))", {0}},  // square, hole
         {"POLYGON((2 1,2 2,3 2,3 1,2 1))", {1}},                            // small, inside
         {"POLYGON((20 20,20 21,21 21,21 20,20 20))", {2}}}));               // far away
    ASSERT_TRUE(enginetest::WriteVector(lines, "ESRI Shapefile", wkbLineString,
                                        {{"ID", OFTInteger, 4}},
                                        {{"LINESTRING(1 1,3 3)", {0}},       // inside the square
                                         {"LINESTRING(-5 5,15 5)", {1}},     // across it
                                         {"LINESTRING(10 0,12 0)", {2}}}));  // from its corner
    ASSERT_TRUE(enginetest::WriteVector(
        points, "ESRI Shapefile", wkbPoint, {{"ID", OFTInteger, 4}},
        {{"POINT(5 5)", {0}}, {"POINT(10 5)", {1}}, {"POINT(11 11)", {2}}}));
    // Three separate layers, one of each kind, share the search shapes below.
    MapLayer polyLayer(polys), lineLayer(lines), pointLayer(points);
    const Rectangle square(0, 0, 10, 10);
    // The rectangle 1.5..3.5 by 0.5..2.5 wholly encloses polygon 1 (2..3, 1..2) and lies inside
    // polygon 0's outer ring, away from its hole.
    const Rectangle inner(1.5, 0.5, 3.5, 2.5);  // holds polygon 1, inside polygon 0
    // A polygon drawn crossing itself at (4 2): its left lobe holds polygon 1 and line 0.
    const Polygon bowTie{{{{0, -2}, {8, 6}, {8, -2}, {0, 6}, {0, -2}}}};
    struct Case {
        const char* what;
        // A pointer lets one table of cases address any of the three layers.
        MapLayer* layer;
        // The shape is stored by value so each case can hold a Point, Rectangle or Polygon.
        Shape shape;
        int method;
        // Ids in ascending order, the order searches return them.
        std::vector<std::int64_t> expected;
    };
    const Case cases[] = {
        {"extent of a far point", &polyLayer, Point{20.5, 20.5}, 0, {2}},
        {"square's edge is a line", &polyLayer, square, 2, {0}},
        {"inner rectangle crosses no edge of 0", &polyLayer, inner, 2, {}},
        {"area intersect", &polyLayer, inner, 6, {0, 1}},
        {"point in the hole", &polyLayer, Point{5, 5}, 12, {}},
        {"point on the boundary", &polyLayer, Point{10, 5}, 12, {0}},
        {"polygons containing the rectangle", &polyLayer, inner, 8, {0}},
        {"polygons inside the square", &polyLayer, square, 9, {0, 1}},
        {"lines crossing the square's outline", &lineLayer, square, 2, {1, 2}},
        {"lines touching the square", &lineLayer, square, 6, {0, 1, 2}},
        {"lines inside the square", &lineLayer, square, 9, {0}},
        {"no line contains an area", &lineLayer, square, 8, {}},
        {"a line contains a point on it", &lineLayer, Point{2, 2}, 8, {0}},
        {"points cross lines as they intersect", &pointLayer, square, 2, {0, 1}},
        {"points in the square, edge included", &pointLayer, square, 9, {0, 1}},
        {"a point contains only itself", &pointLayer, Point{10, 5}, 8, {1}},
        {"inside a self-crossing search polygon", &polyLayer, bowTie, 9, {1}},
        {"touching a self-crossing search polygon", &polyLayer, bowTie, 6, {0, 1}},
        {"a line inside one lobe", &lineLayer, bowTie, 9, {0}},
    };
    // The label in each failure message says which documented case broke.
    for (const auto& c : cases) {
        EXPECT_EQ(IdsOf(c.layer->SearchShape(c.shape, c.method, "")), c.expected) << c.what;
    }
}
