/*
 * Exercises MapLayer on shapefiles written through GDAL and then altered byte by byte. The fixture
 * writes four parcels with five typed fields and turns FLAG into a logical dBase field; tests then
 * check name, type, extent, geometry against OGR, field descriptions, typed values with missing
 * kept apart from empty text, statistics and file lookup by letter case. Further tests cover
 * code-page choice from the .cpg or the language byte, damaged or absent .shp, .shx and .dbf
 * files, random corruption that must not crash, multipatch, binary dBase number fields, multipoint
 * layers and non-numbers in numeric fields.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "TestFiles.h"
#include "engine/MapLayer.h"

using namespace engine;
using enginetest::Cell;
using enginetest::FeatureSpec;
using enginetest::FieldSpec;

namespace {

const std::vector<FieldSpec> kFields = {{"NAME", OFTString, 20},
                                        {"POP", OFTInteger, 9},
                                        {"AREA", OFTReal, 12, 3},
                                        {"WHEN", OFTDate, 8},
                                        {"FLAG", OFTInteger, 1, 0, OFSTBoolean}};

// Four features: a square with a hole, a two-polygon multipolygon with an empty date, a record
// with null geometry whose text is empty and whose other cells are missing, and a self-crossing
// polygon with a negative POP.
std::vector<FeatureSpec> Polygons() {
    return {
        {"POLYGON((0 0,10 0,10 10,0 10,0 0),(2 2,2 4,4 4,4 2,2 2))",
         {std::string("Sant Pere"), 100, 1.5, std::string("2020/01/31"), 1}},
        {"MULTIPOLYGON(((20 0,30 0,30 10,20 0)),((40 0,50 0,50 5,40 0)))",
         {std::string("l'Hospitalet"), 250, 2.25, std::string(), 0}},
        {"", {std::string(""), Cell{}, Cell{}, Cell{}, Cell{}}},
        {"POLYGON((0 20,10 30,10 20,0 30,0 20))",  // a bow tie: crosses itself
         {std::string("Bow"), -5, 0.0, std::string("1999/12/01"), 0}},
    };
}

class ShapefileTest : public ::testing::Test {
protected:
    void SetUp() override {
        shp_ = dir_.File("parcels.shp");
        ASSERT_TRUE(
            enginetest::WriteVector(shp_, "ESRI Shapefile", wkbPolygon, kFields, Polygons()));
        // Must run after WriteVector has produced the .dbf, since it edits that file in place.
        enginetest::MakeDbfFieldLogical(dir_.File("parcels.dbf"), "FLAG");
    }
    enginetest::TempFolder dir_;
    std::string shp_;
};

}  // namespace

TEST_F(ShapefileTest, OpensWithNameTypeExtentAndRecords) {
    MapLayer layer(shp_);
    ASSERT_TRUE(layer.Valid()) << layer.OpenError();
    // The name is the file name without its directory or extension.
    EXPECT_EQ(layer.Name, "parcels");
    EXPECT_EQ(layer.File(), shp_);
    EXPECT_EQ(layer.LayerType(), 0);
    EXPECT_EQ(layer.ShapeType(), 23);
    // The features span x from 0 to 50 (the multipolygon) and y from 0 to 30 (the bow tie); the
    // null record adds nothing.
    EXPECT_EQ(layer.Extent(), Rectangle(0, 0, 50, 30));
    Recordset rs = layer.Records();
    EXPECT_EQ(rs.Count(), 4);
    int n = 0;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        // The FeatureId pseudo-field numbers records from 0 in file order.
        EXPECT_EQ(std::get<std::int64_t>(rs.Fields("FeatureId")->Value), n);
        ++n;
    }
    EXPECT_EQ(n, 4);
    // Once the cursor is past the last record, field lookups return nothing.
    EXPECT_FALSE(rs.Fields("NAME").has_value());  // past the end
}

TEST_F(ShapefileTest, GeometryMatchesOgr) {
    MapLayer layer(shp_);
    ASSERT_TRUE(layer.Valid());
    GDALDatasetH ds = GDALOpenEx(shp_.c_str(), GDAL_OF_VECTOR, nullptr, nullptr, nullptr);
    OGRLayerH ogr = GDALDatasetGetLayer(ds, 0);
    Recordset rs = layer.Records();
    // Both readers advance in lockstep, so the record set must run out exactly when OGR does.
    while (OGRFeatureH f = OGR_L_GetNextFeature(ogr)) {
        ASSERT_FALSE(rs.Eof());
        OGRGeometryH g = OGR_F_GetGeometryRef(f);
        // The pseudo-field "shape" carries the record's geometry; a null geometry holds
        // std::monostate.
        const Shape shape = rs.Fields("shape")->Shape;
        if (g == nullptr) {
            EXPECT_TRUE(std::holds_alternative<std::monostate>(shape));
        } else {
            ASSERT_TRUE(std::holds_alternative<Polygon>(shape));
            // Whatever area OGR computes, including for the self-crossing feature, MapLayer's
            // polygon must agree within 1e-9.
            EXPECT_NEAR(std::get<Polygon>(shape).Area(), OGR_G_Area(g), 1e-9);
        }
        OGR_F_Destroy(f);
        rs.MoveNext();
    }
    EXPECT_TRUE(rs.Eof());
    GDALClose(ds);
}

TEST_F(ShapefileTest, TableDescAndValuesWithMissingDistinctFromEmpty) {
    MapLayer layer(shp_);
    const TableDesc desc = layer.TableDesc();
    ASSERT_EQ(desc.FieldCount(), 5);
    const std::pair<const char*, int> expected[] = {
        {"NAME", 8}, {"POP", 3}, {"AREA", 5}, {"WHEN", 7}, {"FLAG", 11}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(desc.FieldName(i), expected[i].first);
        EXPECT_EQ(desc.FieldType(i), expected[i].second) << expected[i].first;
    }
    EXPECT_EQ(desc.FieldLength(0), 20);
    EXPECT_EQ(desc.FieldPrecision(2), 3);
    // An index past the five fields gives an empty name rather than failing.
    EXPECT_EQ(desc.FieldName(9), "");

    Recordset rs = layer.Records();
    // Field lookup ignores letter case: "name" finds NAME.
    EXPECT_EQ(rs.Fields("name")->Text(), "Sant Pere");
    EXPECT_EQ(std::get<std::int64_t>(rs.Fields("POP")->Value), 100);
    EXPECT_DOUBLE_EQ(std::get<double>(rs.Fields("AREA")->Value), 1.5);
    // The date text "2020/01/31" written by the fixture reads back as a Date value.
    EXPECT_EQ(std::get<Date>(rs.Fields("WHEN")->Value), (Date{2020, 1, 31}));
    EXPECT_EQ(std::get<bool>(rs.Fields("FLAG")->Value), true);
    rs.MoveNext();
    // The second parcel was written with an empty date, which reads back as missing.
    EXPECT_TRUE(IsMissing(rs.Fields("WHEN")->Value));
    rs.MoveNext();
    // Third record: empty text is present, the numbers are missing.
    const auto name = rs.Fields("NAME");
    ASSERT_TRUE(name.has_value());
    EXPECT_FALSE(IsMissing(name->Value));
    EXPECT_EQ(name->Text(), "");
    EXPECT_TRUE(IsMissing(rs.Fields("POP")->Value));
    EXPECT_TRUE(IsMissing(rs.Fields("AREA")->Value));
    EXPECT_FALSE(rs.Fields("nonexistent").has_value());
}

TEST_F(ShapefileTest, StatisticsSkipMissingValues) {
    MapLayer layer(shp_);
    // POP holds 100, 250, missing and -5: three values, sum 345, mean 115, so the missing one is
    // skipped, not counted as zero.
    const auto stats = layer.Records().CalculateStatistics("POP");
    ASSERT_TRUE(stats.has_value());
    EXPECT_EQ(stats->Count, 3);
    EXPECT_DOUBLE_EQ(stats->Minimum, -5);
    EXPECT_DOUBLE_EQ(stats->Maximum, 250);
    EXPECT_DOUBLE_EQ(stats->Sum, 345);
    EXPECT_DOUBLE_EQ(stats->Mean, 115);
    // FeatureId has a value for all four records, including the null-geometry one.
    EXPECT_EQ(layer.Records().CalculateStatistics("FeatureId")->Count, 4);
    EXPECT_FALSE(layer.Records().CalculateStatistics("nope").has_value());
    // No parcel has POP above 1000, so the statistics exist with count 0 and a NaN mean instead of
    // being refused.
    const auto none = layer.SearchExpression("POP > 1000")->CalculateStatistics("POP");
    EXPECT_EQ(none->Count, 0);
    EXPECT_TRUE(std::isnan(none->Mean));
}

TEST_F(ShapefileTest, FindsFilesWithOtherLetterCaseAndBackslashes) {
    // Only the .dbf is renamed to capitals; the .shp is then asked for under yet another casing
    // with backslash separators, and the layer still finds both files.
    std::filesystem::rename(dir_.File("parcels.dbf"), dir_.File("PARCELS.DBF"));
    std::string windowsStyle = dir_.File("Parcels.SHP");
    std::replace(windowsStyle.begin(), windowsStyle.end(), '/', '\\');
    MapLayer layer(windowsStyle);
    ASSERT_TRUE(layer.Valid()) << layer.OpenError();
    EXPECT_EQ(layer.TableDesc().FieldCount(), 5);
}

TEST(ShapefileCodePageTest, TextReachesUtf8FromCpgOrLanguageByte) {
    enginetest::TempFolder dir;
    const std::string shp = dir.File("towns.shp");
    // "Lleida" with l·l and an accent, written in Windows-1252 bytes.
    char** options = CSLSetNameValue(nullptr, "ENCODING", "CP1252");
    ASSERT_TRUE(enginetest::WriteVector(
        shp, "ESRI Shapefile", wkbPoint, {{"NOM", OFTString, 30}},
        {{"POINT(1 1)", {std::string("Pa\xC3\xADs Val\xC2\xB7l\xC3\xA0 \xE2\x82\xAC")}}}, options));
    CSLDestroy(options);
    {
        MapLayer layer(shp);
        ASSERT_TRUE(layer.Valid());
        EXPECT_EQ(layer.TableDesc().CodePage(), 1252);
        EXPECT_EQ(layer.Records().Fields("NOM")->Text(),
                  "Pa\xC3\xADs Val\xC2\xB7l\xC3\xA0 \xE2\x82\xAC");
    }
    // Without the .cpg the language byte decides: 0x57 is Windows ANSI; 0x02 is DOS 850,
    // where the same bytes mean other letters.
    std::filesystem::remove(dir.File("towns.cpg"));
    // Byte 29 of the .dbf header is the language byte.
    enginetest::Patch(dir.File("towns.dbf"), 29, {0x02});
    MapLayer dos(shp);
    EXPECT_EQ(dos.TableDesc().CodePage(), 850);
    // The same stored bytes now decode through code page 850, so the text no longer matches.
    EXPECT_NE(dos.Records().Fields("NOM")->Text(), "Pa\xC3\xADs Val\xC2\xB7l\xC3\xA0 \xE2\x82\xAC");
    // The .cpg is restored saying UTF-8 while the language byte still says 850: the .cpg wins,
    // giving 65001.
    enginetest::WriteText(dir.File("towns.cpg"), "UTF-8");
    MapLayer utf(shp);
    EXPECT_EQ(utf.TableDesc().CodePage(), 65001);
    // CP1252 bytes are not UTF-8: invalid bytes become U+FFFD instead of breaking the text.
    EXPECT_NE(utf.Records().Fields("NOM")->Text().find("\xEF\xBF\xBD"), std::string::npos);
}

// The five bytes Windows-1252 leaves undefined read as the C1 controls of the same number, as
// Windows reads them (iconv, and GDAL with it, would drop them), so no byte of a table is lost.
TEST(ShapefileCodePageTest, UndefinedWindows1252BytesReadAsTheirControls) {
    enginetest::TempFolder dir;
    const std::string shp = dir.File("codes.shp");
    // An empty encoding writes the bytes as given; without a .cpg the table is Windows-1252.
    char** options = CSLSetNameValue(nullptr, "ENCODING", "");
    ASSERT_TRUE(enginetest::WriteVector(
        shp, "ESRI Shapefile", wkbPoint, {{"NOM", OFTString, 30}},
        {{"POINT(1 1)", {std::string("a\x81\x8D\x8F\x90\x9D\x80z")}}}, options));
    CSLDestroy(options);
    std::filesystem::remove(dir.File("codes.cpg"));
    MapLayer layer(shp);
    ASSERT_TRUE(layer.Valid());
    EXPECT_EQ(layer.TableDesc().CodePage(), 1252);
    // Each undefined byte comes back as its own control code in UTF-8; 0x80, which is not among
    // the five, is still converted as an ordinary character in the same string.
    EXPECT_EQ(layer.Records().Fields("NOM")->Text(),
              "a\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D\xE2\x82\xACz");
}

// ---- Damaged and unusual files ----------------------------------------------------------

namespace {

// Point i is placed at (i, 2i) with ID i. The files are overwritten on every call, so tests call
// it again to undo earlier patches; a count of 0 writes an empty layer.
std::string MakePoints(const enginetest::TempFolder& dir, int count) {
    std::vector<FeatureSpec> features;
    for (int i = 0; i < count; ++i) {
        features.push_back({"POINT(" + std::to_string(i) + " " + std::to_string(2 * i) + ")", {i}});
    }
    const std::string shp = dir.File("pts.shp");
    enginetest::WriteVector(shp, "ESRI Shapefile", wkbPoint, {{"ID", OFTInteger, 9}}, features);
    return shp;
}

}  // namespace

TEST(ShapefileDamageTest, TruncatedShpKeepsTheCompleteRecords) {
    enginetest::TempFolder dir;
    const std::string shp = MakePoints(dir, 10);
    // Point records are 28 bytes after the 100-byte header; cut inside record 7.
    enginetest::Truncate(shp, 100 + 28 * 6 + 10);
    MapLayer layer(shp);
    ASSERT_TRUE(layer.Valid());
    // The .dbf still has ten rows, but the count follows the .shp: the seven records it reaches,
    // the cut one included.
    ASSERT_EQ(layer.Records().Count(), 7);
    // The cut record has no geometry but keeps its attributes.
    auto last = layer.SearchExpression("FeatureId = 6");
    ASSERT_EQ(last->Count(), 1);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(last->Shape()));
    EXPECT_EQ(std::get<std::int64_t>(last->Fields("ID")->Value), 6);
    // The cut record has no geometry, so a window around all points finds only the six whole ones.
    EXPECT_EQ(layer.SearchShape(Rectangle(-1, -1, 100, 100), 6, "")->Count(), 6);
}

TEST(ShapefileDamageTest, MissingOrTruncatedShxReadsRecordByRecord) {
    enginetest::TempFolder dir;
    const std::string shp = MakePoints(dir, 10);
    // The .shx keeps only 50 bytes, half its 100-byte header, and the ten records are still found
    // by walking the .shp.
    enginetest::Truncate(dir.File("pts.shx"), 50);  // shorter than its header: ignored
    EXPECT_EQ(MapLayer(shp).Records().Count(), 10);
    std::filesystem::remove(dir.File("pts.shx"));
    EXPECT_EQ(MapLayer(shp).Records().Count(), 10);
}

TEST(ShapefileDamageTest, DbfProblemsGiveMissingValuesNotFailures) {
    enginetest::TempFolder dir;
    const std::string shp = MakePoints(dir, 10);
    const auto dbfSize = std::filesystem::file_size(dir.File("pts.dbf"));
    // 25 bytes are cut from the end; after the 65-byte header only seven whole 10-byte records
    // remain.
    enginetest::Truncate(dir.File("pts.dbf"), dbfSize - 25);  // last records cut off
    {
        MapLayer layer(shp);
        ASSERT_TRUE(layer.Valid());
        EXPECT_EQ(layer.Records().Count(), 10);
        auto r = layer.SearchExpression("FeatureId = 9");
        // Row 9 lost its attribute bytes: the record exists but its ID is missing.
        EXPECT_TRUE(IsMissing(r->Fields("ID")->Value));
        EXPECT_EQ(layer.SearchExpression("ID >= 0")->Count(),
                  7);  // 10-byte records: 7 whole ones left
    }
    // A header claiming more records than the .shp holds: extra rows are ignored.
    enginetest::Patch(dir.File("pts.dbf"), 4, {200, 0, 0, 0});
    EXPECT_EQ(MapLayer(shp).Records().Count(), 10);
    // Without a .dbf the layer opens with no attribute fields.
    std::filesystem::remove(dir.File("pts.dbf"));
    MapLayer bare(shp);
    ASSERT_TRUE(bare.Valid());
    // Without a table only the FeatureId pseudo-field remains, so an expression on ID is refused
    // with an error message.
    EXPECT_EQ(bare.TableDesc().FieldCount(), 0);
    EXPECT_EQ(bare.Records().Count(), 10);
    EXPECT_EQ(bare.SearchExpression("FeatureId = 3")->Count(), 1);
    std::string error;
    EXPECT_FALSE(bare.SearchExpression("ID = 3", &error).has_value());
    EXPECT_FALSE(error.empty());
}

TEST(ShapefileDamageTest, EmptyLayersBadHeadersAndGarbage) {
    enginetest::TempFolder dir;
    const std::string shp = MakePoints(dir, 0);
    MapLayer empty(shp);
    ASSERT_TRUE(empty.Valid());
    EXPECT_EQ(empty.Records().Count(), 0);
    EXPECT_TRUE(empty.Records().Eof());
    // An empty layer's extent equals a default Rectangle.
    EXPECT_EQ(empty.Extent(), Rectangle());
    EXPECT_EQ(empty.SearchShape(Rectangle(0, 0, 1, 1), 6, "")->Count(), 0);

    // 60 bytes is shorter than the 100-byte header.
    enginetest::Truncate(shp, 60);  // header cut short
    EXPECT_FALSE(MapLayer(shp).Valid());
    enginetest::WriteText(shp, std::string(300, 'x'));  // not a shapefile at all
    EXPECT_FALSE(MapLayer(shp).Valid());
    // Another vector format's bytes under a .shp name are not read as that format.
    enginetest::WriteText(shp,
                          "<?xml version='1.0'?><JCSDataFile><JCSGMLInputTemplate>"
                          "<CollectionElement>featureCollection</CollectionElement>"
                          "<FeatureElement>feature</FeatureElement><GeometryElement>geometry"
                          "</GeometryElement><ColumnDefinitions/></JCSGMLInputTemplate>"
                          "<featureCollection><feature><geometry><gml:Point><gml:coordinates>"
                          "1,2</gml:coordinates></gml:Point></geometry></feature>"
                          "</featureCollection></JCSDataFile>");
    EXPECT_FALSE(MapLayer(shp).Valid());
    EXPECT_FALSE(MapLayer(dir.File("absent.shp")).Valid());
}

TEST(ShapefileDamageTest, CorruptPartTablesBecomeNullGeometry) {
    enginetest::TempFolder dir;
    const std::string shp = dir.File("lines.shp");
    ASSERT_TRUE(
        enginetest::WriteVector(shp, "ESRI Shapefile", wkbLineString, {{"ID", OFTInteger, 4}},
                                {{"LINESTRING(0 0,1 1,2 0)", {1}}, {"LINESTRING(5 5,6 6)", {2}}}));
    // Record 1 content starts at 108: numParts at +36, numPoints at +40. Claim 1,000,000 points.
    enginetest::Patch(shp, 108 + 40, {0x40, 0x42, 0x0F, 0x00});
    MapLayer layer(shp);
    ASSERT_TRUE(layer.Valid());
    ASSERT_EQ(layer.Records().Count(), 2);
    EXPECT_TRUE(layer.Feature(0).IsNull());
    EXPECT_FALSE(layer.Feature(1).IsNull());
    // The extent is built only from records whose geometry loaded, so the corrupt first line does
    // not widen it.
    EXPECT_EQ(layer.Extent(), Rectangle(5, 5, 6, 6));
}

TEST(ShapefileDamageTest, RandomlyDamagedFilesNeverCrash) {
    enginetest::TempFolder dir;
    const std::string original = dir.File("orig.shp");
    std::vector<FeatureSpec> features;
    for (int i = 0; i < 40; ++i) {
        const double x = i * 3.0;
        features.push_back(
            {"MULTIPOLYGON(((" + std::to_string(x) + " 0," + std::to_string(x + 2) + " 0," +
                 std::to_string(x + 2) + " 2," + std::to_string(x) + " 0)),((" + std::to_string(x) +
                 " 5," + std::to_string(x + 1) + " 5," + std::to_string(x) + " 6," +
                 std::to_string(x) + " 5)))",
             {std::string("n") + std::to_string(i), i, i * 0.5, std::string("2001/01/01"), 1}});
    }
    ASSERT_TRUE(
        enginetest::WriteVector(original, "ESRI Shapefile", wkbMultiPolygon, kFields, features));
    std::mt19937 rng(99);
    for (int round = 0; round < 150; ++round) {
        for (const char* ext : {"shp", "shx", "dbf"}) {
            std::filesystem::copy_file(dir.File(std::string("orig.") + ext),
                                       dir.File(std::string("bad.") + ext),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        // Rounds rotate through the three files so that each gets damaged in turn.
        const char* victim = round % 3 == 0 ? "bad.shp" : round % 3 == 1 ? "bad.shx" : "bad.dbf";
        const std::string path = dir.File(victim);
        const auto size = std::filesystem::file_size(path);
        // Six random bytes are overwritten, anywhere in the file, headers included.
        for (int k = 0; k < 6; ++k) {
            const std::size_t at = std::uniform_int_distribution<std::size_t>(0, size - 1)(rng);
            enginetest::Patch(path, at, {static_cast<unsigned char>(rng())});
        }
        // Every fifth round the damaged file is also cut to a random length from 0 to its full
        // size.
        if (round % 5 == 0) {
            enginetest::Truncate(path, std::uniform_int_distribution<std::uintmax_t>(0, size)(rng));
        }
        MapLayer layer(dir.File("bad.shp"));
        // Refusing to open is an acceptable result; the rest only checks that reading and
        // searching a layer that did open does not crash, so results are discarded.
        if (!layer.Valid()) {
            continue;
        }
        Recordset rs = layer.Records();
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            for (const char* field : {"NAME", "POP", "AREA", "WHEN", "FLAG", "shape"}) {
                (void)rs.Fields(field);
            }
        }
        (void)layer.SearchShape(Rectangle(0, 0, 60, 6), 6, "POP > 3");
        (void)layer.SearchShape(Point{1.5, 0.5}, 12, "");
        (void)layer.SearchByDistance(Point{10, 3}, 4, "NAME like 'n1%'");
        (void)layer.Records().CalculateStatistics("AREA");
    }
}

TEST(ShapefileDamageTest, UnsoundIndexIsSetAsideAndShortIndexIsWalkedOn) {
    enginetest::TempFolder dir;
    const std::string shp = MakePoints(dir, 10);
    // Opens a new MapLayer on every call so each check rereads the files as they are now on disk.
    auto pointsOf = [&] {
        std::vector<Rectangle> extents;  // a point's extent is the point; none when null
        Recordset rs = MapLayer(shp).Records();
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            extents.push_back(ShapeExtent(rs.Shape()));
        }
        return extents;
    };
    const auto expected = pointsOf();
    ASSERT_EQ(expected.size(), 10u);
    // Entry 4 pointing at record 6: the index is not trusted, the .shp is walked instead.
    enginetest::Patch(dir.File("pts.shx"), 100 + 8 * 3, {0, 0, 0, 50 + 14 * 5});
    EXPECT_EQ(pointsOf(), expected);
    // An index that lists only the first five records: the other five are still found.
    MakePoints(dir, 10);
    // The .shx keeps its header and the first five 8-byte entries.
    enginetest::Truncate(dir.File("pts.shx"), 100 + 8 * 5);
    EXPECT_EQ(pointsOf(), expected);
    // A record claiming another shape type has no geometry.
    MakePoints(dir, 10);
    // The 8-byte record header is skipped, so the shape type of the third record (index 2) is
    // overwritten with 3.
    enginetest::Patch(shp, 100 + 28 * 2 + 8, {3, 0, 0, 0});
    const auto patched = pointsOf();
    EXPECT_TRUE(patched[2].IsEmpty());
    // Only the patched record loses its geometry; the next one is read as before.
    EXPECT_EQ(patched[3], expected[3]);
}

TEST(ShapefileTypesTest, MultipatchesOpenThroughOgr) {
    enginetest::TempFolder dir;
    const std::string shp = dir.File("roofs.shp");
    // The SHPT option makes the writer store the Z polygon as a multipatch.
    char** options = CSLSetNameValue(nullptr, "SHPT", "MULTIPATCH");
    ASSERT_TRUE(enginetest::WriteVector(shp, "ESRI Shapefile", wkbPolygon25D,
                                        {{"ID", OFTInteger, 4}},
                                        {{"POLYGON Z((0 0 1,4 0 1,4 4 1,0 0 1))", {7}}}, options));
    CSLDestroy(options);
    MapLayer layer(shp);
    ASSERT_TRUE(layer.Valid()) << layer.OpenError();
    EXPECT_EQ(layer.ShapeType(), 23);
    // The triangle (0 0, 4 0, 4 4) has area 4 * 4 / 2 = 8.
    EXPECT_DOUBLE_EQ(std::get<Polygon>(layer.Records().Shape()).Area(), 8.0);
    EXPECT_EQ(layer.Records().Fields("ID")->Text(), "7");
}

TEST(ShapefileTypesTest, BinaryDbaseNumberFields) {
    // A dBase table with a 4-byte whole number ('I') and an 8-byte real ('O'), as later dBase
    // and FoxPro versions write them, beside a two-point shapefile.
    enginetest::TempFolder dir;
    const std::string shp = MakePoints(dir, 2);
    std::vector<unsigned char> dbf(32, 0);
    // Offsets 4, 8 and 10 hold the record count, header size and record size; each value here fits
    // in its low byte, so the zeroed high bytes are correct.
    dbf[0] = 0x30;
    dbf[4] = 2;                // records
    // 32-byte file header, two 32-byte field descriptors and one 0x0D terminator: 97 bytes.
    dbf[8] = 32 + 2 * 32 + 1;  // header size
    // One deletion-flag byte, then the 4-byte and 8-byte fields: 13 bytes per record.
    dbf[10] = 1 + 4 + 8;       // record size
    for (const auto& [name, kind, width] : {std::tuple{"N", 'I', 4}, std::tuple{"R", 'O', 8}}) {
        std::vector<unsigned char> field(32, 0);
        field[0] = static_cast<unsigned char>(name[0]);
        field[11] = static_cast<unsigned char>(kind);
        field[16] = static_cast<unsigned char>(width);
        dbf.insert(dbf.end(), field.begin(), field.end());
    }
    dbf.push_back(0x0D);
    for (const auto& [n, r] : {std::pair{-7, 2.5}, std::pair{123456, -0.125}}) {
        // A space in the flag byte marks the record as not deleted.
        dbf.push_back(' ');
        const auto* nb = reinterpret_cast<const unsigned char*>(&n);
        const auto* rb = reinterpret_cast<const unsigned char*>(&r);
        // The integer and the double are copied in the host's byte order.
        dbf.insert(dbf.end(), nb, nb + 4);
        dbf.insert(dbf.end(), rb, rb + 8);
    }
    enginetest::WriteBytes(dir.File("pts.dbf"), dbf);
    MapLayer layer(shp);
    ASSERT_TRUE(layer.Valid());
    EXPECT_EQ(layer.TableDesc().FieldType(0), 3);
    EXPECT_EQ(layer.TableDesc().FieldType(1), 5);
    Recordset rs = layer.Records();
    EXPECT_EQ(std::get<std::int64_t>(rs.Fields("N")->Value), -7);
    EXPECT_DOUBLE_EQ(std::get<double>(rs.Fields("R")->Value), 2.5);
    // Only the second record has N > 0 and R < 0, so the first match is FeatureId 1.
    EXPECT_EQ(layer.SearchExpression("N > 0 AND R < 0")->FeatureId(), 1);
    // -7 + 123456 = 123449.
    EXPECT_DOUBLE_EQ(layer.Records().CalculateStatistics("N")->Sum, 123449);
}

TEST(ShapefileTypesTest, MultipointLayersGivePointsShapes) {
    enginetest::TempFolder dir;
    const std::vector<FeatureSpec> features = {{"MULTIPOINT((1 2),(3 -4),(0 0))", {1}},
                                               {"MULTIPOINT((9 9))", {2}}};
    // The same two multipoints are written once as a shapefile and once as GeoJSON, and both must
    // yield the same Points shapes.
    for (const auto& [file, driver] :
         {std::pair{"wells.shp", "ESRI Shapefile"}, std::pair{"wells.geojson", "GeoJSON"}}) {
        const std::string path = dir.File(file);
        ASSERT_TRUE(enginetest::WriteVector(path, driver, wkbMultiPoint, {{"ID", OFTInteger, 4}},
                                            features));
        MapLayer layer(path);
        ASSERT_TRUE(layer.Valid()) << driver << layer.OpenError();
        EXPECT_EQ(layer.ShapeType(), 24) << driver;
        const auto points = std::get<Points>(layer.Records().Shape());
        EXPECT_EQ(points.Count(), 3u);
        // The first feature's own extent covers only its three points; the layer extent also takes
        // in (9, 9).
        EXPECT_EQ(points.Extent(), Rectangle(0, -4, 3, 2));
        EXPECT_EQ(layer.Extent(), Rectangle(0, -4, 9, 9));
        // A point search hits the multipoint that has (3, -4) as one of its members.
        EXPECT_EQ(layer.SearchShape(Point{3, -4}, 6, "")->Count(), 1) << driver;
    }
}

TEST(ShapefileDamageTest, NotANumberInANumberFieldIsMissing) {
    enginetest::TempFolder dir;
    const std::string shp = MakePoints(dir, 3);  // ID 0, 1, 2 in a 9-wide numeric field
    const std::string nan = "      nan";
    // Header: 32 bytes, one 32-byte field, the terminator; records of 10 bytes.
    enginetest::Patch(dir.File("pts.dbf"), 65 + 10 + 1,
                      std::vector<unsigned char>(nan.begin(), nan.end()));
    MapLayer layer(shp);
    EXPECT_TRUE(IsMissing(layer.SearchExpression("FeatureId = 1")->Fields("ID")->Value));
    // The record whose ID is missing does not satisfy ID <> 5, leaving IDs 0 and 2.
    EXPECT_EQ(layer.SearchExpression("ID <> 5")->Count(), 2);
    const auto stats = layer.Records().CalculateStatistics("ID");
    // Statistics over IDs 0 and 2 skip the unreadable value: count 2, maximum 2.
    EXPECT_EQ(stats->Count, 2);
    EXPECT_DOUBLE_EQ(stats->Maximum, 2);
}
