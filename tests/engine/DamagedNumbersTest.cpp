// Numbers from damaged files: coordinates that are not finite or absurdly large, world files
// GDAL cannot read, and GDAL's own messages about them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "PackedRTree.h"
#include "TestFiles.h"
#include "engine/FiniteCoordinates.h"
#include "engine/ImageLayer.h"
#include "engine/MapLayer.h"

using namespace engine;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::vector<unsigned char> LittleDouble(double v) {
    std::vector<unsigned char> bytes(8);
    std::memcpy(bytes.data(), &v, 8);  // the test machines are little-endian, as the format
    return bytes;
}

// Values a damaged vertex may hold; each must leave its feature without geometry.
const double kRefused[] = {kInf, -kInf, kNaN, 1e159, -1e159, 1.0000001e15, 1e308};

// A 2 x 2 grey GeoTIFF at `path`.
void WriteSmallImage(const std::string& path) {
    GDALAllRegister();
    GDALDatasetH ds =
        GDALCreate(GDALGetDriverByName("GTiff"), path.c_str(), 2, 2, 1, GDT_Byte, nullptr);
    ASSERT_NE(ds, nullptr);
    GDALClose(ds);
}

}  // namespace

TEST(FiniteCoordinatesTest, TheRuleAtItsEdges) {
    EXPECT_TRUE(IsUsableCoordinate(CoordinateLimit));
    EXPECT_TRUE(IsUsableCoordinate(-CoordinateLimit));
    EXPECT_TRUE(IsUsableCoordinate(0.0));
    for (double v : kRefused) {
        EXPECT_FALSE(IsUsableCoordinate(v)) << v;
    }
    EXPECT_TRUE(IsUsableExtent(Rectangle(0, 0, 0, 0)));   // flat is allowed
    EXPECT_FALSE(IsUsableExtent(Rectangle(1, 0, 0, 1)));  // inverted is not
    EXPECT_FALSE(IsUsableExtent(Rectangle(0, 0, 1, 1e308)));
}

// Each refused value written over one vertex of the first line: that feature keeps its record
// but loses its geometry; the other is found by searches and makes the layer's extent.
TEST(FiniteCoordinatesTest, ShapefileVerticesBeyondTheLimitLeaveTheirFeatureEmpty) {
    for (double bad : kRefused) {
        for (const std::size_t axis : {0u, 8u}) {
            enginetest::TempFolder dir;
            const std::string shp = dir.File("lines.shp");
            ASSERT_TRUE(enginetest::WriteVector(
                shp, "ESRI Shapefile", wkbLineString, {{"ID", OFTInteger, 4}},
                {{"LINESTRING(0 0,1 1,2 0)", {1}}, {"LINESTRING(5 5,6 6)", {2}}}));
            // Record 1: header 100 + record header 8; points start at +48 (one part).
            enginetest::Patch(shp, 108 + 48 + 16 + axis, LittleDouble(bad));
            MapLayer layer(shp);
            ASSERT_TRUE(layer.Valid()) << bad;
            ASSERT_EQ(layer.Records().Count(), 2);
            EXPECT_TRUE(layer.Feature(0).IsNull()) << bad;
            EXPECT_FALSE(layer.Feature(1).IsNull());
            EXPECT_EQ(layer.Extent(), Rectangle(5, 5, 6, 6)) << bad;
            const auto found = layer.SearchShape(Rectangle(-1e15, -1e15, 1e15, 1e15),
                                                 static_cast<int>(SearchMethod::ExtentOverlap), "");
            ASSERT_TRUE(found.has_value());
            EXPECT_EQ(found->Count(), 1) << bad;
        }
    }
}

TEST(FiniteCoordinatesTest, ShapefilePointsBeyondTheLimitHaveNoGeometry) {
    enginetest::TempFolder dir;
    const std::string shp = dir.File("points.shp");
    std::vector<enginetest::FeatureSpec> features;
    for (int i = 0; i < 8; ++i) {
        features.push_back({"POINT(" + std::to_string(i) + " 1)", {i}});
    }
    ASSERT_TRUE(enginetest::WriteVector(shp, "ESRI Shapefile", wkbPoint, {{"ID", OFTInteger, 4}},
                                        features));
    // Point records are 28 bytes with their header; x at +12, y at +20 of each.
    for (std::size_t i = 0; i < std::size(kRefused); ++i) {
        enginetest::Patch(shp, 100 + 28 * i + (i % 2 == 0 ? 12 : 20), LittleDouble(kRefused[i]));
    }
    MapLayer layer(shp);
    ASSERT_TRUE(layer.Valid());
    for (std::uint32_t i = 0; i < std::size(kRefused); ++i) {
        EXPECT_TRUE(layer.Feature(i).IsNull()) << kRefused[i];
    }
    EXPECT_FALSE(layer.Feature(7).IsNull());
    EXPECT_EQ(layer.Extent(), Rectangle(7, 1, 7, 1));
}

