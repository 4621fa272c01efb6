/*
 * Checks SpatialJoin for every pair of point, multipoint, line and polygon layers against two
 * references: the rows found by searching the target with each source feature in turn, and GEOS
 * evaluating the relation feature by feature. TestLayer writes 90 random features plus hand-placed
 * border cases to a shapefile, opens it as a MapLayer, and reads the same file back through OGR
 * into GEOS geometries kept in row order. A second test stops a join through its progress callback
 * and feeds it bad relations, rows and layers.
 */
#include <gtest/gtest.h>

#include <set>

#include "SearchFixtures.h"
#include "TestFiles.h"
#include "engine/MapLayer.h"
#include "engine/SpatialJoin.h"

using namespace engine;

namespace {

// A label for failure messages and the OGR geometry type written for that kind.
struct Kind {
    const char* label;
    OGRwkbGeometryType type;
};

// The order matters: the parameterised test picks kinds by index 0 to 3.
const Kind kKinds[] = {{"points", wkbPoint},
                       {"multipoints", wkbMultiPoint},
                       {"lines", wkbLineString},
                       {"polygons", wkbPolygon}};

// Features of several parts, a hole with something inside it, and features that meet exactly
// on a border or a vertex: the same in both layers of a pair, so that they also meet each other.
std::vector<const char*> Extras(OGRwkbGeometryType type) {
    // Coordinates are shared across kinds, e.g. (20 50) is a polygon corner, a line end and a
    // point, so layers of different kinds also meet exactly.
    switch (type) {
        case wkbPoint:
            return {"POINT(80 80)", "POINT(34 32)", "POINT(50 30)", "POINT(20 50)"};
        case wkbMultiPoint:
            return {"MULTIPOINT((80 80),(31 31))", "MULTIPOINT((50 30),(64 12))"};
        case wkbLineString:
            return {"MULTILINESTRING((0 50,20 50),(30 50,30 60))", "LINESTRING(40 30,50 30)",
                    "LINESTRING(76 76,84 84)", "LINESTRING(34 30,34 34)"};
        default:
            return {
                "MULTIPOLYGON(((30 30,34 30,34 34,30 34,30 30)),((60 10,64 10,64 14,60 14,60 10)))",
                "POLYGON((70 70,90 70,90 90,70 90,70 70),(75 75,85 75,85 85,75 85,75 75))",
                "POLYGON((20 50,30 50,30 60,20 60,20 50))"};
    }
}

// A layer of random features of one kind with the hand-placed border cases, and the same
// geometries as GEOS reads them back through OGR.
struct TestLayer {
    // geos must outlive this object, since the destructor frees the geometries through it.
    TestLayer(const enginetest::TempFolder& dir, const Kind& kind, const std::string& name,
              unsigned seed, enginetest::GeosReference& geos)
        : geos_(geos) {
        const std::string shp = dir.File(name + ".shp");
        // A fixed seed keeps the random layer the same on every run.
        auto features = enginetest::RandomFeatures(kind.type, 90, seed);
        for (const char* wkt : Extras(kind.type)) {
            // Each extra gets an ID equal to its position in the list, continuing after the random
            // features.
            features.push_back({wkt, {static_cast<int>(features.size())}});
        }
        EXPECT_TRUE(enginetest::WriteVector(shp, "ESRI Shapefile", kind.type,
                                            {{"ID", OFTInteger, 9}}, features));
        layer = std::make_unique<MapLayer>(shp);
        // The file is reopened with GDAL so that GEOS sees the coordinates as stored in the
        // shapefile, the same ones MapLayer reads.
        GDALDatasetH ds = GDALOpenEx(shp.c_str(), GDAL_OF_VECTOR, nullptr, nullptr, nullptr);
        OGRLayerH ogr = GDALDatasetGetLayer(ds, 0);
        // The test indexes geometries by row number, so this relies on OGR returning features in
        // row order.
        while (OGRFeatureH f = OGR_L_GetNextFeature(ogr)) {
            char* wkt = nullptr;
            OGR_G_ExportToWkt(OGR_F_GetGeometryRef(f), &wkt);
            geometries.push_back(geos.Read(wkt));
            CPLFree(wkt);
            OGR_F_Destroy(f);
        }
        GDALClose(ds);
    }
    // Geometries come from geos.Read and are handed back to the same GeosReference.
    ~TestLayer() {
        for (GEOSGeometry* g : geometries) {
            geos_.Destroy(g);
        }
    }
    std::unique_ptr<MapLayer> layer;
    std::vector<GEOSGeometry*> geometries;

private:
    enginetest::GeosReference& geos_;
};

// What the searches by one shape give, source feature by source feature, joined.
std::vector<std::uint32_t> PerFeature(const MapLayer& target, const MapLayer& source,
                                      const std::vector<std::uint32_t>& rows,
                                      const JoinRelation& relation) {
    // A set removes duplicates and sorts, giving the same form as the join's own row list.
    std::set<std::uint32_t> found;
    for (std::uint32_t row : rows) {
        const Shape shape = source.Feature(row).ToShape();
        // A relation with a distance searches by distance and ignores the method; otherwise it
        // searches by the method number.
        auto rs = relation.distance ? target.SearchByDistance(shape, *relation.distance, "")
                                    : target.SearchShape(shape, relation.method, "");
        // A search that returns nothing adds no rows.
        if (rs) {
            for (std::uint32_t r : rs->Rows()) {
                found.insert(r);
            }
        }
    }
    return {found.begin(), found.end()};
}

// Row numbers 0 to FeatureCount() - 1, i.e. every source feature.
std::vector<std::uint32_t> AllRows(const MapLayer& layer) {
    std::vector<std::uint32_t> rows(layer.FeatureCount());
    for (std::uint32_t i = 0; i < rows.size(); ++i) {
        rows[i] = i;
    }
    return rows;
}

// Six relations by method number alone and two by distance, 0 and 2.5.
const JoinRelation kRelations[] = {{0, {}}, {2, {}},  {6, {}},  {8, {}},
                                   {9, {}}, {12, {}}, {0, 0.0}, {0, 2.5}};

// Names the relation in failure messages.
std::string Label(const JoinRelation& r) {
    return r.distance ? "distance " + std::to_string(*r.distance)
                      : "method " + std::to_string(r.method);
}

// The parameters are the indexes of the target kind and the source kind in kKinds.
class SpatialJoinTest : public ::testing::TestWithParam<std::tuple<int, int>> {};

}  // namespace

