/*
 * Tests ImageLayer, which opens raster files and renders a map rectangle into a vector of ARGB
 * pixels. Sun raster files are built byte by byte here, with SunFile assembling big-endian header
 * words, to cover each pixel depth, run-length coding, row padding and damaged headers. The other
 * formats are written with GDAL, either directly or through an in-memory dataset. A world file
 * beside the image places it when there is one; otherwise the format's own georeferencing does,
 * and without either the pixel grid is used. Rendering is checked pixel by pixel, including cells
 * outside the image, a transparent colour, no-data cells and the stretching of deep rasters.
 */
#include <gtest/gtest.h>

#include "TestFiles.h"
#include "engine/ImageLayer.h"

using namespace engine;

namespace {

// Appends v as four bytes, most significant first: 0x01020304 becomes 01 02 03 04.
void Word(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<unsigned char>(v >> shift));
    }
}

std::vector<unsigned char> SunFile(std::uint32_t width, std::uint32_t height, std::uint32_t depth,
                                   std::uint32_t type, const std::vector<unsigned char>& map,
                                   const std::vector<unsigned char>& data) {
    // The header is eight words: a fixed first word, width, height, depth, data length, type, 1 or
    // 0 for whether a colour map follows, and the map length. The map comes right after the
    // header, then the data.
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
    // Renders the whole extent at the image's own size, one output pixel per cell, so the result
    // can be compared with the expected cells in row order.
    EXPECT_TRUE(layer.Render(layer.Extent(), layer.PixelWidth(), layer.PixelHeight(), pixels));
    return pixels;
}

// Colour map of three entries: red, green, blue (all reds, then all greens, then all blues).
const std::vector<unsigned char> kMap = {255, 0, 0, 0, 255, 0, 0, 0, 255};
// Colours are 0xAARRGGBB with full alpha; a pixel value of 0 means the pixel was not drawn.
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
    // In map.ras, bytes 0, 1, 2 and 2, 1, 0 pick kMap entries, and each trailing 9 is padding. In
    // rle.rs, the run 0x80 3 7 fills the first row with four 7s and the escaped 0x80 opens the
    // second row as grey. bgr.sun reads 10, 20, 30 as blue 0x0A, green 0x14, red 0x1E. In mono.rs
    // the set bits fall on pixels 0, 2 and 9.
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
    // Without georeferencing, the extent is the pixel grid: one map unit per pixel, starting at 0,
    // 0.
    for (const auto& c : cases) {
        enginetest::WriteBytes(dir.File(c.name), c.file);
        ImageLayer layer(dir.File(c.name));
        ASSERT_TRUE(layer.Valid()) << c.name << ": " << layer.OpenError();
        // Every Sun file is expected to report layer type 1.
        EXPECT_EQ(layer.LayerType(), 1);
        EXPECT_EQ(layer.PixelWidth(), c.width);
        EXPECT_EQ(layer.Extent(), Rectangle(0, 0, c.width, c.height)) << c.name;
        EXPECT_EQ(RenderAll(layer), c.expected) << c.name;
    }
}

