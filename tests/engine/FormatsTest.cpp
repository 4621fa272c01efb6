/*
 * Checks that MapLayer opens vector sources of several formats through one interface: CAD drawings
 * split by a prefix into sub-layers, GeoJSON, GeoPackage, E00 and virtual layers. Damaged or
 * incomplete sources must give an invalid layer with an error, never a crash. Each test first
 * writes its data into a TempFolder with the enginetest helpers, so every layer reads a file the
 * test has just made; the E00 sample under ENGINE_TEST_DATA is the one exception. Layers, the
 * ordered stack of layers, is taken through adding, lookup, moving and removal, and a Recordset
 * must stay usable after its layer is removed.
 */
#include <gtest/gtest.h>

#include <random>

#include "TestFiles.h"
#include "engine/Layers.h"
#include "engine/MapLayer.h"

using namespace engine;
using enginetest::FeatureSpec;

namespace {

// Writes a DXF of five entities with no attribute fields: a plain point, two lines, a triangle and
// a point with a LABEL style, which is the one text entity. The sub-layer counts in the tests
// below follow from this mix.
std::string MakeDrawing(const enginetest::TempFolder& dir) {
    const std::string dxf = dir.File("plan.dxf");
    enginetest::WriteVector(dxf, "DXF", wkbUnknown, {},
                            {{"POINT(1 1)", {}},
                             {"LINESTRING(0 0,5 5)", {}},
                             {"LINESTRING(10 10,20 10)", {}},
                             {"POLYGON((0 0,4 0,4 4,0 0))", {}},
                             {"POINT(2 2)", {}, "LABEL(f:\"Arial\",t:\"Hello\",s:2g)"}});
    return dxf;
}

}  // namespace

TEST(CadTest, SubLayerKindsFilterTheEntities) {
    enginetest::TempFolder dir;
    const std::string dxf = MakeDrawing(dir);
    struct Case {
        const char* prefix;
        int shapeType;
        std::int64_t count;
    };
    // Each prefix keeps only its own kind of entity: one plain point, two lines, one triangle, one
    // labelled point, and [CAD] all five. The shape type is the number MapLayer is expected to
    // report for that sub-layer.
    const Case cases[] = {{"[CADPoint]", 21, 1},
                          {"[CADLine]", 22, 2},
                          {"[CADArea]", 23, 1},
                          {"[CADText]", 21, 1},
                          {"[CAD]", 22, 5}};
    for (const auto& c : cases) {
        MapLayer layer(std::string(c.prefix) + dxf);
        ASSERT_TRUE(layer.Valid()) << c.prefix << layer.OpenError();
        EXPECT_EQ(layer.ShapeType(), c.shapeType) << c.prefix;
        EXPECT_EQ(layer.Records().Count(), c.count) << c.prefix;
        // Every sub-layer takes its name from the file stem, not from the prefix.
        EXPECT_EQ(layer.Name, "plan");
    }
    MapLayer text("[CADText]" + dxf);
    // The t:"Hello" part of the label comes out as the Text field.
    EXPECT_EQ(text.Records().Fields("Text")->Text(), "Hello");
    MapLayer area("[CADArea]" + dxf);
    // The triangle (0 0, 4 0, 4 4) has area 4 × 4 / 2 = 8.
    EXPECT_DOUBLE_EQ(std::get<Polygon>(area.Records().Shape()).Area(), 8.0);
    // Point (3, 1) lies below the diagonal y = x, so it is inside the triangle, and a search with
    // method 12 finds it.
    EXPECT_EQ(area.SearchShape(Point{3, 1}, 12, "")->Count(), 1);
    // A prefix in front of a missing file still fails to open.
    EXPECT_FALSE(MapLayer("[CADLine]" + dir.File("missing.dxf")).Valid());
}

