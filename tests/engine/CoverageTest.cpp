/*
 * Checks that each table kind of the generated "roads" coverage opens as a map layer with the
 * expected shape type, item values and total length or area, and that the engine copes with
 * renamed, removed, truncated and randomly altered coverage and INFO files. Each test gets its own
 * fixture folder holding a freshly written coverage, and Text turns a table suffix into the
 * "[arc]" data-source text the layers open. Column and Measure step through a layer's whole
 * recordset from MoveFirst to Eof, so they also serve to read every record of damaged files. The
 * last test compares the engine's own INFO reader with the attributes GDAL joins.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <random>

#include "CoverageFiles.h"
#include "InfoTable.h"
#include "TestFiles.h"
#include "engine/MapLayer.h"

using namespace engine;

namespace {

class CoverageFixture : public ::testing::Test {
protected:
    void SetUp() override { enginetest::WriteRoadsCoverage(dir_.Path().string()); }
    // The suffix names the table kind and, when a subclass follows, the subclass too: ".nat" gives
    // the node table, ".ratbus" the routes of subclass "bus".
    std::string Text(const std::string& suffix) const {
        return "[arc]" + dir_.File("roads") + suffix;
    }

    enginetest::TempFolder dir_;
};

// Returns one field's text for every record in record order; a field the layer lacks gives "<no
// field>" for each record, so a wrong name shows up as a failed comparison rather than a crash.
std::vector<std::string> Column(MapLayer& layer, const std::string& field) {
    std::vector<std::string> values;
    Recordset rs = layer.Records();
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        const auto f = rs.Fields(field);
        values.push_back(f ? f->Text() : "<no field>");
    }
    return values;
}

/// Total length of a line layer's features, or total area of a polygon layer's.
double Measure(MapLayer& layer) {
    // Points and features without geometry add nothing, which is why the point tables expect 0.
    double total = 0;
    Recordset rs = layer.Records();
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        const Shape shape = rs.Shape();
        if (const auto* line = std::get_if<Line>(&shape)) {
            total += line->Length();
        } else if (const auto* polygon = std::get_if<Polygon>(&shape)) {
            total += polygon->Area();
        }
    }
    return total;
}

}  // namespace

TEST_F(CoverageFixture, EveryTableKindOpensAsItsLayer) {
    struct Case {
        const char* suffix;
        int shapeType;
        const char* field;
        std::vector<std::string> values;
        double measure;  // length or area; 0 for points
    };
    // Expected measures traced from the coverage: arc 1 is 10 long and arcs 2 and 3 are 5 + 10 + 5
    // = 20 each, so the AAT gives 50; the two halves are 50 each, so the PAT gives 100; the county
    // regions give 50 + 100 = 150; route 1 is 20 + 5 = 25 and route 2 is 5 + 20 / 4 = 5 + 5 = 10,
    // so the RAT gives 35.
    const Case cases[] = {
        {".aat", 22, "KIND", {"border", "west", "east"}, 50},
        {".pat", 23, "NAME", {"Westfield", "Eastfield"}, 100},  // the universe polygon is left out
        {".nat", 21, "ELEV", {"300", "350", "0"}, 0},
        {".txt", 21, "Text", {"Main"}, 0},
        {".tatnames", 21, "Text", {"North", "South"}, 0},
        {".patcounty", 23, "CNAME", {"Vallfosca", "Pallars"}, 150},
        {".ratbus", 22, "LINE", {"L1", "L2"}, 35},
    };
    for (const auto& c : cases) {
        MapLayer layer(Text(c.suffix));
        ASSERT_TRUE(layer.Valid()) << c.suffix << ": " << layer.OpenError();
        // Every table of the coverage gives the layer the coverage's name, whatever the suffix.
        EXPECT_EQ(layer.Name, "roads");
        EXPECT_EQ(layer.ShapeType(), c.shapeType) << c.suffix;
        EXPECT_EQ(Column(layer, c.field), c.values) << c.suffix;
        EXPECT_DOUBLE_EQ(Measure(layer), c.measure) << c.suffix;
    }
}

TEST_F(CoverageFixture, NodesSitAtTheArcEnds) {
    MapLayer nodes(Text(".nat"));
    ASSERT_TRUE(nodes.Valid()) << nodes.OpenError();
    // Only node 2 lies within 0.01 of (5, 10).
    auto found = nodes.SearchByDistance(Point{5, 10}, 0.01, "");
    ASSERT_EQ(found->Count(), 1);
    EXPECT_EQ(found->Fields("ROADS-ID")->Text(), "102");
    EXPECT_EQ(std::get<Point>(nodes.SearchExpression("\"ROADS#\" = 1")->Shape()), (Point{5, 0}));
    // Node 3 has a record but no arc: no geometry, yet its attributes are there.
    auto lonely = nodes.SearchExpression("FeatureId = 2");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(lonely->Shape()));
    EXPECT_EQ(lonely->Fields("ROADS-ID")->Text(), "103");
    // The node without an arc adds nothing, so the extent is the flat line between the two arc
    // ends.
    EXPECT_EQ(nodes.Extent(), Rectangle(5, 0, 5, 10));
    // Items keep their INFO types: 4-byte whole numbers are type 3, 2-byte ones type 2.
    const TableDesc desc = nodes.TableDesc();
    ASSERT_EQ(desc.FieldCount(), 4);
    EXPECT_EQ(desc.FieldName(3), "ELEV");
    EXPECT_EQ(desc.FieldType(1), 3);
    EXPECT_EQ(desc.FieldType(3), 2);
}

TEST_F(CoverageFixture, RoutesFollowTheirSectionsAlongTheArcs) {
    MapLayer routes(Text(".ratbus"));
    ASSERT_TRUE(routes.Valid()) << routes.OpenError();
    Recordset rs = routes.Records();
    const Line first = std::get<Line>(rs.Shape());
    ASSERT_EQ(first.Parts.size(), 2u);
    // Route 1's first section runs the whole of arc 3, from node 1 round the east half to node 2.
    EXPECT_EQ(first.Parts[0], (Ring{{5, 0}, {10, 0}, {10, 10}, {5, 10}}));
    EXPECT_EQ(first.Parts[1], (Ring{{5, 10}, {5, 5}}));  // from 100 % back to 50 %
    rs.MoveNext();
    const Line second = std::get<Line>(rs.Shape());
    ASSERT_EQ(second.Parts.size(), 2u);
    // Route 2 starts at 50 % of arc 1, which is (5, 5), and then takes a quarter of arc 2: 5 of
    // its 20 units, from (5, 10) to (0, 10).
    EXPECT_EQ(second.Parts[0], (Ring{{5, 5}, {5, 10}}));
    EXPECT_EQ(second.Parts[1], (Ring{{5, 10}, {0, 10}}));
    // Only route 2's second part passes through (2, 10), so the record found there is route 2's.
    EXPECT_EQ(routes.SearchShape(Point{2, 10}, 6, "")->Fields("BUS-ID")->Text(), "12");
}

TEST_F(CoverageFixture, PointCoverageWithoutPolygonsGivesItsLabels) {
    // Without the polygon file the coverage has no polygons, so the PAT is read as the table of
    // the label points.
    std::filesystem::remove(dir_.File("roads/pal.adf"));
    MapLayer labels(Text(".pat"));
    ASSERT_TRUE(labels.Valid()) << labels.OpenError();
    EXPECT_EQ(labels.ShapeType(), 21);
    // In a point coverage, record n of the PAT belongs to label point n.
    EXPECT_EQ(Column(labels, "ROADS#"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(labels.Extent(), Rectangle(2, 5, 7, 5));
}

TEST_F(CoverageFixture, UnknownSubclassesAndMissingTablesAreInvalid) {
    // Covers a subclass that does not exist, a subclass that exists only for another kind of table
    // ("names" is an annotation subclass, not a route one), an unknown table kind and a suffix
    // that is no table.
    for (const char* suffix : {".patnone", ".tatnone", ".ratnone", ".ratnames", ".aatx", ".hdr"}) {
        MapLayer layer(Text(suffix));
        EXPECT_FALSE(layer.Valid()) << suffix;
        EXPECT_FALSE(layer.OpenError().empty()) << suffix;
    }
    // Without the INFO folder GDAL refuses the coverage; with a damaged arc.dir the node
    // table cannot be found.
    enginetest::WriteBytes(dir_.File("info/arc.dir"), std::vector<unsigned char>(200, 0x41));
    EXPECT_FALSE(MapLayer(Text(".nat")).Valid());
    std::filesystem::remove_all(dir_.File("info"));
    // With the INFO folder gone, even the AAT, whose attributes GDAL joins itself, fails to open.
    EXPECT_FALSE(MapLayer(Text(".aat")).Valid());
}

TEST_F(CoverageFixture, DamagedInfoFilesNeverCrash) {
    // Cut every INFO file short in turn: the tables give the records they still hold.
    for (const auto& entry : std::filesystem::directory_iterator(dir_.File("info"))) {
        const std::string path = entry.path().string();
        const auto size = std::filesystem::file_size(path);
        // Three lengths per file: half, a third, and a single byte left.
        for (std::uintmax_t cut : {size / 2, size / 3, std::uintmax_t{1}}) {
            // The coverage is rewritten before each cut, so only one file is short at a time.
            enginetest::WriteRoadsCoverage(dir_.Path().string());
            enginetest::Truncate(path, cut);
            for (const char* suffix : {".aat", ".nat", ".ratbus", ".pat"}) {
                MapLayer layer(Text(suffix));
                // A damaged file may make the layer invalid; that is accepted, and only layers
                // that open are read through.
                if (layer.Valid()) {
                    (void)Column(layer, "ROADS-ID");
                    (void)Measure(layer);
                }
            }
        }
    }
}

TEST_F(CoverageFixture, LowerCaseWindowsTextsFindFoldersInAnyCase) {
    // The viewer writes data-source texts in lower case with backslashes; the files on disk
    // keep the case they were copied with.
    std::filesystem::rename(dir_.File("roads"), dir_.File("Roads"));
    std::filesystem::rename(dir_.File("info"), dir_.File("INFO"));
    std::filesystem::rename(dir_.File("INFO/arc.dir"), dir_.File("INFO/ARC.DIR"));
    std::filesystem::rename(dir_.File("INFO/arc0002.dat"), dir_.File("INFO/ARC0002.DAT"));
    std::string text = "[arc]" + dir_.File("roads");
    // The text keeps the lower-case "roads" and takes backslashes, while on disk the folders are
    // now "Roads" and "INFO", so opening depends on the engine matching names in any case.
    std::replace(text.begin(), text.end(), '/', '\\');
    for (const char* suffix : {".aat", ".nat", ".ratbus"}) {
        MapLayer layer(text + suffix);
        EXPECT_TRUE(layer.Valid()) << suffix << ": " << layer.OpenError();
    }
    MapLayer nodes(text + ".nat");
    // Reading ELEV shows that the renamed INFO data file was found, not only the folders.
    EXPECT_EQ(Column(nodes, "ELEV"), (std::vector<std::string>{"300", "350", "0"}));
}

TEST_F(CoverageFixture, RandomlyDamagedCoverageFilesNeverCrash) {
    const char* files[] = {"roads/arc.adf",    "roads/arx.adf", "roads/pal.adf",
                           "roads/lab.adf",    "roads/txt.adf", "roads/names.txt",
                           "roads/county.pal", "info/arc.dir",  "info/arc0002.nit",
                           "info/arc0005.dat"};
    // A fixed seed makes every run apply the same damage.
    std::mt19937 rng(4);
    for (int round = 0; round < 60; ++round) {
        enginetest::WriteRoadsCoverage(dir_.Path().string());
        // The ten files are taken in turn, so each is damaged in six of the 60 rounds.
        const std::string path = dir_.File(files[round % std::size(files)]);
        const auto size = std::filesystem::file_size(path);
        for (int k = 0; k < 4; ++k) {
            // Four bytes at random offsets are overwritten with random values.
            const auto at = std::uniform_int_distribution<std::size_t>(0, size - 1)(rng);
            enginetest::Patch(path, at, {static_cast<unsigned char>(rng())});
        }
        // Every fourth round also cuts the file to a random length between 0 and its full size.
        if (round % 4 == 0) {
            enginetest::Truncate(path, std::uniform_int_distribution<std::uintmax_t>(0, size)(rng));
        }
        for (const char* suffix :
             {".aat", ".pat", ".nat", ".txt", ".tatnames", ".patcounty", ".ratbus"}) {
            MapLayer layer(Text(suffix));
            if (layer.Valid()) {
                (void)Measure(layer);
                (void)layer.SearchShape(Rectangle(1, 1, 6, 6), 6, "");
            }
        }
    }
}

TEST_F(CoverageFixture, InfoTablesReadAsGdalJoinsThem) {
    // GDAL joins the AAT to the arcs and the PAT to the polygons; the engine's own INFO reader
    // (used for nodes and routes) must see the same values.
    GDALAllRegister();
    GDALDatasetH ds =
        GDALOpenEx(dir_.File("roads").c_str(), GDAL_OF_VECTOR, nullptr, nullptr, nullptr);
    ASSERT_NE(ds, nullptr);
    // The INFO folder beside the coverage, as the engine itself looks it up.
    const std::string info = engine::detail::InfoFolderOf(dir_.File("roads"));
    for (const auto& [layerName, table] :
         {std::pair{"ARC", "ROADS.AAT"}, std::pair{"PAL", "ROADS.PAT"}}) {
        std::string error;
        const auto ours = engine::detail::ReadInfoTable(info, table, error);
        ASSERT_TRUE(ours.has_value()) << error;
        OGRLayerH layer = GDALDatasetGetLayerByName(ds, layerName);
        OGR_L_ResetReading(layer);
        int compared = 0;
        while (OGRFeatureH f = OGR_L_GetNextFeature(layer)) {
            // For example, GDAL's feature 1 is compared with row 0 of the engine's table.
            const auto row = static_cast<std::size_t>(OGR_F_GetFID(f) - 1);  // record n: id n
            for (std::size_t i = 0; i < ours->fields.size(); ++i) {
                const int index = OGR_F_GetFieldIndex(f, ours->fields[i].Name.c_str());
                if (index < 0) {
                    continue;  // GDAL leaves out the items it already gives (FNODE# ...)
                }
                // Both sides go through ValueText, so text items are compared as text and every
                // other item through GDAL's double value, as the engine would show them.
                EXPECT_EQ(ValueText(ours->rows[row][i]),
                          ValueText(ours->fields[i].Type == FieldType::String
                                        ? FieldValue(std::string(OGR_F_GetFieldAsString(f, index)))
                                        : FieldValue(OGR_F_GetFieldAsDouble(f, index))))
                    << table << " " << ours->fields[i].Name << " row " << row;
                ++compared;
            }
            OGR_F_Destroy(f);
        }
        // Guards against names that never match, which would leave the loop comparing nothing and
        // passing.
        EXPECT_GE(compared, 8) << table;
    }
    GDALClose(ds);
}
