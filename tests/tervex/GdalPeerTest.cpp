// Checks against GDAL: it must read our bitmaps, their world files and our imports' sources
// the same way we do.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TestUtil.h"
#include "tervex/clsBitmap.h"
#include "tervex/clsDatFile.h"

#ifdef TERVEX_HAVE_GDAL
#include <gdal.h>
#endif

using namespace tervex;
using tervex::test::TempDir;

#ifdef TERVEX_HAVE_GDAL

namespace {

// Opens a file through GDAL read-only, registering the drivers first. `handle` stays null when
// GDAL cannot open the file, which the tests assert on, and the destructor closes only a handle
// that was opened.
struct GdalRaster {
    explicit GdalRaster(const std::string& path) {
        GDALAllRegister();
        handle = GDALOpen(path.c_str(), GA_ReadOnly);
    }
    ~GdalRaster() {
        if (handle != nullptr)
            GDALClose(handle);
    }
    GDALDatasetH handle = nullptr;
};

// Reads a whole band (numbered from 1) as doubles, row-major with GDAL's top row first. On a read
// error it returns an empty vector, so the callers' size assertions catch the failure.
std::vector<double> gdalBand(GDALDatasetH ds, int band) {
    const int w = GDALGetRasterXSize(ds), h = GDALGetRasterYSize(ds);
    std::vector<double> values(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    if (GDALRasterIO(GDALGetRasterBand(ds, band), GF_Read, 0, 0, w, h, values.data(), w, h,
                     GDT_Float64, 0, 0) != CE_None) {
        values.clear();
    }
    return values;
}

// Writes a w x h grid of 20-unit cells with its lower-left corner at (431000, 4581000); for w = 37
// the east edge x2 is 431000 + 740 = 431740. Values are a smooth surface of 300 ± 200 plus the row
// number, written row by row in file order.
void makeTerrain(const std::string& path, int32_t w, int32_t h) {
    clsDatFile grid;
    grid.Width(w);
    grid.Height(h);
    grid.x1(431000);
    grid.y1(4581000);
    grid.dx(20);
    grid.dy(20);
    grid.x2(431000 + 20.0 * w);
    grid.y2(4581000 + 20.0 * h);
    // ASSERT_TRUE in a void helper only leaves the helper; the calling test goes on.
    ASSERT_TRUE(grid.Inicialitza(path));
    for (int32_t r = 0; r < h; ++r) {
        for (int32_t c = 0; c < w; ++c)
            grid.Escriure(300 + 200 * std::sin(c * 0.1) * std::cos(r * 0.13) + r);
    }
}

/// Imports the ASCII grid `asc` into a new grid at `dat` and compares its place, cell size,
/// NoData and every cell with what GDAL reads from the same text.
void expectImportMatchesGdal(const std::string& asc, const std::string& dat) {
    clsDatFile grid;
    ASSERT_TRUE(grid.Inicialitza(dat));
    ASSERT_TRUE(grid.Importar_ASCII(asc));
    GdalRaster ds(asc);
    ASSERT_NE(ds.handle, nullptr);
    // Geotransform layout: [0] west edge, [1] cell width, [3] north edge, [5] cell height
    // (negative for north-up).
    double gt[6] = {};
    ASSERT_EQ(GDALGetGeoTransform(ds.handle, gt), CE_None);
    EXPECT_DOUBLE_EQ(gt[0], grid.x1());
    EXPECT_DOUBLE_EQ(gt[3], grid.y2());
    EXPECT_DOUBLE_EQ(gt[1], grid.dx());
    EXPECT_DOUBLE_EQ(-gt[5], grid.dy());
    // hasNoData stays 0 when the text has no NODATA line.
    int hasNoData = 0;
    const double noData = GDALGetRasterNoDataValue(GDALGetRasterBand(ds.handle, 1), &hasNoData);
    EXPECT_EQ(hasNoData ? noData : -9999, grid.NoData());  // the format's default when absent
    const int32_t w = grid.Width(), h = grid.Height();
    ASSERT_EQ(GDALGetRasterXSize(ds.handle), w);
    ASSERT_EQ(GDALGetRasterYSize(ds.handle), h);
    const auto values = gdalBand(ds.handle, 1);
    ASSERT_EQ(values.size(), static_cast<std::size_t>(w * h));
    for (int32_t r = 0; r < h; ++r) {
        for (int32_t c = 0; c < w; ++c) {
            double ours = 0;
            // GDAL's row r counts from the top, ours from the south: with h = 3, GDAL row 0 is our
            // row 2.
            ASSERT_TRUE(grid.Llegir(ours, c, h - 1 - r));
            // 2-byte cells hold whole numbers: within half a unit of GDAL's reading.
            ASSERT_LE(std::fabs(ours - values[static_cast<std::size_t>(r * w + c)]), 0.5)
                << c << "," << r;
        }
    }
}

}  // namespace

// A colour bitmap made from a terrain and a 256-entry palette, and the same picture shaded by an
// illumination model, must both carry world files that GDAL turns into the grid's own corner, cell
// size and raster size.
TEST(GdalPeer, ReadsOurBitmapsWithTheirWorldFiles) {
    TempDir dir;
    const int32_t w = 37, h = 23;  // odd widths exercise the row padding
    makeTerrain(dir.file("t.dat"), w, h);
    std::string palette;
    for (int i = 0; i < 256; ++i)
        palette +=
            std::to_string(i) + " " + std::to_string(i) + " 100 " + std::to_string(255 - i) + "\n";
    test::writeText(dir.file("p.pal"), palette);
    clsDatFile grid;
    ASSERT_TRUE(grid.Inicialitza(dir.file("t.dat")));
    auto colour = grid.Convertir_a_BMP(dir.file("c.bmp"), dir.file("p.pal"));
    ASSERT_NE(colour, nullptr);
    clsVector sun;
    // With these arguments the sun vector is (-0.5, 0.5, √0.5), as the Vector test checks.
    sun.Esferiques(1, 315, 45);
    ASSERT_NE(grid.Generar_Model_Iluminacio(dir.file("m.dat"), sun), nullptr);
    auto shaded = colour->Iluminar_BMP(dir.file("m.dat"), dir.file("s.bmp"));
    ASSERT_NE(shaded, nullptr);

    for (const char* name : {"c.bmp", "s.bmp"}) {
        GdalRaster ds(dir.file(name));
        ASSERT_NE(ds.handle, nullptr) << name;
        double gt[6] = {};
        ASSERT_EQ(GDALGetGeoTransform(ds.handle, gt), CE_None) << name;
        // GDAL's geotransform is the outer corner of the upper-left pixel, as in world files.
        EXPECT_DOUBLE_EQ(gt[0], 431000) << name;
        // North edge: 4581000 + 20 × 23 = 4581460.
        EXPECT_DOUBLE_EQ(gt[3], 4581000 + 20.0 * h) << name;
        EXPECT_DOUBLE_EQ(gt[1], 20) << name;
        EXPECT_DOUBLE_EQ(gt[5], -20) << name;
        EXPECT_EQ(GDALGetRasterXSize(ds.handle), w);
        EXPECT_EQ(GDALGetRasterYSize(ds.handle), h);
    }
    // Pixel values: GDAL's first row is the top of the picture, our file row h - 1.
    GdalRaster c(dir.file("c.bmp"));
    const auto indices = gdalBand(c.handle, 1);
    GdalRaster s(dir.file("s.bmp"));
    // Bands 1 and 3 of a 24-bit picture are red and blue in GDAL's order; green is not checked.
    const auto red = gdalBand(s.handle, 1), blue = gdalBand(s.handle, 3);
    ASSERT_EQ(indices.size(), static_cast<std::size_t>(w * h));
    for (int32_t r = 0; r < h; ++r) {
        for (int32_t col = 0; col < w; ++col) {
            const std::size_t top = static_cast<std::size_t>((h - 1 - r) * w + col);
            int16_t index = 0, rr = 0, gg = 0, bb = 0;
            // Llegir and LlegirRGB take the file row, counted from the bottom of the picture.
            ASSERT_TRUE(colour->Llegir(index, col, r));
            ASSERT_TRUE(shaded->LlegirRGB(rr, gg, bb, col, r));
            ASSERT_EQ(indices[top], index) << col << "," << r;
            ASSERT_EQ(red[top], rr);
            ASSERT_EQ(blue[top], bb);
        }
    }
}

TEST(GdalPeer, AsciiImportHoldsTheValuesGdalReads) {
    TempDir dir;
    const int32_t w = 53, h = 41;
    // Written the way GDAL writes ASCII grids (a space before each value), with decimals,
    // negative values and NoData cells.
    std::string text =
        "ncols        53\nnrows        41\nxllcorner    350000.5\nyllcorner    4600000.25\n"
        "cellsize     12.5\nNODATA_value  -9999\n";
    // Every cell where (c + r) is a multiple of 17 is NoData, e.g. (0, 0) and (17, 0). The other
    // cells are rounded to two decimals and range roughly from -850 to 750.
    for (int32_t r = 0; r < h; ++r) {
        for (int32_t c = 0; c < w; ++c) {
            const double v =
                (c + r) % 17 == 0
                    ? -9999
                    : std::round((800 * std::sin(c * 0.2 + r * 0.05) - 50) * 100) / 100;
            char buffer[32];
            // The leading space in the format gives the layout GDAL writes; 32 bytes hold the
            // longest value, " -9999.00".
            std::snprintf(buffer, sizeof buffer, " %.2f", v);
            text += buffer;
        }
        text += "\n";
    }
    test::writeText(dir.file("in.asc"), text);
    expectImportMatchesGdal(dir.file("in.asc"), dir.file("in.dat"));
}

TEST(GdalPeer, HeaderVariantsPlaceTheGridAsGdalDoes) {
    // Each header must give the same corner and cell size in both readers. "dx and dy" has unequal
    // cell sides and no NODATA line, so the helper checks the default of -9999. In the third case
    // the corner is a centre minus half a cell: 350005 - 10 = 349995.
    const std::pair<const char*, const char*> headers[] = {
        {"keywords in another order",
         "nrows 3\nncols 4\nyllcorner 4600000\nxllcorner 350000\nnodata_value -1\ncellsize 10\n"},
        {"dx and dy", "ncols 4\nnrows 3\nxllcorner 350000\nyllcorner 4600000\ndx 10\ndy 20\n"},
        {"upper case and centres",
         "NCOLS 4\nNROWS 3\nXLLCENTER 350005\nYLLCENTER 4600010\nCELLSIZE 20\n"
         "NODATA_VALUE -1\n"},
    };
    for (const auto& [name, header] : headers) {
        SCOPED_TRACE(name);
        // A fresh directory per header, so no case sees another's files.
        TempDir dir;
        test::writeText(dir.file("in.asc"),
                        std::string(header) + "1 -1 3 4\n5 6.5 7 8\n9 10 11 12.25\n");
        expectImportMatchesGdal(dir.file("in.asc"), dir.file("in.dat"));
    }
}

#else

// Without GDAL the same test names still exist and are reported as skipped.
TEST(GdalPeer, ReadsOurBitmapsWithTheirWorldFiles) {
    GTEST_SKIP() << "GDAL is not installed";
}
TEST(GdalPeer, AsciiImportHoldsTheValuesGdalReads) {
    GTEST_SKIP() << "GDAL is not installed";
}
TEST(GdalPeer, HeaderVariantsPlaceTheGridAsGdalDoes) {
    GTEST_SKIP() << "GDAL is not installed";
}

#endif
