#include <gtest/gtest.h>

#include "TestFiles.h"
#include "engine/ImageLayer.h"

using namespace engine;

namespace {

void Word(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<unsigned char>(v >> shift));
    }
}

std::vector<unsigned char> SunFile(std::uint32_t width, std::uint32_t height, std::uint32_t depth,
                                   std::uint32_t type, const std::vector<unsigned char>& map,
                                   const std::vector<unsigned char>& data) {
    std::vector<unsigned char> out;
    for (std::uint32_t w : {0x59a66a95u, width, height, depth, std::uint32_t(data.size()), type,
                            map.empty() ? 0u : 1u, std::uint32_t(map.size())}) {
        Word(out, w);
    }
    out.insert(out.end(), map.begin(), map.end());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::vector<std::uint32_t> RenderAll(const ImageLayer& layer) {
    std::vector<std::uint32_t> pixels;
    EXPECT_TRUE(layer.Render(layer.Extent(), layer.PixelWidth(), layer.PixelHeight(), pixels));
    return pixels;
}

// Colour map of three entries: red, green, blue (all reds, then all greens, then all blues).
const std::vector<unsigned char> kMap = {255, 0, 0, 0, 255, 0, 0, 0, 255};
constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

}  // namespace

TEST(SunRasterTest, DecodesDepthsTypesAndPadding) {
    enginetest::TempFolder dir;
    struct Case {
        const char* name;
        std::vector<unsigned char> file;
        int width, height;
        std::vector<std::uint32_t> expected;
    };
    const Case cases[] = {
        // 8 bits with a colour map; rows of 3 bytes padded to 4.
        {"map.ras",
         SunFile(3, 2, 8, 1, kMap, {0, 1, 2, 9, 2, 1, 0, 9}),
         3,
         2,
         {kRed, kGreen, kBlue, kBlue, kGreen, kRed}},
        // Run-length encoded: 0x80 n v repeats v n + 1 times; 0x80 0 is a literal 0x80.
        {"rle.rs",
         SunFile(4, 2, 8, 2, {}, {0x80, 3, 7, 0x80, 0, 1, 2, 3}),
         4,
         2,
         {0xFF070707, 0xFF070707, 0xFF070707, 0xFF070707, 0xFF808080, 0xFF010101, 0xFF020202,
          0xFF030303}},
        // 24 bits stored blue, green, red; a 1-pixel row of 3 bytes padded to 4.
        {"bgr.sun",
         SunFile(1, 2, 24, 1, {}, {10, 20, 30, 0, 1, 2, 3, 0}),
         1,
         2,
         {0xFF1E140A, 0xFF030201}},
        // 32 bits of type 3 (RGB order) after a pad byte.
        {"xrgb.ras",
         SunFile(2, 1, 32, 3, {}, {0, 1, 2, 3, 0, 4, 5, 6}),
         2,
         1,
         {0xFF010203, 0xFF040506}},
        // 1 bit without colour map: a set bit is black; 10 pixels take 2 bytes per row.
        {"mono.rs",
         SunFile(10, 1, 1, 1, {}, {0b10100000, 0b01000000}),
         10,
         1,
         {0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
          0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000}},
    };
    for (const auto& c : cases) {
        enginetest::WriteBytes(dir.File(c.name), c.file);
        ImageLayer layer(dir.File(c.name));
        ASSERT_TRUE(layer.Valid()) << c.name << ": " << layer.OpenError();
        EXPECT_EQ(layer.LayerType(), 1);
        EXPECT_EQ(layer.PixelWidth(), c.width);
        EXPECT_EQ(layer.Extent(), Rectangle(0, 0, c.width, c.height)) << c.name;
        EXPECT_EQ(RenderAll(layer), c.expected) << c.name;
    }
}

TEST(SunRasterTest, DamagedFilesAreInvalid) {
    enginetest::TempFolder dir;
    auto good = SunFile(3, 2, 8, 1, kMap, {0, 1, 2, 9, 2, 1, 0, 9});
    const std::pair<const char*, std::vector<unsigned char>> cases[] = {
        {"cut.ras", std::vector<unsigned char>(good.begin(), good.end() - 3)},
        {"short.ras", std::vector<unsigned char>(good.begin(), good.begin() + 20)},
        {"magic.ras", SunFile(1, 1, 8, 1, {}, {0, 0})},
        {"huge.ras", SunFile(100000, 100000, 8, 1, {}, {0})},
        {"depth.ras", SunFile(1, 1, 7, 1, {}, {0, 0})},
        {"rle.ras", SunFile(4, 2, 8, 2, {}, {0x80, 3})},
        {"map.ras", SunFile(1, 1, 8, 1, std::vector<unsigned char>(50, 1), {})},
    };
    for (auto [name, bytes] : cases) {
        if (std::string(name) == "magic.ras") {
            bytes[0] = 0;
        }
        enginetest::WriteBytes(dir.File(name), bytes);
        ImageLayer layer(dir.File(name));
        EXPECT_FALSE(layer.Valid()) << name;
        std::vector<std::uint32_t> pixels;
        EXPECT_FALSE(layer.Render(Rectangle(0, 0, 1, 1), 1, 1, pixels));
    }
}

