/*
 * Tests the relief operations on grids and bitmaps: vector arithmetic, illumination models checked
 * against a cell-by-cell reference, colouring grids into palette bitmaps with world files, and
 * shading pictures by a rule the tests re-derive. Each test writes its inputs into a TempDir with
 * makeGrid or makeShadeInputs, then reopens them with Inicialitza before each operation. Results
 * come back as pointers, and null means failure. After each failure the tests check that no
 * partial output exists and that no existing file was replaced, often by counting the directory's
 * entries. The last tests feed damaged and random files to every reader.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "TestUtil.h"
#include "tervex/clsBitmap.h"
#include "tervex/clsDatFile.h"
#include "tervex/clsDatFileMem.h"
#include "tervex/clsVector.h"

using namespace tervex;
using tervex::test::TempDir;

namespace {

// The first Llegir positions at cell (0, 0), and each later call without coordinates reads the
// next cell in file order. The grid must have at least one cell, since values[0] is read first.
std::vector<double> readAll(clsDatFile& grid) {
    std::vector<double> values(static_cast<std::size_t>(grid.Width()) *
                               static_cast<std::size_t>(grid.Height()));
    grid.Llegir(values[0], 0, 0);
    for (std::size_t i = 1; i < values.size(); ++i)
        grid.Llegir(values[i]);
    return values;
}

/// Writes a grid of width x height cells with values f(c, r).
template <typename F>
void makeGrid(const std::string& path, int32_t width, int32_t height, F f, double multiplier = 1) {
    // Cells are 25 by 30 units, with the lower-left corner at (1000, 2000). The upper corner is
    // derived, so a width of 5 gives x2 = 1125. Cells are written in file order, starting from row
    // 0.
    clsDatFile grid;
    grid.Width(width);
    grid.Height(height);
    grid.dx(25);
    grid.dy(30);
    grid.x1(1000);
    grid.y1(2000);
    grid.x2(1000 + 25.0 * width);
    grid.y2(2000 + 30.0 * height);
    grid.Multiplier(multiplier);
    // The spaces around the word let the flat-grid test check that the model's comment is built
    // from "terreny" without them.
    grid.Comment("  terreny ");
    ASSERT_TRUE(grid.Inicialitza(path));
    for (int32_t r = 0; r < height; ++r) {
        for (int32_t c = 0; c < width; ++c)
            ASSERT_TRUE(grid.Escriure(f(c, r)));
    }
}

/// The illumination model computed cell by cell with clsVector, as raw stored values.
std::vector<int16_t> referenceModel(const std::vector<double>& z, int32_t w, int32_t h, double dx,
                                    double dy, const clsVector& sun, double& lowest,
                                    double& highest) {
    // The neighbour offsets run counter-clockwise from east: E, NE, N, NW, W, SW, S, SE, with dj =
    // +1 one row further north. A neighbour outside the grid counts as level with the cell (height
    // difference 0). Summing the cross products of consecutive neighbour vectors gives an upward
    // normal. The result is 100 × the cosine between that normal and the unit sun, stored ×100
    // with nearbyint. For a flat grid and the 45° sun, this gives 70.71, stored as raw 7071.
    lowest = 1e300;
    highest = -1e300;
    const int di[8] = {1, 1, 0, -1, -1, -1, 0, 1};
    const int dj[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    std::vector<int16_t> out;
    for (int32_t r = 0; r < h; ++r) {
        for (int32_t c = 0; c < w; ++c) {
            const double z0 = z[static_cast<std::size_t>(r * w + c)];
            auto neighbour = [&](int k) {
                clsVector v;
                v.x(di[k] * dx);
                v.y(dj[k] * dy);
                const int32_t cc = c + di[k], rr = r + dj[k];
                v.z(cc >= 0 && cc < w && rr >= 0 && rr < h
                        ? z[static_cast<std::size_t>(rr * w + cc)] - z0
                        : 0);
                return v;
            };
            clsVector n;
            // Starting from neighbour 7 pairs SE with E, so the eight products close the loop.
            clsVector p = neighbour(7);
            for (int k = 0; k < 8; ++k) {
                const clsVector cur = neighbour(k);
                n = n.Suma(p.ProducteVectorial(cur));
                p = cur;
            }
            const double value = 100 * n.ProducteEscalar(sun) / n.Modul();
            out.push_back(static_cast<int16_t>(std::nearbyint(value * 100)));
            // The extremes are taken from the unrounded values, which the tests compare exactly
            // with the model's Min and Max.
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
        }
    }
    return out;
}

// Columns 41..89 and rows 21..59 form a flat plateau. Columns that are multiples of 97 (0, 97,
// 194, ...) are constant at 500. Every other cell gets a sinusoid plus a pseudo-random term of 0
// to 12 steps of 0.35.
double terrain(int32_t c, int32_t r) {
    if (c > 40 && c < 90 && r > 20 && r < 60)
        return 321.5;  // a plateau: zero slopes and exact zeros
    if (c % 97 == 0)
        return 500;  // steps between ridges
    return 500 + 120 * std::sin(c * 0.37) * std::cos(r * 0.23) +
           ((c * 7919 + r * 104729) % 13) * 0.35;
}

}  // namespace

TEST(Vector, SphericalSunAndSnapping) {
    clsVector sun;
    sun.Esferiques(1, 315, 45);
    EXPECT_NEAR(sun.x(), -0.5, 1e-9);
    EXPECT_NEAR(sun.y(), 0.5, 1e-9);
    EXPECT_NEAR(sun.z(), std::sqrt(0.5), 1e-9);
    // Components as small as 1e-11 are stored as exactly 0.
    clsVector tiny(1e-11, -1e-11, 2);
    EXPECT_EQ(tiny.x(), 0);
    EXPECT_EQ(tiny.y(), 0);
    const clsVector a(1, 2, 3), b(4, 5, 6);
    // (2·6 − 3·5, 3·4 − 1·6, 1·5 − 2·4) = (-3, 6, -3); the dot product is 4 + 10 + 18 = 32.
    const clsVector c = a.ProducteVectorial(b);
    EXPECT_EQ(c.x(), -3);
    EXPECT_EQ(c.y(), 6);
    EXPECT_EQ(c.z(), -3);
    EXPECT_EQ(a.ProducteEscalar(b), 32);
    EXPECT_EQ(a.Resta(b).x(), -3);
    EXPECT_NEAR(clsVector(3, 4, 0).Normalitzar().x(), 0.6, 1e-15);
    clsVector d(1, 1, 1);
    // ProjectarSobrePla changes d itself: projected onto the plane with normal z, d keeps no z
    // component.
    d.ProjectarSobrePla(clsVector(0, 0, 1));
    EXPECT_EQ(d.z(), 0);
    EXPECT_EQ(a.x(), 1);  // operands unchanged
}

TEST(Illumination, FlatGridGivesCosineOfSunElevation) {
    TempDir dir;
    makeGrid(dir.file("flat.dat"), 5, 4, [](int32_t, int32_t) { return 100.0; });
    clsDatFile grid;
    ASSERT_TRUE(grid.Inicialitza(dir.file("flat.dat")));
    clsVector sun;
    sun.Esferiques(1, 315, 45);
    auto model = grid.Generar_Model_Iluminacio(dir.file("il.dat"), sun);
    ASSERT_NE(model, nullptr);
    // A multiplier of 100 makes the raw cell 7071 read as 70.71.
    EXPECT_EQ(model->Multiplier(), 100);
    EXPECT_EQ(model->Comment(), "terreny Il" + std::string(20, ' '));
    EXPECT_EQ(model->Width(), 5);
    for (double v : readAll(*model))
        EXPECT_DOUBLE_EQ(v, 70.71);
    model->Tancar();
    const auto bytes = test::readBytes(dir.file("il.dat"));
    // The header takes 165 bytes, followed by one int16 per cell: 165 + 40 = 205 bytes for this
    // grid.
    EXPECT_EQ(test::at<int16_t>(bytes, 165), 7071);
    EXPECT_EQ(bytes.size(), 165u + 5 * 4 * 2);
}

TEST(Illumination, EqualsCellByCellAlgorithmAcrossBlocks) {
    TempDir dir;
    // Wide enough that the pass needs two blocks of rows; one-decimal values.
    const int32_t w = 15000, h = 150;
    // Multiplier 10 keeps one decimal. The reference reads back the stored values, so rounding
    // during the write cannot cause mismatches.
    makeGrid(dir.file("t.dat"), w, h, terrain, 10);
    clsVector sun;
    sun.Esferiques(1, 300, 35);
    // Pass 0 runs the streaming grid, and pass 1 the mapped grid. Both must give the same file as
    // the reference.
    for (int kind = 0; kind < 2; ++kind) {
        std::unique_ptr<clsDatFile> model;
        if (kind == 0) {
            clsDatFile grid;
            ASSERT_TRUE(grid.Inicialitza(dir.file("t.dat")));
            int32_t rows = 0;
            // The callback gets the number of rows finished, so the last call reports h.
            grid.SetAfterRow([&rows](int32_t row) { rows = row; });
            model = grid.Generar_Model_Iluminacio(dir.file("m.dat"), sun);
            EXPECT_EQ(rows, h);
        } else {
            clsDatFileMem grid;
            ASSERT_TRUE(grid.Inicialitza(dir.file("t.dat")));
            model = grid.Generar_Model_Iluminacio(dir.file("m.dat"), sun);
        }
        ASSERT_NE(model, nullptr);
        model->Tancar();
        clsDatFile source;
        ASSERT_TRUE(source.Inicialitza(dir.file("t.dat")));
        double lowest = 0, highest = 0;
        const auto expected = referenceModel(readAll(source), w, h, 25, 30, sun, lowest, highest);
        EXPECT_EQ(model->Min(), lowest);
        EXPECT_EQ(model->Max(), highest);
        const auto bytes = test::readBytes(dir.file("m.dat"));
        ASSERT_EQ(bytes.size(), 165 + expected.size() * 2);
        std::size_t mismatches = 0;
        for (std::size_t i = 0; i < expected.size(); ++i)
            mismatches += test::at<int16_t>(bytes, 165 + 2 * i) != expected[i];
        EXPECT_EQ(mismatches, 0u);
    }
}

TEST(Illumination, ExistingModelIsReplacedOnlyWhenComplete) {
    TempDir dir;
    makeGrid(dir.file("t.dat"), 3, 3, terrain);
    test::writeText(dir.file("old.dat"), "earlier model");
    clsDatFile grid;
    grid.dx(0);  // set on the object: no cell extent, no normals
    ASSERT_TRUE(grid.Inicialitza(dir.file("t.dat")));
    // This value, set after opening, is the one the pass uses, as the later dx(25) shows. A zero
    // cell extent gives no normals, so the pass fails.
    grid.dx(0);
    EXPECT_EQ(grid.Generar_Model_Iluminacio(dir.file("old.dat"), clsVector(0, 0, 1)), nullptr);
    EXPECT_EQ(test::readText(dir.file("old.dat")), "earlier model");
    grid.dx(25);
    auto model = grid.Generar_Model_Iluminacio(dir.file("old.dat"), clsVector(0, 0, 1));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->Width(), 3);
    // Only t.dat and old.dat remain: the new model took old.dat's name, and no temporary file is
    // left.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}),
              2);  // no temporary left
}

struct ColourCase {
    double value;
    int index;
};

// With the range 0..512, each value maps to 256·(v − min)/(max − min), rounded half to even and
// clamped to 0..255. So 1 → 0.5 → 0, 3 → 1.5 → 2, 256 → 128, 511 → 255.5 → 255, -5 → 0 and 600 →
// 255.
TEST(Colouring, IndicesWorldFileAndOrientation) {
    TempDir dir;
    const ColourCase cases[] = {{1, 0}, {3, 2}, {511, 255}, {-5, 0}, {256, 128}, {600, 255}};
    const int32_t n = static_cast<int32_t>(std::size(cases));
    // Row 0 holds the test values and row 1 zeros; the picture is six pixels wide.
    makeGrid(dir.file("zona.dat"), n, 2,
             [&](int32_t c, int32_t r) { return r == 0 ? cases[c].value : 0.0; });
    // A palette of only two entries still gives a 256-colour picture.
    test::writeText(dir.file("p.pal"), "0 0 0 0\n255 255 255 255\n");
    clsDatFile grid;
    ASSERT_TRUE(grid.Inicialitza(dir.file("zona.dat")));
    auto bmp = grid.Convertir_a_BMP(dir.file("zona.bmp"), dir.file("p.pal"), 0.0, 512.0);
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(bmp->TipusBMP(), BMP_256);
    for (int32_t c = 0; c < n; ++c) {
        int16_t index = -1;
        ASSERT_TRUE(bmp->Llegir(index, c, 0));  // file row 0 is grid row 0 (south)
        EXPECT_EQ(index, cases[c].index) << cases[c].value;
    }
    ASSERT_NE(bmp->WorldFile(), nullptr);
    // Centre of the north-west pixel: corner (1000, 2060) moved half a cell in.
    EXPECT_EQ(test::readText(dir.file("zona.bpw")), "25\r\n0\r\n0\r\n-30\r\n1012.5\r\n2045\r\n");

    // A reversed range: values below the minimum map upwards, values above to 0.
    auto reversed = grid.Convertir_a_BMP(dir.file("rev.bmp"), dir.file("p.pal"), 512.0, 0.0);
    ASSERT_NE(reversed, nullptr);
    int16_t index = -1;
    ASSERT_TRUE(reversed->Llegir(index, 0, 0));  // value 1: t = 255.5 -> 255
    EXPECT_EQ(index, 255);
    // 256·(600 − 512)/(0 − 512) = -44, clamped to 0.
    ASSERT_TRUE(reversed->Llegir(index, 5, 0));  // value 600 above the minimum
    EXPECT_EQ(index, 0);
}

TEST(Colouring, EmptyRangeOrBadPaletteGivesNoFile) {
    TempDir dir;
    makeGrid(dir.file("flat.dat"), 3, 3, [](int32_t, int32_t) { return 7.0; });
    test::writeText(dir.file("p.pal"), "0 0 0 0\n");
    test::writeText(dir.file("bad.pal"), "0 0 0\n");
    clsDatFile grid;
    ASSERT_TRUE(grid.Inicialitza(dir.file("flat.dat")));
    EXPECT_EQ(grid.Convertir_a_BMP(dir.file("a.bmp"), dir.file("p.pal")), nullptr);  // Min = Max
    // A palette line of three numbers instead of four is refused.
    EXPECT_EQ(grid.Convertir_a_BMP(dir.file("b.bmp"), dir.file("bad.pal"), 0.0, 10.0), nullptr);
    // Only flat.dat, p.pal and bad.pal remain: neither a.bmp nor b.bmp was written.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 3);
}

namespace {

/// A 24-bit picture of one row with the given colours, and a model grid of the same size.
void makeShadeInputs(const TempDir& dir, const std::vector<std::array<int16_t, 3>>& colours,
                     const std::vector<double>& model, bool worldFile) {
    // Writes c.bmp as one 24-bit row, which NovaLinia ends. It optionally writes c.bpw with origin
    // (5, 10) and cells of 2 by -2. It then writes m.dat with one cell per model value, kept to
    // two decimals by the multiplier of 100.
    clsBitmap bmp;
    bmp.Width(static_cast<int32_t>(colours.size()));
    bmp.Height(1);
    ASSERT_TRUE(bmp.Inicialitza(dir.file("c.bmp")));
    for (const auto& c : colours)
        ASSERT_TRUE(bmp.EscriureRGB(c[0], c[1], c[2]));
    bmp.NovaLinia();
    bmp.Tancar();
    if (worldFile) {
        clsWorldFile world;
        world.x(5);
        world.y(10);
        world.dx(2);
        world.dy(-2);
        ASSERT_TRUE(world.Accio(dir.file("c.bpw"), false));
    }
    clsDatFile grid;
    grid.Width(static_cast<int32_t>(model.size()));
    grid.Height(1);
    grid.Multiplier(100);
    ASSERT_TRUE(grid.Inicialitza(dir.file("m.dat")));
    for (double v : model)
        ASSERT_TRUE(grid.Escriure(v));
}

}  // namespace

struct ShadeCase {
    double model;
    int32_t limit;
    std::array<int16_t, 3> in, out;
};

class ShadeRule : public ::testing::TestWithParam<ShadeCase> {};

// Lets gtest print each case readably in failure messages.
void PrintTo(const ShadeCase& c, std::ostream* os) {
    *os << "model " << c.model << " limit " << c.limit << " rgb " << c.in[0] << "," << c.in[1]
        << "," << c.in[2];
}

// The rule being checked: d = round(limit/100 × (round(model) − 50)) and e = d/50. A negative d
// moves each component c to c + e·c, toward black; a positive d moves it to c + e·(255 − c),
// toward white. The result is rounded and clamped to 0..255.
TEST_P(ShadeRule, ComponentsMoveTowardWhiteOrBlack) {
    const ShadeCase& c = GetParam();
    TempDir dir;
    makeShadeInputs(dir, {c.in}, {c.model}, false);
    clsBitmap colour;
    ASSERT_TRUE(colour.Inicialitza(dir.file("c.bmp")));
    auto out = colour.Iluminar_BMP(dir.file("m.dat"), dir.file("o.bmp"), c.limit);
    ASSERT_NE(out, nullptr);
    int16_t r = 0, g = 0, b = 0;
    ASSERT_TRUE(out->LlegirRGB(r, g, b));
    EXPECT_EQ((std::array<int16_t, 3>{r, g, b}), c.out);
    EXPECT_FALSE(std::filesystem::exists(dir.file("o.bpw")));  // the picture has no world file
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShadeRule,
    ::testing::Values(
        ShadeCase{50, 30, {10, 128, 250}, {10, 128, 250}},   // unchanged
        ShadeCase{0, 30, {100, 200, 10}, {70, 140, 7}},      // d = -15, e = -0.3
        ShadeCase{100, 30, {0, 100, 255}, {76, 146, 255}},   // e = 0.3: 76.5 and 146.5 to even
        ShadeCase{-100, 30, {100, 200, 255}, {10, 20, 26}},  // e = -0.9
        ShadeCase{50.4, 30, {1, 2, 3}, {1, 2, 3}},           // s rounds to 50
        ShadeCase{-100, 100, {100, 200, 255}, {0, 0, 0}},    // beyond black stays black
        ShadeCase{100, 100, {0, 100, 255}, {255, 255, 255}},
        ShadeCase{100, -30, {100, 200, 10}, {70, 140, 7}}));  // a negative limit turns it round

TEST(Shading, WorldFileIsCopiedAndMappedVariantMatches) {
    TempDir dir;
    // Three pixels shaded by the model values 80, −20 and 50, with a world file beside the colour
    // picture.
    makeShadeInputs(dir, {{10, 20, 30}, {200, 100, 50}, {0, 0, 0}}, {80, -20, 50}, true);
    clsBitmap colour;
    ASSERT_TRUE(colour.Inicialitza(dir.file("c.bmp")));
    int32_t rows = 0;
    colour.SetAfterRow([&rows](int32_t row) { rows = row; });
    auto out = colour.Iluminar_BMP(dir.file("m.dat"), dir.file("o.bmp"));
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(rows, 1);
    ASSERT_NE(out->WorldFile(), nullptr);
    // The output's world file is a byte-for-byte copy of the input's.
    EXPECT_EQ(test::readText(dir.file("o.bpw")), test::readText(dir.file("c.bpw")));
    out->Tancar();
    colour.Tancar();

    clsDatFileMem model;
    ASSERT_TRUE(model.Inicialitza(dir.file("m.dat")));
    // The same shading driven from the mapped model must give identical bytes, but the test
    // expects no world file beside this output.
    auto mapped = model.Iluminar_BMP(dir.file("c.bmp"), dir.file("o2.bmp"));
    ASSERT_NE(mapped, nullptr);
    mapped->Tancar();
    const auto a = test::readBytes(dir.file("o.bmp"));
    EXPECT_EQ(a, test::readBytes(dir.file("o2.bmp")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("o2.bpw")));
}

TEST(Shading, FailureLeavesNoPartialOutputAndKeepsExistingFile) {
    TempDir dir;
    makeShadeInputs(dir, {{10, 20, 30}, {40, 50, 60}}, {0, 100}, false);
    test::writeText(dir.file("o.bmp"), "previous picture");
    clsBitmap colour;
    ASSERT_TRUE(colour.Inicialitza(dir.file("c.bmp")));
    // A missing model, a model of another size, a truncated model.
    EXPECT_EQ(colour.Iluminar_BMP(dir.file("none.dat"), dir.file("o.bmp")), nullptr);
    // A failed open of the model must not leave a new, empty model file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.file("none.dat")));
    {
        clsDatFile other;
        other.Width(3);
        other.Height(1);
        ASSERT_TRUE(other.Inicialitza(dir.file("other.dat")));
        for (int i = 0; i < 3; ++i)
            other.Escriure(1);
    }
    EXPECT_EQ(colour.Iluminar_BMP(dir.file("other.dat"), dir.file("o.bmp")), nullptr);
    // 165 header bytes plus 2 bytes leave one of the two cells.
    std::filesystem::resize_file(dir.file("m.dat"), 167);  // one of two cells left
    EXPECT_EQ(colour.Iluminar_BMP(dir.file("m.dat"), dir.file("o.bmp")), nullptr);
    EXPECT_EQ(test::readText(dir.file("o.bmp")), "previous picture");
    // The four files are c.bmp, m.dat, other.dat and the untouched o.bmp.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 4);
}

TEST(Outputs, NeverReplaceTheFilesTheyAreMadeFrom) {
    TempDir dir;
    makeGrid(dir.file("t.dat"), 3, 2, terrain);
    // g.bpw is a grid under a world-file name. Converting it to g.bmp would write g.bpw's world
    // file over the grid it is reading.
    std::filesystem::copy_file(dir.file("t.dat"), dir.file("g.bpw"));
    makeShadeInputs(dir, {{10, 20, 30}, {40, 50, 60}}, {0, 100}, false);
    test::writeText(dir.file("p.pal"), "0 0 0 0\n");
    // The same file spelt another way is still the same file.
    const std::string again = (dir.path() / ".." / dir.path().filename() / "t.dat").string();
    const clsVector sun(0, 0, 1);
    struct Case {
        const char* name;
        std::string kept;  // the input that must survive
        std::function<bool()> produces;
    };
    const Case cases[] = {
        {"picture over its grid", "t.dat",
         [&] {
             clsDatFile grid;
             return grid.Inicialitza(dir.file("t.dat")) &&
                    grid.Convertir_a_BMP(again, dir.file("p.pal"), 0.0, 1.0) != nullptr;
         }},
        {"world file over its grid", "g.bpw",
         [&] {
             clsDatFileMem grid;
             return grid.Inicialitza(dir.file("g.bpw")) &&
                    grid.Convertir_a_BMP(dir.file("g.bmp"), dir.file("p.pal"), 0.0, 1.0) != nullptr;
         }},
        {"picture over its palette", "p.pal",
         [&] {
             clsDatFile grid;
             return grid.Inicialitza(dir.file("t.dat")) &&
                    grid.Convertir_a_BMP(dir.file("p.pal"), dir.file("p.pal"), 0.0, 1.0) != nullptr;
         }},
        {"model over its grid", "t.dat",
         [&] {
             clsDatFile grid;
             return grid.Inicialitza(dir.file("t.dat")) &&
                    grid.Generar_Model_Iluminacio(again, sun) != nullptr;
         }},
        {"model over its mapped grid", "t.dat",
         [&] {
             clsDatFileMem grid;
             return grid.Inicialitza(dir.file("t.dat")) &&
                    grid.Generar_Model_Iluminacio(dir.file("t.dat"), sun) != nullptr;
         }},
        {"shaded picture over its model", "m.dat",
         [&] {
             clsBitmap colour;
             return colour.Inicialitza(dir.file("c.bmp")) &&
                    colour.Iluminar_BMP(dir.file("m.dat"), dir.file("m.dat")) != nullptr;
         }},
        {"shaded picture over the mapped model", "m.dat",
         [&] {
             clsDatFileMem model;
             return model.Inicialitza(dir.file("m.dat")) &&
                    model.Iluminar_BMP(dir.file("c.bmp"), dir.file("m.dat")) != nullptr;
         }},
    };
    // Each case must fail, and the input it would overwrite must keep its exact bytes.
    for (const Case& c : cases) {
        const auto before = test::readBytes(dir.file(c.kept));
        EXPECT_FALSE(c.produces()) << c.name;
        EXPECT_TRUE(test::readBytes(dir.file(c.kept)) == before) << c.name;
    }
    // Still only t.dat, g.bpw, c.bmp, m.dat and p.pal: no case left an output.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 5);

    // A picture may be shaded in place: it is read whole before its new version takes its name.
    clsBitmap colour;
    ASSERT_TRUE(colour.Inicialitza(dir.file("c.bmp")));
    auto shaded = colour.Iluminar_BMP(dir.file("m.dat"), dir.file("c.bmp"));
    ASSERT_NE(shaded, nullptr);
    int16_t r = 0, g = 0, b = 0;
    ASSERT_TRUE(shaded->LlegirRGB(r, g, b, 1, 0));  // model 100: 40 + 0.3 x (255 - 40) = 104.5
    // 104.5 rounds half to even, giving 104. The default limit here acts like 30 (e = 0.3).
    EXPECT_EQ(r, 104);
}

TEST(Shading, CutColourPictureGivesNoResult) {
    TempDir dir;
    makeShadeInputs(dir, {{10, 20, 30}, {40, 50, 60}}, {0, 100}, false);
    // 54 header bytes plus 3 pixel bytes, where a full row needs 8 (two pixels of 3 bytes each,
    // padded to 4).
    std::filesystem::resize_file(dir.file("c.bmp"), 54 + 3);  // one pixel of the row left
    clsBitmap colour;
    EXPECT_FALSE(colour.Inicialitza(dir.file("c.bmp")));  // refused when opened to be read
    // Opening for writing accepts the header alone; both shading paths must then fail on the short
    // pixel data.
    ASSERT_TRUE(colour.Inicialitza(dir.file("c.bmp"), /*fEscriure=*/true));
    EXPECT_EQ(colour.Iluminar_BMP(dir.file("m.dat"), dir.file("o.bmp")), nullptr);
    clsDatFileMem model;
    ASSERT_TRUE(model.Inicialitza(dir.file("m.dat")));
    EXPECT_EQ(model.Iluminar_BMP(dir.file("c.bmp"), dir.file("o.bmp")), nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir.file("o.bmp")));
}