// GDAL's vector drivers hand over what the file says; the same rule applies to them.
TEST(FiniteCoordinatesTest, OgrVerticesBeyondTheLimitLeaveTheirFeatureEmpty) {
    enginetest::TempFolder dir;
    const std::string json = dir.File("lines.geojson");
    enginetest::WriteText(json, R"({"type":"FeatureCollection","features":[
 {"type":"Feature","properties":{"ID":1},"geometry":{"type":"LineString","coordinates":[[0,0],[1e159,1]]}},
 {"type":"Feature","properties":{"ID":2},"geometry":{"type":"LineString","coordinates":[[0,0],[1,-2e15]]}},
 {"type":"Feature","properties":{"ID":3},"geometry":{"type":"Point","coordinates":[1e300,0]}},
 {"type":"Feature","properties":{"ID":4},"geometry":{"type":"LineString","coordinates":[[5,5],[6,6]]}}]})");
    MapLayer layer(json);
    ASSERT_TRUE(layer.Valid()) << layer.OpenError();
    ASSERT_EQ(layer.Records().Count(), 4);
    EXPECT_TRUE(layer.Feature(0).IsNull());
    EXPECT_TRUE(layer.Feature(1).IsNull());
    EXPECT_TRUE(layer.Feature(2).IsNull());
    EXPECT_FALSE(layer.Feature(3).IsNull());
    EXPECT_EQ(layer.Extent(), Rectangle(5, 5, 6, 6));
}

// The tree is also built from boxes no reader checked: those with a side that is not a number
// or infinite are left out, huge finite ones are kept and found.
TEST(FiniteCoordinatesTest, PackedTreeLeavesOutBoxesWithoutFiniteSides) {
    using detail::PackedRTree;
    std::vector<PackedRTree::Box> boxes = {
        {0, 0, 1, 1},
        {kNaN, 0, 1, 1},
        {0, -kInf, 1, 1},
        {-1e308, 0, 1e308, 1},
        {1e159, 1e159, 1e159, 1e159},
        {2, 2, 3, 3},
    };
    for (int i = 0; i < 40; ++i) {  // enough items for inner nodes
        boxes.push_back({double(i), double(i), double(i) + 0.5, double(i) + 0.5});
    }
    PackedRTree tree;
    tree.Build(boxes);
    std::vector<std::uint32_t> found;
    tree.Search(-kInf, -kInf, kInf, kInf, [&](std::uint32_t item) { found.push_back(item); });
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found.size(), boxes.size() - 2);
    EXPECT_EQ(std::count(found.begin(), found.end(), 1u), 0);
    EXPECT_EQ(std::count(found.begin(), found.end(), 2u), 0);
    found.clear();
    tree.Search(1e158, 1e158, 1e160, 1e160, [&](std::uint32_t item) { found.push_back(item); });
    EXPECT_NE(std::find(found.begin(), found.end(), 4u), found.end());
}

// A world file that places the image beyond the limit is set aside: the image keeps its pixel
// grid, and drawing a far-away or non-finite area gives nothing rather than a crash.
TEST(FiniteCoordinatesTest, ImagesPlacedBeyondTheLimitKeepTheirPixelGrid) {
    enginetest::TempFolder dir;
    const std::string tif = dir.File("far.tif");
    WriteSmallImage(tif);
    for (const char* world :
         {"1e300\n0\n0\n-1e300\n0\n0\n", "10\n0\n0\n-10\n1e16\n0\n", "10\n0\n0\n-10\n0\ninf\n"}) {
        enginetest::WriteText(dir.File("far.tfw"), world);
        ImageLayer layer(tif);
        ASSERT_TRUE(layer.Valid()) << layer.OpenError();
        EXPECT_EQ(layer.Extent(), Rectangle(0, 0, 2, 2)) << world;
    }
    ImageLayer layer(tif);
    std::vector<std::uint32_t> pixels;
    for (const Rectangle& area :
         {Rectangle(0, 0, 2, 1e308), Rectangle(-kInf, 0, 2, 2), Rectangle(kNaN, 0, 2, 2),
          Rectangle(1e14, 1e14, 1e15, 1e15), Rectangle(-1e15, -1e15, 1e15, 1e15)}) {
        layer.Render(area, 50, 40, pixels);
        EXPECT_TRUE(pixels.empty() || pixels.size() == 50u * 40u);
    }
}

// GDAL prints its errors on standard error unless told otherwise; the engine keeps them for its
// own error text instead.
TEST(GdalMessagesTest, AWorldFileWithAVeryLongLinePrintsNothing) {
    enginetest::TempFolder dir;
    const std::string tif = dir.File("long.tif");
    WriteSmallImage(tif);
    enginetest::WriteText(dir.File("long.tfw"), std::string(200000, '1') + "\n0\n0\n-1\n0\n0\n");
    testing::internal::CaptureStderr();
    ImageLayer layer(tif);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(layer.Valid()) << layer.OpenError();
    EXPECT_EQ(printed, "");
}

TEST(GdalMessagesTest, AnUnreadableFileSaysGdalsReasonInTheLayersErrorAndPrintsNothing) {
    enginetest::TempFolder dir;
    enginetest::WriteText(dir.File("broken.tif"), "garbage that is no picture at all");
    enginetest::WriteText(dir.File("broken.geojson"),
                          R"({"type":"FeatureCollection","features":[)");
    testing::internal::CaptureStderr();
    ImageLayer image(dir.File("broken.tif"));
    MapLayer vector(dir.File("broken.geojson"));
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(image.Valid());
    EXPECT_FALSE(vector.Valid());
    EXPECT_EQ(printed, "");
    // The engine's own words come first, GDAL's reason after them.
    const auto saysWhy = [](const std::string& error, const std::string& words) {
        return error.rfind(words, 0) == 0 && error.find(": ", words.size()) != std::string::npos;
    };
    EXPECT_TRUE(saysWhy(image.OpenError(), "not a readable image: ")) << image.OpenError();
    EXPECT_TRUE(saysWhy(vector.OpenError(), "not a readable vector file: ")) << vector.OpenError();
}