TEST_P(SpatialJoinTest, GivesWhatTheSearchesByEachSourceFeatureGiveAndWhatGeosSays) {
    const Kind& targetKind = kKinds[std::get<0>(GetParam())];
    const Kind& sourceKind = kKinds[std::get<1>(GetParam())];
    enginetest::TempFolder dir;
    enginetest::GeosReference geos;
    TestLayer target(dir, targetKind, "target", 11u, geos);
    TestLayer source(dir, sourceKind, "source", 29u, geos);
    ASSERT_TRUE(target.layer->Valid() && source.layer->Valid());
    // Point-like targets change how the GEOS reference judges the method, so the flag is passed
    // on.
    const bool pointTarget = targetKind.type == wkbPoint || targetKind.type == wkbMultiPoint;

    // Every third feature leaves out the polygon fixture that covers the whole square.
    std::vector<std::uint32_t> everyThird;
    // Rows 0, 3, 6 and so on.
    for (std::uint32_t r = 0; r < source.layer->FeatureCount(); r += 3) {
        everyThird.push_back(r);
    }
    std::size_t nonEmpty = 0;
    for (const auto& relation : kRelations) {
        // Each relation is joined twice, once from all source rows and once from the subset.
        for (const auto& rows : {AllRows(*source.layer), everyThird}) {
            const JoinResult joined =
                SpatialJoin(*target.layer, *source.layer, rows, relation, nullptr);
            // No progress object is passed, so the join must run to the end.
            ASSERT_TRUE(joined.valid && joined.complete);
            EXPECT_EQ(joined.rows, PerFeature(*target.layer, *source.layer, rows, relation))
                << targetKind.label << " from " << sourceKind.label << ", " << Label(relation)
                << ", " << rows.size() << " sources";

            std::vector<std::uint32_t> expected;
            // A target row is expected if the relation holds with any of the sources. break keeps
            // each row once, and the outer loop keeps them ascending, matching the join's order.
            for (std::uint32_t t = 0; t < target.geometries.size(); ++t) {
                for (std::uint32_t s : rows) {
                    GEOSGeometry* tg = target.geometries[t];
                    GEOSGeometry* sg = source.geometries[s];
                    if (relation.distance ? geos.Within(tg, sg, *relation.distance)
                                          : geos.Expected(relation.method, tg, sg, pointTarget)) {
                        expected.push_back(t);
                        break;
                    }
                }
            }
            EXPECT_EQ(joined.rows, expected) << "GEOS: " << targetKind.label << " from "
                                             << sourceKind.label << ", " << Label(relation);
            // Counts only runs whose answer is neither empty nor every target, since those would
            // pass even if the join ignored the geometry.
            nonEmpty += expected.empty() || expected.size() == target.geometries.size() ? 0 : 1;
        }
    }
    // Eight relations over two row sets make 16 runs per kind pair, and more than four of them
    // must be informative.
    EXPECT_GT(nonEmpty, 4u);  // the comparison tells found from not found
}

