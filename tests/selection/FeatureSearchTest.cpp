/*
 * Checks the map's feature search against GEOS. Town-like layers of blocks, streets and addresses
 * are built as WKT text and loaded through the fixture. Each layer is searched with every
 * selection tool and search method, and the selected rows are compared with the rows a small GEOS
 * wrapper computes from the same text. Parameterised suites cover the area tools and the point and
 * circle tools. Fixed tests cover shift toggling and adding, the order in which layers are
 * searched, image layers that stop a search, refused shapes, and the hyperlink tool. Each test
 * calls search->SearchFeatures or the controller's signal, then reads back the selection, the ui's
 * records and the status texts.
 */
#include <QDir>
#include <QFileInfo>

#include <gdal.h>
#include <geos_c.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "SelectionFixture.h"
#include "engine/ImageLayer.h"
#include "engine/MapLayer.h"
#include "foundation/Settings.h"
#include "foundation/Texts.h"
#include "mapview/MapTools.h"

namespace korvalen {
namespace {

using Rows = std::vector<std::uint32_t>;
using Ring = std::vector<engine::Point>;

// Writes each vertex as "X Y", separated by ", ". For example, {{50, 75}, {750, 675}} becomes "50
// 75, 750 675". Precision 17 prints each double with enough digits for GEOS to read back the same
// value the engine gets.
std::string Coordinates(const Ring& ring) {
    std::ostringstream text;
    text.precision(17);
    for (std::size_t i = 0; i < ring.size(); ++i) {
        text << (i ? ", " : "") << ring[i].X << " " << ring[i].Y;
    }
    return text.str();
}

// Returns a closed ring of five vertices, repeating the first. Square(0, 0, 40) gives "(0 0, 40 0,
// 40 40, 0 40, 0 0)".
std::string Square(double x, double y, double side) {
    return "(" + Coordinates({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}}) +
           ")";
}

// An 8 × 8 town of blocks 100 apart: most 90 wide with a street between them, every third one
// 100 wide and touching its neighbours, some with a courtyard, some in two pieces.
std::vector<std::string> Blocks() {
    // Features are numbered i * 8 + j: i is the column (x) and j is the row (y). Block 9 is
    // therefore column 1, row 1, at (100, 100).
    std::vector<std::string> wkts;
    for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < 8; ++j) {
            const double x = i * 100.0;
            const double y = j * 100.0;
            // With i = 1 and j = 2 the sum is 3, so that block spans 100 to 200 and meets the next
            // block, which starts at x = 200.
            const double side = (i + j) % 3 == 0 ? 100.0 : 90.0;
            // This test comes before the courtyard test, so a block that passes both is split. For
            // example, i = 2 and j = 1 gives 15 % 11 = 4, so feature 17 becomes two 40-unit
            // squares touching only diagonally.
            if ((i * 7 + j) % 11 == 4) {
                wkts.push_back("MULTIPOLYGON ((" + Square(x, y, 40) + "), (" +
                               Square(x + 50, y + 50, 40) + "))");
            } else if ((i * j) % 5 == 1) {
                // The second ring is a 30-unit hole starting 30 units in. For i = j = 1 the hole
                // spans (130, 130) to (160, 160).
                wkts.push_back("POLYGON (" + Square(x, y, side) + ", " +
                               Square(x + 30, y + 30, 30) + ")");
            } else {
                wkts.push_back("POLYGON (" + Square(x, y, side) + ")");
            }
        }
    }
    return wkts;
}