TEST(SunRasterTest, DamagedFilesAreInvalid) {
    enginetest::TempFolder dir;
    auto good = SunFile(3, 2, 8, 1, kMap, {0, 1, 2, 9, 2, 1, 0, 9});
    // cut.ras loses its last 3 data bytes and short.ras keeps only 20 of the 32 header bytes.
    // huge.ras declares 100000 × 100000 pixels over one data byte, depth.ras has a depth of 7,
    // rle.ras has a run with no value byte, and map.ras has a 50-byte map and no data.
    const std::pair<const char*, std::vector<unsigned char>> cases[] = {
        {"cut.ras", std::vector<unsigned char>(good.begin(), good.end() - 3)},
        {"short.ras", std::vector<unsigned char>(good.begin(), good.begin() + 20)},
        {"magic.ras", SunFile(1, 1, 8, 1, {}, {0, 0})},
        {"huge.ras", SunFile(100000, 100000, 8, 1, {}, {0})},
        {"depth.ras", SunFile(1, 1, 7, 1, {}, {0, 0})},
        {"rle.ras", SunFile(4, 2, 8, 2, {}, {0x80, 3})},
        {"map.ras", SunFile(1, 1, 8, 1, std::vector<unsigned char>(50, 1), {})},
    };
    // The pairs are taken by value, so zeroing the first byte of the magic case changes only a
    // copy, which then differs from a valid file in that one byte.
    for (auto [name, bytes] : cases) {
        if (std::string(name) == "magic.ras") {
            bytes[0] = 0;
        }
        enginetest::WriteBytes(dir.File(name), bytes);
        ImageLayer layer(dir.File(name));
        EXPECT_FALSE(layer.Valid()) << name;
        std::vector<std::uint32_t> pixels;
        // An invalid layer must also refuse to render.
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
            // The buffer holds one band after another, 8 bytes each, row by row. Red is 255 in
            // columns 0 and 1, blue in columns 2 and 3, and green stays 0.
            bands[(x < 2 ? 0 : 2) * 8 + y * 4 + x] = 255;
        }
    }
    ASSERT_EQ(GDALDatasetRasterIO(ds, GF_Write, 0, 0, 4, 2, bands.data(), 4, 2, GDT_Byte, 3,
                                  nullptr, 0, 0, 0),
              CE_None);
    // Closing writes the file out before ImageLayer opens it.
    GDALClose(ds);
    // World file: 10 map units per pixel, upper-left pixel centred on (1005, 1995).
    enginetest::WriteText(dir.File("photo.tfw"), "10\n0\n0\n-10\n1005\n1995\n");
    ImageLayer layer(tif);
    ASSERT_TRUE(layer.Valid()) << layer.OpenError();
    EXPECT_EQ(layer.Name, "photo");
    // Pixel centres from 1005 to 1035 and at 1995 and 1985, with 10-unit cells, give edges from
    // 1000 to 1040 and from 1980 to 2000.
    EXPECT_EQ(layer.Extent(), Rectangle(1000, 1980, 1040, 2000));
    EXPECT_DOUBLE_EQ(layer.PixelSizeX(), 10);
    std::vector<std::uint32_t> pixels;
    // The view starts 10 units left of the image, so output column 0 falls outside it and stays 0.
    // Columns 1 and 2 land on the red cells and column 3 on the first blue one.
    ASSERT_TRUE(layer.Render(Rectangle(990, 1980, 1030, 2000), 4, 2, pixels));
    EXPECT_EQ(pixels, (std::vector<std::uint32_t>{0, kRed, kRed, kBlue, 0, kRed, kRed, kBlue}));
    layer.Transparent = true;
    layer.TransparentColor = 0xFF0000;  // blue as blue × 65536
    // With transparency on, the blue cells disappear and the red ones stay.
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
    // The BMP is made as a copy of an in-memory 2 × 2 single-band dataset.
    GDALClose(GDALCreateCopy(GDALGetDriverByName("BMP"), bmp.c_str(), mem, FALSE, nullptr, nullptr,
                             nullptr));
    GDALClose(mem);
    // The .bpw world file gives 2 units per pixel and the upper-left centre at (1, 3). The corner
    // is therefore (0, 4), and two cells span 4 units in each direction.
    enginetest::WriteText(dir.File("scan.bpw"), "2\n0\n0\n-2\n1\n3\n");
    ImageLayer layer(bmp);
    ASSERT_TRUE(layer.Valid()) << layer.OpenError();
    EXPECT_EQ(layer.Extent(), Rectangle(0, 0, 4, 4));

    enginetest::WriteText(dir.File("fake.sid"), "not an image");
    enginetest::WriteText(dir.File("fake.jpg"), "");
    EXPECT_FALSE(ImageLayer(dir.File("fake.sid")).Valid());
    EXPECT_FALSE(ImageLayer(dir.File("fake.jpg")).Valid());
    EXPECT_FALSE(ImageLayer(dir.File("absent.tif")).Valid());
    // A default-constructed layer has no file and is invalid.
    EXPECT_FALSE(ImageLayer().Valid());
}

TEST(ImageLayerTest, NoDataCellsAreNotDrawn) {
    enginetest::TempFolder dir;
    const std::string tif = dir.File("dem.tif");
    GDALAllRegister();
    GDALDatasetH ds =
        GDALCreate(GDALGetDriverByName("GTiff"), tif.c_str(), 2, 1, 1, GDT_Byte, nullptr);
    GDALRasterBandH band = GDALGetRasterBand(ds, 1);
    // With 0 as the no-data value, the first cell is left undrawn and 200 becomes grey, 0xC8 in
    // every channel.
    unsigned char cells[2] = {0, 200};
    ASSERT_EQ(GDALRasterIO(band, GF_Write, 0, 0, 2, 1, cells, 2, 1, GDT_Byte, 0, 0), CE_None);
    GDALSetRasterNoDataValue(band, 0);
    GDALClose(ds);
    ImageLayer layer(tif);
    ASSERT_TRUE(layer.Valid());
    EXPECT_EQ(RenderAll(layer), (std::vector<std::uint32_t>{0, 0xFFC8C8C8}));
}