// Four target kinds by four source kinds give 16 instances.
INSTANTIATE_TEST_SUITE_P(KindPairs, SpatialJoinTest,
                         ::testing::Combine(::testing::Range(0, 4), ::testing::Range(0, 4)));

namespace {

// Stops the join at its second question, as the Cancel button does.
class StopSoon : public JoinProgress {
public:
    // Records every question and allows only the first: it returns true after one call and false
    // from the second on.
    bool Continue(std::size_t done, std::size_t total) override {
        calls.emplace_back(done, total);
        return calls.size() < 2;
    }
    std::vector<std::pair<std::size_t, std::size_t>> calls;
};

}  // namespace

TEST(SpatialJoinEdgeTest, StoppedJoinKeepsWhatItFoundAndBadArgumentsGiveNothing) {
    enginetest::TempFolder dir;
    std::vector<enginetest::FeatureSpec> points;
    // A 100×100 grid of points with x = i % 100 and y = i / 100, so i = 250 lies at (50, 2).
    for (int i = 0; i < 10000; ++i) {
        points.push_back(
            {"POINT(" + std::to_string(i % 100) + " " + std::to_string(i / 100) + ")", {i}});
    }
    ASSERT_TRUE(enginetest::WriteVector(dir.File("p.shp"), "ESRI Shapefile", wkbPoint,
                                        {{"ID", OFTInteger, 9}}, points));
    // One square from -1 to 200 that contains every grid point.
    ASSERT_TRUE(enginetest::WriteVector(dir.File("a.shp"), "ESRI Shapefile", wkbPolygon,
                                        {{"ID", OFTInteger, 9}},
                                        {{"POLYGON((-1 -1,-1 200,200 200,200 -1,-1 -1))", {0}}}));
    const MapLayer target(dir.File("p.shp"));
    const MapLayer area(dir.File("a.shp"));
    StopSoon stop;
    // A single source feature, with the progress object that refuses the second question.
    const JoinResult partial = SpatialJoin(target, area, {0}, {6, {}}, &stop);
    EXPECT_FALSE(partial.complete);
    ASSERT_EQ(stop.calls.size(), 2u);
    // The first question reports 0 done out of the 10000 target features.
    EXPECT_EQ(stop.calls[0], std::make_pair(std::size_t{0}, std::size_t{10000}));
    // Everything lies inside the area: what was found is every point before the stop.
    ASSERT_FALSE(partial.rows.empty());
    EXPECT_LT(partial.rows.size(), 10000u);
    // The rows kept are as many as the join reported done when it was stopped.
    EXPECT_EQ(partial.rows.size(), stop.calls[1].first);
    // With every point inside, the rows found are 0 to n - 1 without gaps.
    EXPECT_EQ(partial.rows.back() + 1, partial.rows.size());

    // The same join without progress finds every point.
    EXPECT_EQ(SpatialJoin(target, area, {0}, {6, {}}).rows.size(), 10000u);
    // Method 7 and a NaN distance are rejected as invalid relations.
    EXPECT_FALSE(SpatialJoin(target, area, {0}, {7, {}}).valid);
    EXPECT_FALSE(SpatialJoin(target, area, {0}, {0, std::nan("")}).valid);
    // Rows past the end, repeated rows and an invalid layer.
    EXPECT_TRUE(SpatialJoin(target, area, {5, 9}, {6, {}}).rows.empty());
    // The repeated row 0 and the row 3 past the end change nothing: the one valid feature still
    // finds every point.
    EXPECT_EQ(SpatialJoin(target, area, {0, 0, 3}, {6, {}}).rows.size(), 10000u);
    // A default MapLayer is not valid and joins nothing.
    EXPECT_TRUE(SpatialJoin(MapLayer(), area, {0}, {6, {}}).rows.empty());
    // A negative distance counts as touching.
    EXPECT_EQ(SpatialJoin(area, target, {0}, {0, -5.0}).rows, std::vector<std::uint32_t>{0});
}
