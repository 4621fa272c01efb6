/*
 * Tests Importar_ASCII on clsDatFile and clsDatFileMem, which reads a text grid (header keywords,
 * then rows of cell values) into a grid file opened with Inicialitza. The cases cover header
 * variants and their resulting extent, the row order (the first text row becomes the northern row
 * with the highest row index), min and max that skip no-data, rounding of cell values half to
 * even, refusal of damaged input while keeping the output small, and the callback run after each
 * row. Results are read back with Llegir, and in one test through a second grid opened on the
 * written file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TestUtil.h"
#include "tervex/clsDatFile.h"
#include "tervex/clsDatFileMem.h"

using namespace tervex;
using tervex::test::TempDir;

namespace {

// Describes 3 by 2 cells of size 25 with the lower left corner at (1000, 2000); this gives x2 =
// 1000 + 3 * 25 = 1075 and y2 = 2000 + 2 * 25 = 2050.
const std::string kHeader =
    "ncols 3\nnrows 2\nxllcorner 1000\nyllcorner 2000\ncellsize 25\nNODATA_value -9999\n";

// Writes the text to in.asc, opens out.dat as the target and then imports; the grid must be opened
// first, because a closed grid refuses the import. Returns false if either step fails.
template <typename Grid>
bool importText(const TempDir& dir, Grid& grid, const std::string& text) {
    test::writeText(dir.file("in.asc"), text);
    if (!grid.Inicialitza(dir.file("out.dat")))
        return false;
    return grid.Importar_ASCII(dir.file("in.asc"));
}

double cell(clsDatFile& grid, int32_t c, int32_t r) {
    // The -1 is returned only when the read fails, and that failure is already reported by the
    // expectation.
    double v = -1;
    EXPECT_TRUE(grid.Llegir(v, c, r));
    return v;
}

}  // namespace

TEST(AsciiImport, HeaderAndRowsNorthFirst) {
    TempDir dir;
    clsDatFile grid;
    int32_t lines = 0;
    // The callback gets the count of rows done so far, so after the import its last value equals
    // the number of rows.
    grid.SetAfterRow([&lines](int32_t row) { lines = row; });
    ASSERT_TRUE(importText(dir, grid, kHeader + " 1 2 3\n 4 5 6\n"));
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(grid.Width(), 3);
    EXPECT_EQ(grid.Height(), 2);
    EXPECT_EQ(grid.x1(), 1000);
    EXPECT_EQ(grid.y1(), 2000);
    EXPECT_EQ(grid.x2(), 1075);
    EXPECT_EQ(grid.y2(), 2050);
    EXPECT_EQ(grid.dy(), 25);
    EXPECT_EQ(grid.NoData(), -9999);
    // The first text row "1 2 3" lands in row 1, the northern row, and the last text row lands in
    // row 0.
    EXPECT_EQ(cell(grid, 0, 1), 1);
    EXPECT_EQ(cell(grid, 2, 1), 3);
    EXPECT_EQ(cell(grid, 0, 0), 4);
    EXPECT_EQ(cell(grid, 2, 0), 6);
    EXPECT_EQ(grid.Min(), 1);
    EXPECT_EQ(grid.Max(), 6);
    grid.Tancar();
    EXPECT_EQ(std::filesystem::file_size(dir.file("out.dat")), 165u + 12u);
}

struct LayoutCase {
    const char* name;
    std::string data;
    double north0, south2, min, max;
};

class AcceptedLayouts : public ::testing::TestWithParam<LayoutCase> {};

// Readable case names in test listings.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

TEST_P(AcceptedLayouts, ReadLikeTheFormat) {
    const LayoutCase& c = GetParam();
    TempDir dir;
    clsDatFileMem grid;  // the mapped grid is resized to the imported size
    // Starting at 1 by 1 shows that the import, not the caller, sets the size.
    grid.Width(1);
    grid.Height(1);
    ASSERT_TRUE(importText(dir, grid, kHeader + c.data)) << c.name;
    grid.Tancar();
    clsDatFile check;
    ASSERT_TRUE(check.Inicialitza(dir.file("out.dat")));
    EXPECT_EQ(cell(check, 0, 1), c.north0) << c.name;
    EXPECT_EQ(cell(check, 2, 0), c.south2) << c.name;
    EXPECT_EQ(check.Min(), c.min) << c.name;
    EXPECT_EQ(check.Max(), c.max) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Files, AcceptedLayouts,
    ::testing::Values(
        LayoutCase{"no leading space", "1 2 3\n4 5 6\n", 1, 6, 1, 6},
        LayoutCase{"nodata ignored by min max", " -9999 2 3\n 4 5 -9999\n", -9999, -9999, 2, 5},
        LayoutCase{"halves to even", " 12.5 2 3\n 4 5 13.5\n", 12, 14, 2, 13.5},
        LayoutCase{"trailing empty lines", " 1 2 3\n 4 5 6\n\n\n", 1, 6, 1, 6},
        LayoutCase{"crlf, tabs and double spaces", "1\t2  3\r\n4 5 6\r\n", 1, 6, 1, 6},
        LayoutCase{"wrapped rows", " 1 2\n 3 4\n 5 6\n", 1, 6, 1, 6},
        LayoutCase{"empty line between rows", " 1 2 3\n\n 4 5 6\n", 1, 6, 1, 6},
        LayoutCase{"exponents", " 1e2 2 3\n 4 5 -6.0E1\n", 100, -60, -60, 100}));

TEST(AsciiImport, CentreKeywordsAndMissingNoDataLine) {
    TempDir dir;
    clsDatFile grid;
    ASSERT_TRUE(importText(
        dir, grid, "ncols 2\nnrows 1\nxllcenter 1012.5\nyllcenter 2012.5\ncellsize 25\n 7 8\n"));
    EXPECT_EQ(grid.x1(), 1000);
    EXPECT_EQ(grid.y1(), 2000);
    // Without a NODATA_value line, -9999 is used.
    EXPECT_EQ(grid.NoData(), -9999);
    EXPECT_EQ(cell(grid, 1, 0), 8);
}

struct HeaderCase {
    const char* name;
    std::string header;
    double x1, y1, dx, dy, noData;
};

void PrintTo(const HeaderCase& c, std::ostream* os) {
    *os << c.name;
}

class HeaderVariants : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderVariants, GiveTheGridItsPlaceAndCells) {
    const HeaderCase& c = GetParam();
    TempDir dir;
    clsDatFile grid;
    ASSERT_TRUE(importText(dir, grid, c.header + " 1 2 3\n 4 5 6\n")) << c.name;
    EXPECT_EQ(grid.Width(), 3);
    EXPECT_EQ(grid.Height(), 2);
    EXPECT_EQ(grid.x1(), c.x1);
    EXPECT_EQ(grid.y1(), c.y1);
    EXPECT_EQ(grid.dx(), c.dx);
    EXPECT_EQ(grid.dy(), c.dy);
    // The far corner is the origin plus the number of cells times the cell size in each direction.
    EXPECT_EQ(grid.x2(), c.x1 + 3 * c.dx);
    EXPECT_EQ(grid.y2(), c.y1 + 2 * c.dy);
    EXPECT_EQ(grid.NoData(), c.noData);
    EXPECT_EQ(cell(grid, 0, 1), 1);
    EXPECT_EQ(cell(grid, 2, 0), 6);
}

INSTANTIATE_TEST_SUITE_P(
    Headers, HeaderVariants,
    ::testing::Values(
        HeaderCase{"keywords in another order",
                   "nrows 2\nncols 3\nyllcorner 2000\nxllcorner 1000\nnodata_value -1\n"
                   "cellsize 25\n",
                   1000, 2000, 25, 25, -1},
        HeaderCase{"dx and dy", "ncols 3\nnrows 2\nxllcorner 1000\nyllcorner 2000\ndx 25\ndy 30\n",
                   1000, 2000, 25, 30, -9999},
        HeaderCase{"upper case and centres",
                   "NCOLS 3\nNROWS 2\nXLLCENTER 1012.5\nYLLCENTER 2015\nDX 25\nDY 30\n"
                   "NODATA_VALUE -32768\n",
                   1000, 2000, 25, 30, -32768},
        HeaderCase{"padded values and CR LF",
                   "ncols        3\r\nnrows        2\r\nxllcorner    1000.5\r\n"
                   "yllcorner    2000.25\r\ncellsize     12.5\r\nNODATA_value  -9999\r\n",
                   1000.5, 2000.25, 12.5, 12.5, -9999},
        HeaderCase{"other keywords read by position",
                   "columnes 3\nfiles 2\nx 1000\ny 2000\ncella 25\nsensedades -1\n", 1000, 2000, 25,
                   25, -1}));

TEST(AsciiImport, DamagedFilesAreRefused) {
    const std::pair<const char*, std::string> cases[] = {
        {"too few values", kHeader + " 1 2 3\n 4 5\n"},
        {"too many values", kHeader + " 1 2 3\n 4 5 6\n 7\n"},
        {"not a number", kHeader + " 1 2 3\n 4 x 6\n"},
        {"nan has no whole-number cell", kHeader + " 1 nan 3\n 4 5 6\n"},
        {"header line without space",
         "ncols\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\nNODATA_value 0\n"},
        {"no rows", "ncols 3\nnrows 0\nxllcorner 0\nyllcorner 0\ncellsize 1\nNODATA_value 0\n"},
        {"huge size in a small file",
         "ncols 100000\nnrows 100000\nxllcorner 0\nyllcorner 0\ncellsize 1\n 1\n"},
        {"empty file", ""},
        {"keyword twice",
         "ncols 3\nncols 2\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\n 1 2 3\n"
         " 4 5 6\n"},
        {"corner and centre",
         "ncols 3\nnrows 2\nxllcorner 0\nxllcenter 0\nyllcorner 0\ncellsize 1\n 1 2 3\n 4 5 6\n"},
        {"cellsize and dx",
         "ncols 3\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\ndx 1\n 1 2 3\n 4 5 6\n"},
        {"zero cell size",
         "ncols 3\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 0\n 1 2 3\n 4 5 6\n"},
        {"negative cell size",
         "ncols 3\nnrows 2\nxllcorner 0\nyllcorner 0\ndx 1\ndy -1\n 1 2 3\n"
         " 4 5 6\n"},
    };
    for (const auto& [name, text] : cases) {
        TempDir dir;
        clsDatFile grid;
        EXPECT_FALSE(importText(dir, grid, text)) << name;
        grid.Tancar();
        // A refused import must not leave a file sized from the header; for example, the 100000 by
        // 100000 case would otherwise be huge.
        EXPECT_LT(std::filesystem::file_size(dir.file("out.dat")), 1000u) << name;
    }
    TempDir dir;
    clsDatFile grid;
    EXPECT_FALSE(grid.Importar_ASCII(dir.file("in.asc")));  // closed grid
    ASSERT_TRUE(grid.Inicialitza(dir.file("out.dat")));
    // Even with the grid open, a missing input file fails the import.
    EXPECT_FALSE(grid.Importar_ASCII(dir.file("missing.asc")));
}

// 40000 rows check that the callback runs exactly once per row and that its last value equals the
// height.
TEST(AsciiImport, TallGridReportsEveryRow) {
    TempDir dir;
    const int32_t h = 40000;
    std::string text = "ncols 2\nnrows " + std::to_string(h) +
                       "\nxllcorner 0\nyllcorner 0\ncellsize 1\nNODATA_value -1\n";
    for (int32_t r = 0; r < h; ++r)
        text += " " + std::to_string(r % 30000) + " 1\n";
    clsDatFile grid;
    int32_t lines = 0, calls = 0;
    grid.SetAfterRow([&](int32_t row) {
        lines = row;
        ++calls;
    });
    ASSERT_TRUE(importText(dir, grid, text));
    EXPECT_EQ(lines, h);
    EXPECT_EQ(calls, h);
    EXPECT_EQ(cell(grid, 0, h - 1), 0);  // first text row is the northern row
    EXPECT_EQ(cell(grid, 0, 0), 9999);   // (h - 1) % 30000
}