TEST(Progress, GridsBeyond32767RowsReportEveryRow) {
    TempDir dir;
    const int32_t h = 40000;
    // Forty thousand rows is more than an int16 row counter can hold. The values run 0..999, so
    // colouring without a range uses the grid's own extremes.
    makeGrid(dir.file("tall.dat"), 3, h, [](int32_t c, int32_t r) { return (r * 3 + c) % 1000; });
    test::writeText(dir.file("p.pal"), "0 0 0 0\n");
    clsDatFile grid;
    ASSERT_TRUE(grid.Inicialitza(dir.file("tall.dat")));
    std::vector<int32_t> seen;
    grid.SetAfterRow([&seen](int32_t row) { seen.push_back(row); });
    auto bmp = grid.Convertir_a_BMP(dir.file("tall.bmp"), dir.file("p.pal"));
    ASSERT_NE(bmp, nullptr);
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(h));
    // The call after row index 32767 reports 32768 finished rows, with no wrap to negative.
    EXPECT_EQ(seen[32767], 32768);
    EXPECT_EQ(seen.back(), h);
    seen.clear();
    auto model = grid.Generar_Model_Iluminacio(dir.file("tall-il.dat"), clsVector(0, 0, 1));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(h));
    int32_t shaded = 0;
    bmp->SetAfterRow([&shaded](int32_t row) { shaded = row; });
    ASSERT_NE(bmp->Iluminar_BMP(dir.file("tall-il.dat"), dir.file("tall-shaded.bmp")), nullptr);
    EXPECT_EQ(shaded, h);
}