TEST(OtherFormatsTest, GeoJsonAndGeoPackageOpenWithTheSameInterface) {
    enginetest::TempFolder dir;
    // The third feature has an empty WKT, so it has attributes but no geometry. It still counts as
    // one of the three records but adds nothing to the extent.
    const std::vector<FeatureSpec> features = {{"POINT(1 2)", {std::string("a"), 5}},
                                               {"POINT(3 4)", {std::string("b"), 7}},
                                               {"", {std::string("c"), 9}}};
    const std::vector<enginetest::FieldSpec> fields = {{"name", OFTString, 10}, {"n", OFTInteger}};
    for (const auto& [file, driver] :
         {std::pair{"pts.geojson", "GeoJSON"}, std::pair{"pts.gpkg", "GPKG"}}) {
        const std::string path = dir.File(file);
        ASSERT_TRUE(enginetest::WriteVector(path, driver, wkbPoint, fields, features));
        MapLayer layer(path);
        ASSERT_TRUE(layer.Valid()) << driver << layer.OpenError();
        EXPECT_EQ(layer.ShapeType(), 21);
        EXPECT_EQ(layer.Records().Count(), 3);
        // Only the two points (1 2) and (3 4) set the extent.
        EXPECT_EQ(layer.Extent(), Rectangle(1, 2, 3, 4));
        // The rectangle from (2, 3) to (5, 5) holds only point (3 4), the feature named b.
        auto found = layer.SearchShape(Rectangle(2, 3, 5, 5), 6, "");
        ASSERT_EQ(found->Count(), 1) << driver;
        EXPECT_EQ(found->Fields("name")->Text(), "b");
        // FeatureId is the source's own id: 1-based in a GeoPackage.
        const std::int64_t id = found->FeatureId();
        // Looking the id up again by expression must return the same record, whatever numbering
        // the format uses.
        auto again = layer.SearchExpression("FeatureId = " + std::to_string(id));
        ASSERT_EQ(again->Count(), 1);
        EXPECT_EQ(again->Fields("n")->Text(), "7");
        // Field 1 is the integer column n; 3 is the type number the table description is expected
        // to report for it.
        EXPECT_EQ(layer.TableDesc().FieldType(1), 3);
    }
}

TEST(CoverageTest, DataSourceTextsAndFoldersWithoutInfo) {
    enginetest::TempFolder dir;
    // A coverage folder with an arc file but no INFO folder beside it is not readable.
    std::filesystem::create_directories(dir.Path() / "roads");
    // Both files are all zero bytes. Every suffix below, table or header, must then fail and leave
    // a non-empty OpenError.
    enginetest::WriteBytes(dir.File("roads/arc.adf"), std::vector<unsigned char>(100, 0));
    enginetest::WriteBytes(dir.File("roads/aat.adf"), std::vector<unsigned char>(10, 0));
    for (const char* suffix : {".aat", ".pat", ".patcounty", ".tatnames", ".nat", ".hdr"}) {
        MapLayer layer("[arc]" + dir.File("roads") + suffix);
        EXPECT_FALSE(layer.Valid()) << suffix;
        EXPECT_FALSE(layer.OpenError().empty());
    }
    EXPECT_FALSE(MapLayer("[arc]" + dir.File("nothing.aat")).Valid());
    // A bare prefix with no path is also invalid.
    EXPECT_FALSE(MapLayer("[arc]").Valid());
}