// Streets that cross and touch each other, along block edges and across them, some in parts.
std::vector<std::string> Streets() {
    // Rows 0 to 7 are the horizontal lines, 8 to 19 the zigzags, and 20 to 24 the lines added by
    // hand.
    std::vector<std::string> wkts;
    for (int k = 0; k < 8; ++k) {
        // The lines sit at y = 95, 195, …, 795. These run in the 5-unit gap after a 90-wide block
        // and through the middle band of a 100-wide one.
        const double y = k * 100.0 + 95.0;
        wkts.push_back("LINESTRING (0 " + std::to_string(y) + ", 800 " + std::to_string(y) + ")");
    }
    for (int k = 0; k < 12; ++k) {
        // Each zigzag starts at x = k * 70 on the bottom edge and bends at y = 400, so
        // neighbouring zigzags cross the horizontal lines and each other's path.
        const double x = k * 70.0;
        wkts.push_back("LINESTRING (" + std::to_string(x) + " 0, " + std::to_string(x + 130) +
                       " 400, " + std::to_string(x + 60) + " 800)");
    }
    wkts.push_back("LINESTRING (250 250, 250 450)");  // along the rectangle's edge
    wkts.push_back("LINESTRING (300 300, 400 400)");  // wholly inside it
    wkts.push_back("LINESTRING (550 100, 550 250)");  // ending on its corner
    wkts.push_back("MULTILINESTRING ((100 600, 200 650), (520 420, 700 700))");
    wkts.push_back("MULTILINESTRING ((10 10, 20 20), (700 20, 790 90))");
    return wkts;
}

// Addresses every 50 units, on block corners and edges and in the streets.
std::vector<std::string> Addresses() {
    // There are 17 × 17 = 289 points, numbered i * 17 + j, from (0, 0) to (800, 800).
    std::vector<std::string> wkts;
    for (int i = 0; i <= 16; ++i) {
        for (int j = 0; j <= 16; ++j) {
            wkts.push_back("POINT (" + std::to_string(i * 50) + " " + std::to_string(j * 50) + ")");
        }
    }
    return wkts;
}

enum class Kind { Points, Lines, Polygons };

std::vector<std::string> LayerOf(Kind kind) {
    switch (kind) {
        case Kind::Points:
            return Addresses();
        case Kind::Lines:
            return Streets();
        case Kind::Polygons:
            return Blocks();
    }
    // Reached only for a value outside the three enumerators; such a layer is empty.
    return {};
}

// GEOS's own answer for one feature: the predicates the search methods name.
class Geos {
public:
    // The context must outlive every geometry in owned_ and the reader, so the destructor frees
    // them in the opposite order.
    Geos() : context_(GEOS_init_r()), reader_(GEOSWKTReader_create_r(context_)) {}
    ~Geos() {
        for (GEOSGeometry* g : owned_) {
            GEOSGeom_destroy_r(context_, g);
        }
        GEOSWKTReader_destroy_r(context_, reader_);
        GEOS_finish_r(context_);
    }
    Geos(const Geos&) = delete;
    Geos& operator=(const Geos&) = delete;

    // Each call parses the text again and keeps the result until the Geos object is destroyed. A
    // Find over 289 addresses therefore holds 290 geometries.
    const GEOSGeometry* Read(const std::string& wkt) {
        return Keep(GEOSWKTReader_read_r(context_, reader_, wkt.c_str()));
    }

    // The features a search method finds, in feature order.
    Rows Find(const std::vector<std::string>& features, const std::string& shapeWkt, int method) {
        const GEOSGeometry* shape = Read(shapeWkt);
        Rows rows;
        for (std::size_t i = 0; i < features.size(); ++i) {
            if (Finds(Read(features[i]), shape, method)) {
                rows.push_back(static_cast<std::uint32_t>(i));
            }
        }
        return rows;
    }