TEST(Shading, PalettePictureEqualsCellRuleForEveryModelValue) {
    TempDir dir;
    // Model values -100.00 .. 100.00 in steps of 0.25 across a picture, colours from a palette.
    const int32_t w = 401, h = 2;
    std::string palette;
    for (int i = 0; i < 256; ++i) {
        palette += std::to_string(i) + " " + std::to_string(i) + " " +
                   std::to_string((i * 7) % 256) + " " + std::to_string(255 - i) + "\n";
    }
    test::writeText(dir.file("p.pal"), palette);
    {
        clsBitmap colour;
        // The type and the palette are set before Inicialitza creates the file.
        colour.TipusBMP(BMP_256);
        colour.Width(w);
        colour.Height(h);
        colour.PaletaMiramon(dir.file("p.pal"));
        ASSERT_TRUE(colour.Inicialitza(dir.file("c.bmp")));
        for (int32_t r = 0; r < h; ++r) {
            for (int32_t c = 0; c < w; ++c)
                ASSERT_TRUE(colour.Escriure(static_cast<int16_t>((c * 37 + r) % 256)));
            colour.NovaLinia();
        }
        clsDatFile model;
        model.Width(w);
        model.Height(h);
        model.Multiplier(100);
        ASSERT_TRUE(model.Inicialitza(dir.file("m.dat")));
        for (int32_t r = 0; r < h; ++r) {
            for (int32_t c = 0; c < w; ++c)
                ASSERT_TRUE(model.Escriure(-100 + c * 0.5 + r * 0.25));
        }
    }
    // Negative limits turn the shading round; limits beyond 33 saturate the extremes.
    for (int32_t limit : {0, 30, 33, 45, 100, -20, -45, 250}) {
        clsBitmap colour;
        ASSERT_TRUE(colour.Inicialitza(dir.file("c.bmp")));
        auto out = colour.Iluminar_BMP(dir.file("m.dat"), dir.file("o.bmp"), limit);
        ASSERT_NE(out, nullptr) << limit;
        clsDatFile model;
        ASSERT_TRUE(model.Inicialitza(dir.file("m.dat")));
        for (int32_t r = 0; r < h; ++r) {
            for (int32_t c = 0; c < w; ++c) {
                double v = 0;
                ASSERT_TRUE(model.Llegir(v, c, r));
                int16_t in[3], got[3];
                ASSERT_TRUE(colour.LlegirRGB(in[0], in[1], in[2], c, r));
                ASSERT_TRUE(out->LlegirRGB(got[0], got[1], got[2], c, r));
                // Half-way models round to even (0.5 → 0). With a limit of 250, |d| reaches
                // round(2.5 × 150) = 375, which clamps every component.
                const double d = std::nearbyint(limit / 100.0 * (std::nearbyint(v) - 50));
                const double e = d / 50;
                for (int k = 0; k < 3; ++k) {
                    const double shaded = d < 0 ? in[k] + e * in[k] : in[k] + e * (255 - in[k]);
                    const double expected = std::clamp(std::nearbyint(shaded), 0.0, 255.0);
                    ASSERT_EQ(got[k], expected)
                        << "limit " << limit << " model " << v << " component " << k;
                }
            }
        }
    }
}