namespace {

// A 4 × 2 picture in three bands: red, green, blue and white on the top row, black, grey,
// yellow and cyan below.
constexpr std::uint32_t kTopRow[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
constexpr std::uint32_t kBottomRow[4] = {0xFF000000, 0xFF808080, 0xFFFFFF00, 0xFF00FFFF};

// Takes one band's byte from the ARGB colour: band 0 shifts by 16 for red, band 1 by 8 for green,
// band 2 by 0 for blue.
unsigned char Channel(int x, int y, int band) {
    const std::uint32_t argb = (y == 0 ? kTopRow : kBottomRow)[x];
    return static_cast<unsigned char>(argb >> (16 - 8 * band));
}

/// The picture's bytes in a band layout: "bsq" band after band, "bil" band after band in each
/// row, "bip" the bands of each pixel together.
std::vector<unsigned char> Interleaved(const std::string& layout) {
    // The loops run over bands, rows and columns in the layout's order: bsq goes band, row,
    // column; bil goes row, band, column; bip goes row, column, band. Each layout gives 3 × 2 × 4
    // = 24 bytes.
    std::vector<unsigned char> out;
    for (int outer = 0; outer < (layout == "bsq" ? 3 : 2); ++outer) {
        for (int middle = 0; middle < (layout == "bsq" ? 2 : layout == "bil" ? 3 : 4); ++middle) {
            for (int inner = 0; inner < (layout == "bip" ? 3 : 4); ++inner) {
                if (layout == "bsq") {
                    out.push_back(Channel(inner, middle, outer));
                } else if (layout == "bil") {
                    out.push_back(Channel(inner, outer, middle));
                } else {
                    out.push_back(Channel(middle, outer, inner));
                }
            }
        }
    }
    return out;
}

/// Writes the picture with a GDAL driver (through an in-memory copy).
bool WriteWithGdal(const std::string& path, const char* driver, bool georeferenced) {
    GDALAllRegister();
    GDALDatasetH mem = GDALCreate(GDALGetDriverByName("MEM"), "", 4, 2, 3, GDT_Byte, nullptr);
    // The bsq bytes match a band-sequential write of three bands with no band map.
    std::vector<unsigned char> bands = Interleaved("bsq");
    if (GDALDatasetRasterIO(mem, GF_Write, 0, 0, 4, 2, bands.data(), 4, 2, GDT_Byte, 3, nullptr, 0,
                            0, 0) != CE_None) {
        GDALClose(mem);
        return false;
    }
    if (georeferenced) {
        // Corner (500, 900) and 25 units per pixel put the 4 × 2 image over x 500 … 600 and y 850
        // … 900.
        double transform[6] = {500, 25, 0, 900, 0, -25};
        GDALSetGeoTransform(mem, transform);
    }
    GDALDatasetH out = GDALCreateCopy(GDALGetDriverByName(driver), path.c_str(), mem, FALSE,
                                      nullptr, nullptr, nullptr);
    GDALClose(mem);
    if (out == nullptr) {
        return false;
    }
    GDALClose(out);
    return true;
}

}  // namespace

TEST(ImageLayerTest, RasterFormatsPlacedByWorldFileOrTheirOwnGeoreferencing) {
    enginetest::TempFolder dir;
    // Centres at 512.5 and 887.5 are half a 25-unit cell in from the corner (500, 900).
    const std::string world = "25\n0\n0\n-25\n512.5\n887.5\n";  // the same place as below
    struct Case {
        const char* file;
        const char* world;  // world file written beside it, "" for none
        bool exactColours;  // false for lossy JPEG
    };
    const Case cases[] = {
        {"plain.tif", "plain.tfw", true},
        {"short.tff", "short.tfw", true},
        {"any.tif", "any.wld", true},
        {"photo.jpg", "photo.jgw", false},
        {"photo2.jpeg", "photo2.jgw", false},
        {"multi.bil", "multi.blw", true},
        {"multi.bip", "multi.bpw", true},
        {"multi.bsq", "multi.bqw", true},
        {"erdas.img", "", true},
        {"erdas.lan", "erdas.lnw", true},
        {"own.tif", "", true},
    };
    for (const auto& c : cases) {
        const std::string path = dir.File(c.file);
        const std::string ext = std::filesystem::path(path).extension().string();
        // BIP and BSQ files are written as raw bytes with a .hdr header beside them, not through a
        // GDAL driver.
        if (ext == ".bip" || ext == ".bsq") {
            enginetest::WriteBytes(path, Interleaved(ext.substr(1)));
            enginetest::WriteText(
                dir.File(std::filesystem::path(c.file).stem().string() + ".hdr"),
                "BYTEORDER I\nLAYOUT " + ext.substr(1) + "\nNROWS 2\nNCOLS 4\nNBANDS 3\nNBITS 8\n");
        } else {
            const char* driver = ext == ".jpg" || ext == ".jpeg" ? "JPEG"
                                 : ext == ".bil"                 ? "EHdr"
                                 : ext == ".img"                 ? "HFA"
                                 : ext == ".lan"                 ? "LAN"
                                                                 : "GTiff";
            // Cases with no world file carry the geotransform inside the file. The others get no
            // geotransform, so only the world file places them.
            const bool own = *c.world == '\0';
            ASSERT_TRUE(WriteWithGdal(path, driver, own)) << c.file;
        }
        if (*c.world != '\0') {
            enginetest::WriteText(dir.File(c.world), world);
        }
        ImageLayer layer(path);
        ASSERT_TRUE(layer.Valid()) << c.file << ": " << layer.OpenError();
        // Every case must land on the same 100 × 50 rectangle, however it is placed.
        EXPECT_EQ(layer.Extent(), Rectangle(500, 850, 600, 900)) << c.file;
        std::vector<std::uint32_t> pixels;
        // Four by two output pixels over the extent map one to one onto the cells.
        ASSERT_TRUE(layer.Render(layer.Extent(), 4, 2, pixels)) << c.file;
        // JPEG compression changes colours, so for JPEG only the placement is checked.
        if (c.exactColours) {
            for (int x = 0; x < 4; ++x) {
                EXPECT_EQ(pixels[x], kTopRow[x]) << c.file << " top " << x;
                EXPECT_EQ(pixels[4 + x], kBottomRow[x]) << c.file << " bottom " << x;
            }
        }
    }
}

TEST(ImageLayerTest, MrSidWithoutItsDriverAndUnreadRasterKindsAreInvalid) {
    enginetest::TempFolder dir;
    enginetest::WriteText(dir.File("scan.sid"), "msid");
    ImageLayer sid(dir.File("scan.sid"));
    EXPECT_FALSE(sid.Valid());
    // The message is checked for MrSID only when GDAL lacks that driver; with the driver present,
    // the fake file simply fails to open.
    if (GDALGetDriverByName("MrSID") == nullptr) {
        EXPECT_NE(sid.OpenError().find("MrSID"), std::string::npos) << sid.OpenError();
    }
    // A file with the .rlc extension is also expected to be invalid.
    enginetest::WriteText(dir.File("old.rlc"), "RLC");
    EXPECT_FALSE(ImageLayer(dir.File("old.rlc")).Valid());
}

TEST(ImageLayerTest, DeepRastersAreStretchedFromTheirLowestToTheirHighestValue) {
    // 16-bit elevations and 32-bit reals would be clipped to white if read as bytes.
    enginetest::TempFolder dir;
    GDALAllRegister();
    struct Case {
        const char* file;
        GDALDataType type;
        std::vector<double> cells;
        double noData;
        std::vector<std::uint32_t> expected;
    };
    // In dem16 the values span 1000 … 3000, so 1000 is black, 3000 is white and 2000, half way, is
    // 0x80; -9999 is no-data and stays undrawn. In real.tif, -0.5 and 0.5 are the two ends and 0
    // is the middle. NaN is left undrawn even though the no-data value is -1e30.
    const Case cases[] = {
        {"dem16.tif",
         GDT_Int16,
         {1000, 3000, -9999, 2000},
         -9999,
         {0xFF000000, 0xFFFFFFFF, 0, 0xFF808080}},
        {"real.tif",
         GDT_Float32,
         {-0.5, NAN, 0.5, 0.0},
         -1e30,
         {0xFF000000, 0, 0xFFFFFFFF, 0xFF808080}},
    };
    for (const auto& c : cases) {
        const std::string tif = dir.File(c.file);
        GDALDatasetH ds =
            GDALCreate(GDALGetDriverByName("GTiff"), tif.c_str(), 4, 1, 1, c.type, nullptr);
        GDALRasterBandH band = GDALGetRasterBand(ds, 1);
        // Cells are passed as doubles, and GDAL converts them to the band's type when writing.
        std::vector<double> cells = c.cells;
        ASSERT_EQ(GDALRasterIO(band, GF_Write, 0, 0, 4, 1, cells.data(), 4, 1, GDT_Float64, 0, 0),
                  CE_None);
        GDALSetRasterNoDataValue(band, c.noData);
        GDALClose(ds);
        ImageLayer layer(tif);
        ASSERT_TRUE(layer.Valid()) << c.file;
        EXPECT_EQ(RenderAll(layer), c.expected) << c.file;
    }
}