    // Distance is 0 for geometries that meet, and the test is inclusive. A feature exactly
    // `distance` away counts.
    Rows Within(const std::vector<std::string>& features, const std::string& shapeWkt,
                double distance) {
        const GEOSGeometry* shape = Read(shapeWkt);
        Rows rows;
        for (std::size_t i = 0; i < features.size(); ++i) {
            double d = 0.0;
            GEOSDistance_r(context_, Read(features[i]), shape, &d);
            if (d <= distance) {
                rows.push_back(static_cast<std::uint32_t>(i));
            }
        }
        return rows;
    }

private:
    const GEOSGeometry* Keep(GEOSGeometry* g) {
        owned_.push_back(g);
        return g;
    }
    bool IsPoint(const GEOSGeometry* g) const { return GEOSGeom_getDimensions_r(context_, g) == 0; }
    const GEOSGeometry* Linework(const GEOSGeometry* g) {
        // Polygons (dimension 2) are replaced by their boundary; lines and points pass through
        // unchanged. Comparing boundaries means a polygon lying strictly inside another does not
        // count. SmallRectangle (310 to 380) lies inside block 27 (300 to 400) without touching
        // its edges, so method 2 leaves it out while method 6 finds it.
        return GEOSGeom_getDimensions_r(context_, g) == 2 ? Keep(GEOSBoundary_r(context_, g)) : g;
    }
    // Each box row holds xmin, ymin, xmax, ymax. The comparisons are closed, so boxes that only
    // share an edge or a corner meet. Boxes from 0 to 90 and from 90 to 180 meet; 0 to 90 and 100
    // to 190 do not.
    bool BoxesMeet(const GEOSGeometry* a, const GEOSGeometry* b) const {
        double box[2][4] = {};
        const GEOSGeometry* both[2] = {a, b};
        for (int i = 0; i < 2; ++i) {
            GEOSGeom_getXMin_r(context_, both[i], &box[i][0]);
            GEOSGeom_getYMin_r(context_, both[i], &box[i][1]);
            GEOSGeom_getXMax_r(context_, both[i], &box[i][2]);
            GEOSGeom_getYMax_r(context_, both[i], &box[i][3]);
        }
        return box[0][0] <= box[1][2] && box[1][0] <= box[0][2] && box[0][1] <= box[1][3] &&
               box[1][1] <= box[0][3];
    }
    // Method values are handled as they are numbered here. Any other value expects no rows, so a
    // test using an unlisted method passes only if the engine also selects nothing.
    bool Finds(const GEOSGeometry* f, const GEOSGeometry* s, int method) {
        switch (method) {
            case 0:
                return BoxesMeet(f, s);
            case 2:
                if (IsPoint(f)) {
                    // A point has an empty boundary, so comparing linework would never match.
                    // Points are tested against the whole shape instead.
                    return GEOSIntersects_r(context_, f, s) == 1;
                }
                return GEOSIntersects_r(context_, Linework(f), Linework(s)) == 1;
            case 6:
                return GEOSIntersects_r(context_, f, s) == 1;
            case 8:
            case 12:
                // The feature must cover the shape, edges included. With a point as the shape, a
                // polygon is found when the point lies in it or on its boundary, but not in a
                // hole.
                return GEOSCovers_r(context_, f, s) == 1;
            case 9:
                // The opposite direction to the case above: the feature must lie wholly within the
                // shape, boundary allowed.
                return GEOSCoveredBy_r(context_, f, s) == 1;
            default:
                return false;
        }
    }

    GEOSContextHandle_t context_;
    GEOSWKTReader* reader_;
    std::vector<GEOSGeometry*> owned_;
};

// The shapes the area tools draw, as the engine gets them and as text for GEOS.
struct DrawnShape {
    // Used in failure messages and in the generated test names.
    const char* name;
    int tool;
    // Given to the engine; wkt must describe the same geometry for GEOS.
    engine::Shape shape;
    std::string wkt;
};

std::vector<DrawnShape> AreaShapes() {
    // The turn at (300, 300) bends the other way from the other three corners, so the polygon is
    // concave there.
    const Ring polygon{{120, 120}, {620, 180}, {400, 520}, {300, 300}, {120, 120}};
    const Ring diagonal{{50, 75}, {750, 675}};
    // x = 300 is where 90-wide blocks in column 3 start and where 100-wide blocks in column 2 end.
    const Ring alongEdges{{300, 0}, {300, 800}};
    // The order and count here are what the test suite's Range(0, 5) indexes.
    return {
        {"Rectangle", ToolSelRect, engine::Rectangle(250, 250, 550, 450),
         "POLYGON ((250 250, 550 250, 550 450, 250 450, 250 250))"},
        {"SmallRectangle", ToolSelRect, engine::Rectangle(310, 310, 380, 380),
         "POLYGON ((310 310, 380 310, 380 380, 310 380, 310 310))"},
        {"ConcavePolygon", ToolSelPoly, engine::Polygon{{polygon}},
         "POLYGON ((" + Coordinates(polygon) + "))"},
        {"DiagonalLine", ToolSelLine, engine::Line{{diagonal}},
         "LINESTRING (" + Coordinates(diagonal) + ")"},
        {"LineAlongBlockEdges", ToolSelLine, engine::Line{{alongEdges}},
         "LINESTRING (" + Coordinates(alongEdges) + ")"},
    };
}