TEST(DamagedFiles, HeadersAnnouncingMoreThanTheFileHoldsGiveNoResult) {
    TempDir dir;
    makeGrid(dir.file("g.dat"), 4, 4, terrain);
    test::writeText(dir.file("p.pal"), "0 0 0 0\n");
    {
        // Claim 100000 x 100000 cells in a file that holds 16.
        clsDatFile grid;
        // The enlarged size is written when the grid closes at the end of the block, while the
        // file still holds only 16 cells.
        ASSERT_TRUE(grid.Inicialitza(dir.file("g.dat"), /*fEscriure=*/true));
        grid.Width(100000);
        grid.Height(100000);
    }
    clsDatFile grid;
    ASSERT_TRUE(grid.Inicialitza(dir.file("g.dat"), /*fEscriure=*/true));
    EXPECT_EQ(grid.Convertir_a_BMP(dir.file("c.bmp"), dir.file("p.pal"), 0.0, 1.0), nullptr);
    EXPECT_EQ(grid.Generar_Model_Iluminacio(dir.file("m.dat"), clsVector(0, 0, 1)), nullptr);
    double v = 0;
    EXPECT_FALSE(grid.Llegir(v, 99999, 99999));
    clsDatFileMem mapped;
    ASSERT_TRUE(mapped.Inicialitza(dir.file("g.dat")));
    EXPECT_FALSE(mapped.Llegir(v, 99999, 99999));
    EXPECT_EQ(mapped.Generar_Model_Iluminacio(dir.file("m.dat"), clsVector(0, 0, 1)), nullptr);

    // A size beyond any file is refused at opening.
    grid.Width(2147483647);
    grid.Height(2147483647);
    grid.Tancar();
    clsDatFile absurd;
    EXPECT_FALSE(absurd.Inicialitza(dir.file("g.dat")));

    // A bitmap header announcing a huge picture in a small file.
    std::string bmp(58, '\0');
    // BMP header fields starting at byte 2: file size 0, reserved 0, pixel offset 54, info header
    // size 40, width 2^30, height 1. Byte 26 sets one plane and byte 28 sets 24 bits per pixel.
    // The 58 bytes leave 4 bytes of pixel data, far below the 3 GiB such a row would take.
    const int32_t values[] = {0, 0, 54, 40, 1 << 30, 1};
    bmp[0] = 'B';
    bmp[1] = 'M';
    for (int i = 0; i < 6; ++i)
        std::memcpy(&bmp[2 + 4 * static_cast<std::size_t>(i)], &values[i], 4);
    bmp[26] = 1;
    bmp[28] = 24;
    test::writeText(dir.file("huge.bmp"), bmp);
    {
        clsDatFile model;
        // The model has the picture's width, so shading cannot fail on a size mismatch alone.
        model.Width(1 << 30);
        model.Height(1);
        ASSERT_TRUE(model.Inicialitza(dir.file("huge-model.dat")));
    }
    clsBitmap picture;
    EXPECT_FALSE(picture.Inicialitza(dir.file("huge.bmp")));  // its pixels are not in the file
    ASSERT_TRUE(picture.Inicialitza(dir.file("huge.bmp"), /*fEscriure=*/true));
    EXPECT_EQ(picture.Width(), 1 << 30);
    EXPECT_EQ(picture.Iluminar_BMP(dir.file("huge-model.dat"), dir.file("o.bmp")), nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir.file("o.bmp")));
}

