// Image layers on the map: only the pixels the surface shows are read (overviews of a large
// raster at small scale, a window of it when zoomed in), and they are drawn with the vectors.
#include <QTemporaryDir>
#include <QTest>

#include <gdal.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestLayers.h"
#include "engine/ImageLayer.h"
#include "engine/Map.h"

namespace {

using testlayers::At;

constexpr std::uint32_t Red = 0x0000FF;
constexpr std::uint32_t Blue = 0xFF0000;
constexpr int Side = 2048;  // pixels of the test raster, one map unit each
constexpr int Tile = 256;

// A paletted, tiled and compressed GeoTIFF of Side x Side pixels over (0, 0)-(Side, Side): the
// left half red, the right half blue, with overviews down to 1/16.
std::string WriteLargeRaster(const QTemporaryDir& dir, const char* name) {
    GDALAllRegister();
    const std::string path = dir.filePath(name).toStdString();
    const std::string blockX = "BLOCKXSIZE=" + std::to_string(Tile);
    const std::string blockY = "BLOCKYSIZE=" + std::to_string(Tile);
    const char* options[] = {"TILED=YES", "COMPRESS=DEFLATE", blockX.c_str(), blockY.c_str(),
                             nullptr};
    GDALDatasetH ds = GDALCreate(GDALGetDriverByName("GTiff"), path.c_str(), Side, Side, 1,
                                 GDT_Byte, const_cast<char**>(options));
    if (ds == nullptr) {
        return {};
    }
    double geo[6] = {0, 1, 0, Side, 0, -1};
    GDALSetGeoTransform(ds, geo);
    GDALRasterBandH band = GDALGetRasterBand(ds, 1);
    GDALColorTableH table = GDALCreateColorTable(GPI_RGB);
    const GDALColorEntry red{255, 0, 0, 255};
    const GDALColorEntry blue{0, 0, 255, 255};
    GDALSetColorEntry(table, 1, &red);
    GDALSetColorEntry(table, 2, &blue);
    GDALSetRasterColorTable(band, table);
    GDALDestroyColorTable(table);
    std::vector<unsigned char> row(Side);
    std::fill(row.begin(), row.begin() + Side / 2, 1);
    std::fill(row.begin() + Side / 2, row.end(), 2);
    std::vector<unsigned char> pixels;
    pixels.reserve(static_cast<std::size_t>(Side) * Side);
    for (int y = 0; y < Side; ++y) {
        pixels.insert(pixels.end(), row.begin(), row.end());
    }
    bool ok = GDALRasterIO(band, GF_Write, 0, 0, Side, Side, pixels.data(), Side, Side, GDT_Byte, 0,
                           0) == CE_None;
    if (ok) {
        int levels[] = {2, 4, 8, 16};
        ok = GDALBuildOverviews(ds, "NEAREST", 4, levels, 0, nullptr, nullptr, nullptr) == CE_None;
    }
    GDALClose(ds);
    return ok ? path : std::string();
}

// Bytes the GDAL block cache took in while `draw` ran: what GDAL read and decoded.
template <typename Draw>
GIntBig BytesRead(Draw&& draw) {
    const GIntBig before = GDALGetCacheUsed64();
    draw();
    return GDALGetCacheUsed64() - before;
}

class ImageDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Room for the whole raster, so that a read of all of it would show in full.
        GDALSetCacheMax64(GIntBig{256} << 20);
        map.resize(128, 128);
    }
    void TearDown() override { map.Layers().Clear(); }

    QTemporaryDir dir;
    engine::Map map;
};

TEST_F(ImageDrawingTest, ReadsOnlyWhatTheScreenShows) {
    const std::string path = WriteLargeRaster(dir, "large.tif");
    ASSERT_FALSE(path.empty());
    ASSERT_TRUE(map.Layers().Add(std::make_unique<engine::ImageLayer>(path)));
    // A tile's pixels and the cache's own bookkeeping for it.
    const GIntBig tile = GIntBig{Tile} * Tile + 1024;

    // The whole raster on 128 x 128 pixels: one tile of an overview, not 4 MB of pixels.
    map.SetExtent(engine::Rectangle(0, 0, Side, Side));
    const GIntBig small = BytesRead([&] { map.Refresh(); });
    EXPECT_GT(small, 0);
    EXPECT_LE(small, tile);
    QImage picture = map.Picture();
    EXPECT_EQ(At(picture, 10, 64), Red);
    EXPECT_EQ(At(picture, 118, 64), Blue);

    // Zoomed in on 100 x 100 pixels of the full resolution: the tiles under them alone.
    map.SetExtent(engine::Rectangle(1000, 1000, 1100, 1100));
    const GIntBig window = BytesRead([&] { map.Picture(); });
    EXPECT_GT(window, 0);
    EXPECT_LE(window, 4 * tile);
    picture = map.Picture();
    EXPECT_EQ(At(picture, 10, 64), Red);    // x 1008
    EXPECT_EQ(At(picture, 118, 64), Blue);  // x 1092
}

}  // namespace

namespace {

TEST_F(ImageDrawingTest, DrawnInTheBackgroundFromItsOwnCopy) {
    const std::string path = WriteLargeRaster(dir, "background.tif");
    ASSERT_FALSE(path.empty());
    auto image = std::make_unique<engine::ImageLayer>(path);
    engine::ImageLayer* layer = image.get();
    ASSERT_TRUE(map.Layers().Add(std::move(image)));
    map.SetExtent(engine::Rectangle(0, 0, Side, Side));
    map.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&map));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !map.Drawing(); }, 5000));
    EXPECT_EQ(At(map.Picture(), 10, 64), Red);

    // Pixels of the transparent colour let the background through, also when drawn aside.
    layer->Transparent = true;
    layer->TransparentColor = Red;
    map.SetExtent(engine::Rectangle(0, 0, Side, Side / 2));
    map.repaint();
    EXPECT_TRUE(map.Drawing());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !map.Drawing(); }, 5000));
    EXPECT_EQ(At(map.Picture(), 10, 64), 0xFFFFFFu);
    EXPECT_EQ(At(map.Picture(), 118, 64), Blue);

    // The layer may leave the map while its picture is being made.
    map.SetExtent(engine::Rectangle(500, 500, 1500, 1500));
    map.repaint();
    EXPECT_TRUE(map.Drawing());
    ASSERT_TRUE(map.Layers().Remove(0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !map.Drawing(); }, 5000));
    EXPECT_EQ(At(map.Picture(), 64, 64), 0xFFFFFFu);
}

}  // namespace