class AreaSearchTest : public SelectionTest,
                       public ::testing::WithParamInterface<std::tuple<Kind, int, int>> {};

// Every area tool with every search method selects what GEOS says it should.
TEST_P(AreaSearchTest, SelectsWhatGeosFinds) {
    // shapeIndex picks from AreaShapes(), and method is passed both to the view and to Geos::Find.
    const auto [kind, shapeIndex, method] = GetParam();
    const DrawnShape drawn = AreaShapes()[static_cast<std::size_t>(shapeIndex)];
    const std::vector<std::string> wkts = LayerOf(kind);
    LayerRecord* layer = AddVector("layer", Named(wkts));
    ASSERT_NE(layer, nullptr);
    // The method is set before the search, because SearchFeatures reads it from the view.
    controller->View().SearchMethod = method;
    search->SearchFeatures(drawn.shape, drawn.tool, false);
    Geos geos;
    const Rows expected = geos.Find(wkts, drawn.wkt, method);
    EXPECT_EQ(selection->Rows(), expected) << drawn.name << " method " << method;
    // Exactly one notice is expected when GEOS finds nothing; otherwise there must be none.
    EXPECT_EQ(ui.Notices(), expected.empty() ? QStringList{GetText(1663)} : QStringList());
}

std::string AreaCaseName(const ::testing::TestParamInfo<std::tuple<Kind, int, int>>& info) {
    // This array follows the order of Kind's enumerators. For example, Lines, shape 3 and method 6
    // give "LinesDiagonalLineMethod6".
    const char* kinds[] = {"Points", "Lines", "Polygons"};
    return std::string(kinds[static_cast<int>(std::get<0>(info.param))]) +
           AreaShapes()[static_cast<std::size_t>(std::get<1>(info.param))].name + "Method" +
           std::to_string(std::get<2>(info.param));
}

// 3 kinds × 5 shapes × 5 methods give 75 cases.
INSTANTIATE_TEST_SUITE_P(
    ToolsAndMethods, AreaSearchTest,
    ::testing::Combine(::testing::Values(Kind::Points, Kind::Lines, Kind::Polygons),
                       ::testing::Range(0, 5), ::testing::Values(0, 2, 6, 8, 9)),
    AreaCaseName);

struct PointCase {
    const char* name;
    Kind kind;
    int tool;  // 6 point, 7 circle
    engine::Point at;
    double radius;  // circles only
};

class PointSearchTest : public SelectionTest, public ::testing::WithParamInterface<PointCase> {};

// The point tool: the polygons holding the point, or what lies within the tolerance; the
// circle: what lies within its radius of the centre.
TEST_P(PointSearchTest, SelectsWhatGeosFinds) {
    const PointCase& c = GetParam();
    const std::vector<std::string> wkts = LayerOf(c.kind);
    ASSERT_NE(AddVector("layer", Named(wkts)), nullptr);
    // The view is fixed before the tolerance is converted, because ToMapDistance depends on the
    // view's scale.
    Show(engine::Rectangle(0, 0, 800, 800));
    const std::string point =
        "POINT (" + std::to_string(c.at.X) + " " + std::to_string(c.at.Y) + ")";
    Geos geos;
    Rows expected;
    if (c.tool == ToolSelCirc) {
        search->SearchFeatures(engine::Ellipse::Circle(c.at, c.radius), c.tool, false);
        expected = geos.Within(wkts, point, c.radius);
    } else {
        search->SearchFeatures(c.at, c.tool, false);
        const double tolerance = map->ToMapDistance(AppSettings().Tolerancia);
        ASSERT_GT(tolerance, 1.0);  // 50 twips on a map of 2 units a pixel
        // Polygons use method 12, so a click on a shared edge finds both blocks. At (100, 50),
        // block 0 (0 to 100, 100 wide) and block 8 (100 to 190) both cover the point, so rows {0,
        // 8} are expected.
        expected = c.kind == Kind::Polygons ? geos.Find(wkts, point, 12)
                                            : geos.Within(wkts, point, tolerance);
    }
    EXPECT_EQ(selection->Rows(), expected);
    EXPECT_EQ(ui.Notices(), expected.empty() ? QStringList{GetText(1663)} : QStringList());
}