TEST(DamagedFiles, RandomBytesNeverCrashAnyReader) {
    TempDir dir;
    test::writeText(dir.file("p.pal"), "0 0 0 0\n");
    // A fixed seed gives the same pseudo-random files on every run. Each byte is the top byte of a
    // 64-bit linear congruential state.
    uint64_t state = 12345;
    auto next = [&state] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<char>(state >> 56);
    };
    for (int round = 0; round < 40; ++round) {
        // File lengths grow from 20 to 20 + 39 × 37 = 1463 bytes.
        std::string bytes(static_cast<std::size_t>(20 + round * 37), '\0');
        for (char& b : bytes)
            b = next();
        // Keep the magic numbers now and then so the readers go past the first check.
        if (round % 2 == 0)
            bytes.replace(0, 3, "GR1");
        if (round % 4 == 1)
            bytes.replace(0, 2, "BM");
        const std::string name = dir.file("f" + std::to_string(round));
        test::writeText(name, bytes);
        // Results are ignored: each reader only has to return without crashing on whatever it
        // accepted.
        clsDatFile grid;
        if (grid.Inicialitza(name)) {
            double v = 0;
            grid.Llegir(v, 0, 0);
            grid.Llegir(v, 1000.0, 2000.0, true);
            grid.Convertir_a_BMP(name + ".bmp", dir.file("p.pal"), 0.0, 1.0);
            grid.Generar_Model_Iluminacio(name + ".il", clsVector(0, 0, 1));
        }
        clsDatFileMem mapped;
        if (mapped.Inicialitza(name)) {
            double v = 0;
            mapped.Llegir(v, 3, 3);
        }
        clsBitmap bmp;
        if (bmp.Inicialitza(name)) {
            int16_t r = 0, g = 0, b = 0;
            bmp.LlegirRGB(r, g, b, 0, 0);
            // The random file serves as its own model.
            bmp.Iluminar_BMP(name, name + ".s.bmp");
        }
        clsWorldFile world;
        world.Accio(name);
        clsDatFile target;
        ASSERT_TRUE(target.Inicialitza(name + ".imported"));
        // Random bytes are never a valid ASCII grid, so the import must refuse them while its
        // target opens normally.
        EXPECT_FALSE(target.Importar_ASCII(name));
    }
}