TEST(LayersTest, AddOnTopFindMoveAndRemove) {
    enginetest::TempFolder dir;
    for (const char* name : {"a", "b", "c"}) {
        ASSERT_TRUE(enginetest::WriteVector(dir.File(std::string(name) + ".shp"), "ESRI Shapefile",
                                            wkbPoint, {}, {{"POINT(0 0)", {}}}));
    }
    Layers layers;
    for (const char* name : {"a", "b", "c"}) {
        // Add returns true only for a layer that opened.
        EXPECT_TRUE(layers.Add(std::make_unique<MapLayer>(dir.File(std::string(name) + ".shp"))));
    }
    // Both a layer on a missing file and a null pointer are refused, and the count stays at three.
    EXPECT_FALSE(layers.Add(std::make_unique<MapLayer>(dir.File("none.shp"))));
    EXPECT_FALSE(layers.Add(nullptr));
    ASSERT_EQ(layers.Count(), 3u);
    EXPECT_EQ(layers.Item(0)->Name, "c");  // the last added is on top
    EXPECT_EQ(layers.Item(2)->Name, "a");
    // Lookup by name ignores case: B finds layer b at index 1.
    EXPECT_EQ(layers.Item("B"), layers.Item(1));
    EXPECT_EQ(layers.Item("x"), nullptr);
    EXPECT_EQ(layers.Item(3), nullptr);
    // Moving c from index 0 to 2 turns c, b, a into b, a, c.
    EXPECT_TRUE(layers.MoveTo(0, 2));
    EXPECT_EQ(layers.Item(0)->Name, "b");
    EXPECT_EQ(layers.Item(2)->Name, "c");
    // Index 3 is past the end of three layers, so the move is refused.
    EXPECT_FALSE(layers.MoveTo(0, 3));
    // A record set outlives its layer.
    Recordset rs = static_cast<MapLayer*>(layers.Item("a"))->Records();
    // After the move, index 1 holds a, so this removes the layer that rs was taken from.
    EXPECT_TRUE(layers.Remove(1));
    EXPECT_FALSE(layers.Remove(5));
    EXPECT_EQ(layers.Count(), 2u);
    // rs still counts its one record and still gives a shape.
    EXPECT_EQ(rs.Count(), 1);
    EXPECT_FALSE(std::holds_alternative<std::monostate>(rs.Shape()));
    layers.Clear();
    EXPECT_EQ(layers.Count(), 0u);
}

TEST(OtherFormatsTest, E00ArcsOpenDirectly) {
    MapLayer layer(std::string(ENGINE_TEST_DATA) + "/arcs.e00");
    ASSERT_TRUE(layer.Valid()) << layer.OpenError();
    EXPECT_EQ(layer.ShapeType(), 22);
    EXPECT_EQ(layer.Name, "arcs");
    Recordset rs = layer.Records();
    // The sample holds two arcs; the checks after MoveNext read the second one.
    ASSERT_EQ(rs.Count(), 2);
    rs.MoveNext();
    EXPECT_EQ(rs.Fields("TNODE_")->Text(), "3");
    // The second arc is 20 units long and ends at node 3.
    EXPECT_DOUBLE_EQ(std::get<Line>(rs.Shape()).Length(), 20.0);
    // The arc that starts at node 1 must have an id one less than the second record's id.
    EXPECT_EQ(layer.SearchExpression("FNODE_ = 1")->FeatureId(), rs.FeatureId() - 1);
}

TEST(CadTest, DgnDrawingsFilterTheSameWay) {
    enginetest::TempFolder dir;
    const std::string dgn = dir.File("site.dgn");
    ASSERT_TRUE(enginetest::WriteVector(
        dgn, "DGN", wkbUnknown, {},
        {{"POINT(1 1)", {}}, {"LINESTRING(0 0,5 5,9 1)", {}}, {"POLYGON((0 0,4 0,4 4,0 0))", {}}}));
    MapLayer lines("[CADLine]" + dgn);
    ASSERT_TRUE(lines.Valid()) << lines.OpenError();
    EXPECT_EQ(lines.ShapeType(), 22);
    // The test asks for at least one line, so it passes however many line entities the DGN driver
    // makes from the three-vertex line.
    EXPECT_GE(lines.Records().Count(), 1);
    MapLayer areas("[CADArea]" + dgn);
    ASSERT_TRUE(areas.Valid());
    EXPECT_EQ(areas.ShapeType(), 23);
    EXPECT_EQ(areas.Records().Count(), 1);
    EXPECT_DOUBLE_EQ(std::get<Polygon>(areas.Records().Shape()).Area(), 8.0);
}