// In CircleReachingBlockCorners, corners 5 units off in both x and y, such as (390, 390), are 5√2
// ≈ 7.07107 from the centre. That is just inside the 7.0711 radius. InTheStreet at (195, 150)
// falls between block 9, which ends at 190, and block 17, which starts at 200, so it finds
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Clicks, PointSearchTest,
    ::testing::Values(
        PointCase{"InsideABlock", Kind::Polygons, ToolSelPunt, {345, 12}, 0},
        PointCase{"InACourtyard", Kind::Polygons, ToolSelPunt, {145, 145}, 0},
        PointCase{"OnTheEdgeOfTwoTouchingBlocks", Kind::Polygons, ToolSelPunt, {100, 50}, 0},
        PointCase{"InTheStreet", Kind::Polygons, ToolSelPunt, {195, 150}, 0},
        PointCase{"NearAnAddress", Kind::Points, ToolSelPunt, {403, 398}, 0},
        PointCase{"BetweenAddresses", Kind::Points, ToolSelPunt, {425, 425}, 0},
        PointCase{"NearACrossing", Kind::Lines, ToolSelPunt, {72, 197}, 0},
        PointCase{"FarFromStreets", Kind::Lines, ToolSelPunt, {620, 150}, 0},
        PointCase{"CircleOverAddresses", Kind::Points, ToolSelCirc, {400, 400}, 120},
        PointCase{"CircleReachingBlockCorners", Kind::Polygons, ToolSelCirc, {395, 395}, 7.0711},
        PointCase{"CircleOverStreets", Kind::Lines, ToolSelCirc, {610, 40}, 35},
        PointCase{"CircleInTheEmpty", Kind::Polygons, ToolSelCirc, {-300, -300}, 50}),
    [](const auto& param) { return std::string(param.param.name); });

class ShiftTest : public SelectionTest {
public:
    void SetUp() override {
        SelectionTest::SetUp();
        blocks = AddVector("blocks", Named(Blocks()));
        streets = AddVector("streets", Named(Streets()));
        // The streets layer is added last, so it is on top; it is made not queryable so that
        // clicks reach only the blocks.
        streets->queryable = false;
        Show(engine::Rectangle(0, 0, 800, 800));
    }
    void Click(double x, double y, bool shift) {
        // The point tool is used, with shift standing for the held key.
        search->SearchFeatures(engine::Point{x, y}, ToolSelPunt, shift);
    }
    LayerRecord* blocks = nullptr;
    LayerRecord* streets = nullptr;
};

TEST_F(ShiftTest, ShiftClickTogglesOneFeature) {
    Click(20, 20, false);  // block 0
    Click(20, 120, true);  // block 1 joins
    EXPECT_EQ(selection->Rows(), (Rows{0, 1}));
    Click(20, 20, true);  // block 0 leaves
    EXPECT_EQ(selection->Rows(), (Rows{1}));
    Click(20, 220, false);  // a plain click starts again
    EXPECT_EQ(selection->Rows(), (Rows{2}));
    Click(20, 220, true);  // the last one leaves: nothing is selected
    EXPECT_TRUE(selection->Empty());
    // When the last row leaves, the selection also drops its layer.
    EXPECT_EQ(selection->Layer(), nullptr);
}