TEST(ImageLayerTest, WorldFilePlacesTheImageAndTransparencyHidesOneColour) {
    enginetest::TempFolder dir;
    const std::string tif = dir.File("photo.tif");
    GDALAllRegister();
    GDALDatasetH ds =
        GDALCreate(GDALGetDriverByName("GTiff"), tif.c_str(), 4, 2, 3, GDT_Byte, nullptr);
    // Pixels: a red left half and a blue right half.
    std::vector<unsigned char> bands(4 * 2 * 3, 0);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            bands[(x < 2 ? 0 : 2) * 8 + y * 4 + x] = 255;
        }
    }
    ASSERT_EQ(GDALDatasetRasterIO(ds, GF_Write, 0, 0, 4, 2, bands.data(), 4, 2, GDT_Byte, 3,
                                  nullptr, 0, 0, 0),
              CE_None);
    GDALClose(ds);
    // World file: 10 map units per pixel, upper-left pixel centred on (1005, 1995).
    enginetest::WriteText(dir.File("photo.tfw"), "10\n0\n0\n-10\n1005\n1995\n");
    ImageLayer layer(tif);
    ASSERT_TRUE(layer.Valid()) << layer.OpenError();
    EXPECT_EQ(layer.Name, "photo");
    EXPECT_EQ(layer.Extent(), Rectangle(1000, 1980, 1040, 2000));
    EXPECT_DOUBLE_EQ(layer.PixelSizeX(), 10);
    std::vector<std::uint32_t> pixels;
    ASSERT_TRUE(layer.Render(Rectangle(990, 1980, 1030, 2000), 4, 2, pixels));
    EXPECT_EQ(pixels, (std::vector<std::uint32_t>{0, kRed, kRed, kBlue, 0, kRed, kRed, kBlue}));
    layer.Transparent = true;
    layer.TransparentColor = 0xFF0000;  // blue as blue × 65536
    ASSERT_TRUE(layer.Render(Rectangle(990, 1980, 1030, 2000), 4, 2, pixels));
    EXPECT_EQ(pixels, (std::vector<std::uint32_t>{0, kRed, kRed, 0, 0, kRed, kRed, 0}));

    // Without the world file the image keeps its pixel grid.
    std::filesystem::remove(dir.File("photo.tfw"));
    EXPECT_EQ(ImageLayer(tif).Extent(), Rectangle(0, 0, 4, 2));
}

TEST(ImageLayerTest, BitmapWithBpwAndUnreadableFiles) {
    enginetest::TempFolder dir;
    const std::string bmp = dir.File("scan.bmp");
    GDALAllRegister();
    GDALDatasetH mem = GDALCreate(GDALGetDriverByName("MEM"), "", 2, 2, 1, GDT_Byte, nullptr);
    GDALClose(GDALCreateCopy(GDALGetDriverByName("BMP"), bmp.c_str(), mem, FALSE, nullptr, nullptr,
                             nullptr));
    GDALClose(mem);
    enginetest::WriteText(dir.File("scan.bpw"), "2\n0\n0\n-2\n1\n3\n");
    ImageLayer layer(bmp);
    ASSERT_TRUE(layer.Valid()) << layer.OpenError();
    EXPECT_EQ(layer.Extent(), Rectangle(0, 0, 4, 4));

    enginetest::WriteText(dir.File("fake.sid"), "not an image");
    enginetest::WriteText(dir.File("fake.jpg"), "");
    EXPECT_FALSE(ImageLayer(dir.File("fake.sid")).Valid());
    EXPECT_FALSE(ImageLayer(dir.File("fake.jpg")).Valid());
    EXPECT_FALSE(ImageLayer(dir.File("absent.tif")).Valid());
    EXPECT_FALSE(ImageLayer().Valid());
}

TEST(ImageLayerTest, NoDataCellsAreNotDrawn) {
    enginetest::TempFolder dir;
    const std::string tif = dir.File("dem.tif");
    GDALAllRegister();
    GDALDatasetH ds =
        GDALCreate(GDALGetDriverByName("GTiff"), tif.c_str(), 2, 1, 1, GDT_Byte, nullptr);
    GDALRasterBandH band = GDALGetRasterBand(ds, 1);
    unsigned char cells[2] = {0, 200};
    ASSERT_EQ(GDALRasterIO(band, GF_Write, 0, 0, 2, 1, cells, 2, 1, GDT_Byte, 0, 0), CE_None);
    GDALSetRasterNoDataValue(band, 0);
    GDALClose(ds);
    ImageLayer layer(tif);
    ASSERT_TRUE(layer.Valid());
    EXPECT_EQ(RenderAll(layer), (std::vector<std::uint32_t>{0, 0xFFC8C8C8}));
}