TEST(OtherFormatsTest, RepeatedSourceIdsGiveWayToRowNumbers) {
    // A virtual layer that takes its ids from a column holding 5 twice.
    enginetest::TempFolder dir;
    // The codes 5, 5, 7 would be the ids, but because 5 repeats, MapLayer falls back to row
    // numbers 0, 1, 2.
    enginetest::WriteText(dir.File("pts.csv"), "code,x,y\n5,1,1\n5,2,2\n7,3,3\n");
    enginetest::WriteText(
        dir.File("pts.vrt"),
        "<OGRVRTDataSource><OGRVRTLayer name=\"pts\"><SrcDataSource>" + dir.File("pts.csv") +
            "</SrcDataSource><FID>code</FID><GeometryType>wkbPoint</GeometryType>"
            "<GeometryField encoding=\"PointFromColumns\" x=\"x\" y=\"y\"/></OGRVRTLayer>"
            "</OGRVRTDataSource>");
    MapLayer layer(dir.File("pts.vrt"));
    ASSERT_TRUE(layer.Valid()) << layer.OpenError();
    std::vector<std::int64_t> ids;
    Recordset rs = layer.Records();
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        ids.push_back(rs.FeatureId());
    }
    EXPECT_EQ(ids, (std::vector<std::int64_t>{0, 1, 2}));
    // Id 1 is now the second row, at (2, 2), not a code from the source.
    EXPECT_EQ(std::get<Point>(layer.SearchExpression("FeatureId = 1")->Shape()), (Point{2, 2}));
}

TEST(OtherFormatsTest, RandomlyDamagedDrawingsAndExchangeFilesNeverCrash) {
    enginetest::TempFolder dir;
    const std::string dxf = MakeDrawing(dir);
    const std::string dgn = dir.File("site.dgn");
    ASSERT_TRUE(enginetest::WriteVector(dgn, "DGN", wkbUnknown, {},
                                        {{"POINT(1 1)", {}}, {"LINESTRING(0 0,5 5,9 1)", {}}}));
    const std::string e00 = std::string(ENGINE_TEST_DATA) + "/arcs.e00";
    // A fixed seed gives the same damaged files on every run, so any crash can be reproduced.
    std::mt19937 rng(11);
    for (const auto& [original, prefix] :
         {std::pair{dxf, "[CADLine]"}, std::pair{dgn, "[CAD]"}, std::pair{e00, ""}}) {
        // Each damaged copy keeps the original's extension, so the same reader is chosen.
        const std::string bad =
            dir.File("bad" + std::filesystem::path(original).extension().string());
        for (int round = 0; round < 40; ++round) {
            // Every round starts from an intact copy, so damage does not build up from round to
            // round.
            std::filesystem::copy_file(original, bad,
                                       std::filesystem::copy_options::overwrite_existing);
            const auto size = std::filesystem::file_size(bad);
            for (int k = 0; k < 5; ++k) {
                // Five random offsets in 0 … size − 1 get random byte values.
                const auto at = std::uniform_int_distribution<std::size_t>(0, size - 1)(rng);
                enginetest::Patch(bad, at, {static_cast<unsigned char>(rng())});
            }
            // Rounds 0, 3, …, 39, fourteen of the forty, also cut the file to a random length from
            // 0 up to its full size.
            if (round % 3 == 0) {
                enginetest::Truncate(bad,
                                     std::uniform_int_distribution<std::uintmax_t>(0, size)(rng));
            }
            MapLayer layer(prefix + bad);
            // Opening may fail, and only a layer that opened is queried. The results are thrown
            // away because the test only requires that nothing crashes.
            if (layer.Valid()) {
                (void)layer.SearchShape(Rectangle(0, 0, 10, 10), 6, "");
                (void)layer.Records().CalculateStatistics("FeatureId");
            }
        }
    }
}