TEST_F(ShiftTest, ShiftDragAddsSeveralAndTogglesOnlyASingleOne) {
    // With method 9, a block is found only when it lies wholly inside the dragged rectangle.
    controller->View().SearchMethod = 9;
    Click(120, 120, false);  // block 9 (column 1, row 1)
    // Contains blocks 0, 1, 8, 9 wholly (blocks 90 or 100 wide from multiples of 100).
    search->SearchFeatures(engine::Rectangle(0, 0, 200, 200), ToolSelRect, true);
    // The earlier pick stays first, and the newly found blocks follow in feature order.
    EXPECT_EQ(selection->Rows(), (Rows{9, 0, 1, 8}));
    // A drag that finds one selected block removes it.
    search->SearchFeatures(engine::Rectangle(95, 95, 200, 200), ToolSelRect, true);
    EXPECT_EQ(selection->Rows(), (Rows{0, 1, 8}));
    // One that finds one new block adds it.
    search->SearchFeatures(engine::Rectangle(95, 95, 200, 200), ToolSelRect, true);
    EXPECT_EQ(selection->Rows(), (Rows{0, 1, 8, 9}));
}

TEST_F(ShiftTest, ShiftOnAnotherLayerReplacesTheSelection) {
    Click(20, 20, false);
    // Shift normally adds, but the hit is now on a different layer, so the old block selection is
    // replaced by one street.
    streets->queryable = true;  // on top now: streets are searched first
    Click(400, 95, true);
    EXPECT_EQ(selection->Layer(), streets);
    EXPECT_EQ(selection->Count(), 1);
    EXPECT_TRUE(selection->ContainsRow(0) || selection->ContainsRow(1));
}

TEST_F(ShiftTest, OnlyShiftAloneAdds) {
    // The controller's signal carries the keys held.
    controller->EmitShape(engine::Point{20, 20}, ToolSelPunt, Qt::NoModifier);
    controller->EmitShape(engine::Point{20, 120}, ToolSelPunt,
                          Qt::ShiftModifier | Qt::ControlModifier);
    // Shift with Control is not taken as shift: the second click replaces block 0 instead of
    // adding to it.
    EXPECT_EQ(selection->Rows(), (Rows{1}));
    controller->EmitShape(engine::Point{20, 20}, ToolSelPunt, Qt::ShiftModifier);
    // Shift alone appends, so row 0 goes after row 1.
    EXPECT_EQ(selection->Rows(), (Rows{1, 0}));
}

TEST_F(SelectionTest, SearchOrderIsTheActiveLayerThenFromTheTop) {
    LayerRecord* lower = AddVector("lower", Named({"POLYGON ((0 0, 10 0, 10 10, 0 10, 0 0))"}));
    LayerRecord* upper = AddVector("upper", Named({"POLYGON ((0 0, 20 0, 20 20, 0 20, 0 0))"}));
    LayerRecord* hidden = AddVector("hidden", Named({"POLYGON ((0 0, 30 0, 30 30, 0 30, 0 0))"}));
    // The hidden layer covers every point tried below, yet it is never searched.
    hidden->visible = false;
    search->SearchFeatures(engine::Point{5, 5}, ToolSelPunt, false);
    // Nothing is active yet, so the search starts from the top. upper was added after lower and is
    // the first visible layer.
    EXPECT_EQ(selection->Layer(), upper);
    document->SetActiveLayer(lower);
    search->SearchFeatures(engine::Point{5, 5}, ToolSelPunt, false);
    EXPECT_EQ(selection->Layer(), lower);
    // A layer that finds nothing lets the search go on to the next.
    search->SearchFeatures(engine::Point{15, 15}, ToolSelPunt, false);
    // The active layer lower does not hold (15, 15), so upper answers and no notice is given.
    EXPECT_EQ(selection->Layer(), upper);
    EXPECT_TRUE(ui.Notices().isEmpty());
    // Nothing anywhere: the last result was empty.
    search->SearchFeatures(engine::Point{25, 25}, ToolSelPunt, false);
    // Only the hidden layer would hold (25, 25), so nothing is found. The notice appears, and the
    // selection still reports upper.
    EXPECT_EQ(selection->Layer(), upper);
    EXPECT_EQ(ui.Notices(), QStringList{GetText(1663)});
}

// A one-band GeoTIFF covering (0, 0) to (100, 100).
std::string WriteRaster(const QString& folder) {
    // Drivers must be registered before GDALGetDriverByName can find GTiff.
    GDALAllRegister();
    const std::string path = QDir(folder).filePath(QStringLiteral("cells.tif")).toStdString();
    GDALDatasetH ds =
        GDALCreate(GDALGetDriverByName("GTiff"), path.c_str(), 10, 10, 1, GDT_Byte, nullptr);
    // The origin is (0, 100), with 10-unit cells, and rows step downwards by -10. So 10 × 10 cells
    // span x 0 to 100 and y 100 down to 0.
    double transform[6] = {0, 10, 0, 100, 0, -10};
    GDALSetGeoTransform(ds, transform);
    std::vector<unsigned char> cells(100, 7);
    if (GDALRasterIO(GDALGetRasterBand(ds, 1), GF_Write, 0, 0, 10, 10, cells.data(), 10, 10,
                     GDT_Byte, 0, 0) != CE_None) {
        ADD_FAILURE() << "raster not written";
    }
    // Closing writes the file, before ImageLayer opens it.
    GDALClose(ds);
    return path;
}

TEST_F(SelectionTest, AnImageBeforeTheVectorsStopsTheAreaTools) {
    LayerRecord* blocks = AddVector("blocks", Named({"POLYGON ((0 0, 10 0, 10 10, 0 10, 0 0))"}));
    auto image = std::make_unique<engine::ImageLayer>(WriteRaster(dir.path()));
    ASSERT_TRUE(image->Valid());
    image->Name = "cells";
    // Added after blocks, so the image lies above the vector layer.
    LayerRecord* cells = document->AddLayer(std::move(image));
    cells->visible = true;
    cells->queryable = true;
    controller->View().SearchMethod = 6;
    for (const int tool : {ToolSelRect, ToolSelCirc}) {
        const engine::Shape shape = tool == ToolSelRect
                                        ? engine::Shape(engine::Rectangle(0, 0, 50, 50))
                                        : engine::Shape(engine::Ellipse::Circle({5, 5}, 5));
        search->SearchFeatures(shape, tool, false);
        // Both the rectangle and the circle stop at the image, leaving the selection empty.
        EXPECT_TRUE(selection->Empty()) << tool;
    }
    // Stopping at the image does not count as finding nothing, so no notice appears.
    EXPECT_TRUE(ui.Notices().isEmpty());
    // Below the vectors, or not queryable, it is never reached.
    document->MoveLayer(0, 1);
    search->SearchFeatures(engine::Rectangle(0, 0, 50, 50), ToolSelRect, false);
    // With the image under the blocks, the rectangle reaches the vector layer first.
    EXPECT_EQ(selection->Layer(), blocks);
    document->MoveLayer(1, 0);
    cells->queryable = false;
    selection->Clear();
    search->SearchFeatures(engine::Rectangle(0, 0, 50, 50), ToolSelRect, false);
    // The image is back on top but not queryable, so it is skipped and the block is found.
    EXPECT_EQ(selection->Count(), 1);
}

// The point tool stops at an image too; where the image gives no value, after layers that
// found nothing, nothing was found.
TEST_F(SelectionTest, PointToolStoppedByAnImageWithoutValueSaysNothingFound) {
    AddVector("below", Named({"POLYGON ((40 40, 60 40, 60 60, 40 60, 40 40))"}));
    auto image = std::make_unique<engine::ImageLayer>(WriteRaster(dir.path()));
    ASSERT_TRUE(image->Valid());
    image->Name = "cells";
    LayerRecord* cells = document->AddLayer(std::move(image));
    cells->visible = true;
    cells->queryable = true;
    // Added last, so this layer is on top, and its square (0 to 10) holds neither click point.
    AddVector("blocks", Named({"POLYGON ((0 0, 10 0, 10 10, 0 10, 0 0))"}));
    // Drawing order: blocks, cells, below. The image holds no value raster, so no cell answers;
    // the polygon below it is never reached.
    for (const engine::Point at : {engine::Point{50, 50}, engine::Point{150, 150}}) {
        ui.ClearRecords();
        search->SearchFeatures(at, ToolSelPunt, false);
        EXPECT_EQ(ui.Notices(), QStringList{GetText(1663)}) << at.X;
        EXPECT_TRUE(selection->Empty()) << at.X;
    }
    // With the image first there is no result before it, and nothing to say.
    document->MoveLayer(1, 0);
    ui.ClearRecords();
    search->SearchFeatures(engine::Point{50, 50}, ToolSelPunt, false);
    // A notice is given only when an earlier layer's search came back empty. Here the image is
    // reached first, so there is nothing to report.
    EXPECT_TRUE(ui.Notices().isEmpty());
    EXPECT_TRUE(selection->Empty());
}

TEST_F(SelectionTest, AnEngineErrorChangesNothingAndSaysNothing) {
    LayerRecord* blocks = AddVector("blocks", Named({"POLYGON ((0 0, 10 0, 10 10, 0 10, 0 0))"}));
    // One row is selected beforehand, so the test can see that the refused searches leave it in
    // place.
    selection->Combine(*blocks, RowsOf(*blocks, {0}), CombineMode::New);
    search->SearchFeatures(engine::Polygon{}, ToolSelPoly, false);  // a shape the engine refuses
    search->SearchFeatures(engine::Shape(), ToolSelRect, false);    // an abandoned gesture
    EXPECT_EQ(selection->Rows(), (Rows{0}));
    EXPECT_TRUE(ui.Notices().isEmpty());
}

class HyperlinkTest : public SelectionTest {
public:
    void SetUp() override {
        SelectionTest::SetUp();
        // The first block links to "plan.pdf" and the second has an empty link. Their third values
        // are 1 and 2.
        blocks = AddVector("blocks", {{"POLYGON ((0 0, 10 0, 10 10, 0 10, 0 0))", "plan.pdf", 1},
                                      {"POLYGON ((20 0, 30 0, 30 10, 20 10, 20 0))", "", 2}});
        // NAME is the column whose value the hyperlink tool opens.
        blocks->hotField = QStringLiteral("NAME");
        projectFolder = dir.filePath(QStringLiteral("project"));
        QDir().mkpath(projectFolder);
        // The project folder is the second place the tool looks for a linked file.
        document->SetIdentity(projectFolder + QStringLiteral("/town.pjk"), QStringLiteral("town"),
                              QString());
    }
    LayerRecord* blocks = nullptr;
    QString projectFolder;
};

TEST_F(HyperlinkTest, OpensTheDocumentBesideTheLayerThenBesideTheProject) {
    search->SearchFeatures(engine::Point{5, 5}, ToolHotlink, false);
    const QString besideLayer =
        QFileInfo(blocks->file).absolutePath() + QStringLiteral("/plan.pdf");
    // The link is resolved against the folder of the layer's file first.
    EXPECT_EQ(ui.OpenedDocuments(), QStringList{besideLayer});
    // The status line names the link being opened.
    EXPECT_EQ(statusTexts, QStringList{GetText(1665, QStringLiteral("plan.pdf"))});
    // The hyperlink tool opens documents and does not change the selection.
    EXPECT_TRUE(selection->Empty());

    ui.ClearRecords();
    // Opening is made to fail, so the tool falls back to the project folder. Both attempts are
    // recorded, in that order.
    ui.SetDocumentsOpen(false);
    search->SearchFeatures(engine::Point{5, 5}, ToolHotlink, false);
    EXPECT_EQ(ui.OpenedDocuments(),
              (QStringList{besideLayer, projectFolder + QStringLiteral("/plan.pdf")}));
}

TEST_F(HyperlinkTest, AnEmptyLinkOrALayerWithoutLinksOpensNothing) {
    search->SearchFeatures(engine::Point{25, 5}, ToolHotlink, false);
    // The block with an empty link still reports an empty name on the status line.
    EXPECT_EQ(statusTexts, QStringList{GetText(1665, QString())});
    blocks->hotField.clear();
    search->SearchFeatures(engine::Point{5, 5}, ToolHotlink, false);
    EXPECT_TRUE(ui.OpenedDocuments().isEmpty());
    // Once hotField is cleared, the tool neither opens a document nor adds a status text, and the
    // count stays at the one from the first click.
    EXPECT_EQ(statusTexts.size(), 1);
    EXPECT_TRUE(ui.Notices().isEmpty());
}

}  // namespace
}  // namespace korvalen
