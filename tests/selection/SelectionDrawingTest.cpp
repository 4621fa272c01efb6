/*
 * Checks how selected features are painted. Layers are built through the fixture, shown over a
 * fixed view, selected directly through selection, and the rendered map->Picture() is then read
 * pixel by pixel. Pixel maps a map point to one pixel, and Count tallies one colour over a map
 * rectangle. Together they check fill style, outline spill, the current element's colour, the
 * growth of point and line symbols, scaling on a finer device, and that overlapping points render
 * identically. Each test sets the AppSettings style values it depends on before drawing; the
 * stipple test relies on the fixture's default.
 */
#include <QImage>
#include <QPainter>

#include <cmath>

#include "SelectionFixture.h"
#include "engine/MapLayer.h"
#include "foundation/Settings.h"

namespace korvalen {
namespace {

using testlayers::At;

constexpr std::uint32_t Yellow = 0x00FFFF;   // the selection colour of the settings
constexpr std::uint32_t Magenta = 0xFF00FF;  // the current element's
constexpr std::uint32_t White = 0xFFFFFF;
constexpr std::uint32_t Black = 0x000000;

class DrawingTest : public SelectionTest {
public:
    // Polygons drawn white with a black outline, 2 pixels a unit around (0, 0) … (200, 200).
    LayerRecord* AddBlocks(const std::vector<std::string>& wkts) {
        LayerRecord* record = AddVector("blocks", Named(wkts));
        // The symbol is changed before Show, so the first picture already uses the white fill and
        // black outline.
        engine::MapLayer& layer = Vector(*record);
        layer.Symbol.SymbolType = static_cast<int>(engine::SymbolKind::Fill);
        layer.Symbol.Color = White;
        layer.Symbol.Style = 0;
        layer.Symbol.Outline = true;
        layer.Symbol.OutlineColor = Black;
        layer.Symbol.Size = 1;
        Show(engine::Rectangle(0, 0, 200, 200));
        return record;
    }
    // The pixel at a map point.
    std::uint32_t Pixel(const QImage& image, double x, double y) {
        const QPointF p = map->MapToPixel({x, y});
        // The mapped coordinates are truncated toward zero, so a point inside a pixel reads that
        // pixel.
        return At(image, static_cast<int>(p.x()), static_cast<int>(p.y()));
    }
    int Count(const QImage& image, std::uint32_t colour, const engine::Rectangle& area) {
        // Counts over the pixel box from the mapped (Left, Top) corner, inclusive, to the mapped
        // (Right, Bottom) corner, exclusive. The loops run only where the second mapped corner
        // lies below and to the right of the first.
        const QPointF a = map->MapToPixel({area.Left, area.Top});
        const QPointF b = map->MapToPixel({area.Right, area.Bottom});
        int n = 0;
        for (int y = static_cast<int>(a.y()); y < static_cast<int>(b.y()); ++y) {
            for (int x = static_cast<int>(a.x()); x < static_cast<int>(b.x()); ++x) {
                n += At(image, x, y) == colour ? 1 : 0;
            }
        }
        return n;
    }
};

TEST_F(DrawingTest, PolygonsAreFilledInTheSelectionStyleWithoutOutline) {
    AppSettings().EstilSeleccio = 0;  // solid
    LayerRecord* blocks = AddBlocks({"POLYGON ((50 50, 150 50, 150 150, 50 150, 50 50))"});
    EXPECT_EQ(Pixel(map->Picture(), 100, 100), White);
    selection->Combine(*blocks, RowsOf(*blocks, {0}), CombineMode::New);
    const QImage picture = map->Picture();  // drawn again at the change, from the kept pictures
    EXPECT_EQ(Pixel(picture, 100, 100), Yellow);
    // 52 is 2 units inside the left edge at 50, which is still filled.
    EXPECT_EQ(Pixel(picture, 52, 100), Yellow);
    // An outline 5 pixels wider than the layer's would spill past the edge.
    EXPECT_EQ(Pixel(picture, 48.5, 100), White);
    EXPECT_EQ(Pixel(picture, 100, 151.5), White);
    selection->Clear();
    // Clearing the selection restores the layer's own fill.
    EXPECT_EQ(Pixel(map->Picture(), 100, 100), White);
}

TEST_F(DrawingTest, TheDefaultStyleIsAStippleOverTheLayer) {
    LayerRecord* blocks = AddBlocks({"POLYGON ((50 50, 150 50, 150 150, 50 150, 50 50))"});
    selection->Combine(*blocks, RowsOf(*blocks, {0}), CombineMode::New);
    const QImage picture = map->Picture();
    const engine::Rectangle inside(60, 60, 140, 140);
    // Counted well inside the polygon's edges, 60 to 140 against 50 to 150, so the outline is not
    // included.
    const int yellow = Count(picture, Yellow, inside);
    const int white = Count(picture, White, inside);
    EXPECT_GT(yellow, 0);
    EXPECT_GT(white, yellow);  // a light stipple lets the layer show through
    // Nothing outside the polygon picks up the selection colour.
    EXPECT_EQ(Count(picture, Yellow, engine::Rectangle(0, 0, 45, 45)), 0);
}

TEST_F(DrawingTest, TheCurrentElementIsDrawnLastInItsColour) {
    AppSettings().EstilSeleccio = 0;
    AppSettings().EstilSeleccioActual = 0;
    LayerRecord* blocks = AddBlocks({"POLYGON ((20 20, 120 20, 120 120, 20 120, 20 20))",
                                     "POLYGON ((80 80, 180 80, 180 180, 80 180, 80 80))"});
    // Block 1 overlaps block 0 from 80 to 120. Both are solid yellow, so the shared pixel at (100,
    // 100) is yellow too.
    selection->Combine(*blocks, RowsOf(*blocks, {0, 1}), CombineMode::New);
    EXPECT_EQ(Pixel(map->Picture(), 100, 100), Yellow);
    selection->SetCurrentElement(0);  // picked first, drawn on top all the same
    const QImage picture = map->Picture();
    EXPECT_EQ(Pixel(picture, 100, 100), Magenta);
    // (50, 50) lies only in block 0, which also takes the current colour.
    EXPECT_EQ(Pixel(picture, 50, 50), Magenta);
    // (150, 150) lies only in block 1, which keeps the selection colour.
    EXPECT_EQ(Pixel(picture, 150, 150), Yellow);
}

TEST_F(DrawingTest, PointsAndLinesGrowByFivePixels) {
    LayerRecord* points = AddVector("points", Named({"POINT (50 50)", "POINT (150 50)"}));
    engine::MapLayer& layer = Vector(*points);
    layer.Symbol.Color = Black;
    layer.Symbol.Size = 3;
    layer.Symbol.Style = 1;  // square
    layer.Symbol.Outline = false;
    LayerRecord* lines = AddVector("lines", Named({"LINESTRING (0 150, 200 150)"}));
    engine::MapLayer& lineLayer = Vector(*lines);
    lineLayer.Symbol.SymbolType = static_cast<int>(engine::SymbolKind::Line);
    lineLayer.Symbol.Color = Black;
    lineLayer.Symbol.Size = 1;
    Show(engine::Rectangle(0, 0, 200, 200));
    selection->Combine(*points, RowsOf(*points, {0}), CombineMode::New);
    QImage picture = map->Picture();
    // The selected square is 5 pixels wider; the other stays small and black.
    const int small = Count(picture, Black, engine::Rectangle(140, 40, 160, 60));
    // The counts are bounded by squares: 4 to 16 is 2² to 4², and 49 to 64 is 7² to 8². Those are
    // the sizes a 3-pixel square and a square 5 pixels larger give, allowing for how they land on
    // pixels.
    const int large = Count(picture, Yellow, engine::Rectangle(40, 40, 60, 60));
    EXPECT_GE(small, 4);
    EXPECT_LE(small, 16);
    EXPECT_GE(large, 49);
    EXPECT_LE(large, 64);
    EXPECT_EQ(Count(picture, Yellow, engine::Rectangle(140, 40, 160, 60)), 0);
    EXPECT_EQ(Count(picture, Black, engine::Rectangle(40, 40, 60, 60)), 0);

    // Selecting on the lines layer replaces the point selection, so the point loses its colour
    // below.
    selection->Combine(*lines, RowsOf(*lines, {0}), CombineMode::New);
    picture = map->Picture();
    EXPECT_EQ(Count(picture, Yellow, engine::Rectangle(40, 40, 60, 60)), 0);
    // 6 pixels across the line, over its whole length in view.
    const QPointF at = map->MapToPixel({100, 150});
    int across = 0;
    // 21 pixels are sampled straight across the line, from 10 above to 10 below its centre.
    for (int dy = -10; dy <= 10; ++dy) {
        across += At(picture, static_cast<int>(at.x()), static_cast<int>(at.y()) + dy) == Yellow;
    }
    EXPECT_EQ(across, 6);
}

TEST_F(DrawingTest, AFinerDeviceGetsLargerSymbols) {
    AppSettings().EstilSeleccio = 0;
    LayerRecord* points = AddVector("points", Named({"POINT (100 100)"}));
    Vector(*points).Symbol.Style = 1;  // square
    Vector(*points).Symbol.Outline = false;
    Show(engine::Rectangle(0, 0, 200, 200));
    selection->Combine(*points, RowsOf(*points, {0}), CombineMode::New);
    // The same view on a page three times finer than the screen.
    QImage page(1200, 1200, QImage::Format_ARGB32_Premultiplied);
    // Logical dots per inch divided by 0.0254 metres per inch gives dots per metre.
    const double screenDotsPerMetre = map->logicalDpiX() / 0.0254;
    page.setDotsPerMeterX(static_cast<int>(std::lround(3 * screenDotsPerMetre)));
    page.setDotsPerMeterY(static_cast<int>(std::lround(3 * screenDotsPerMetre)));
    {
        QPainter painter(&page);
        map->OutputMap(painter, QRectF(0, 0, 1200, 1200));
    }
    int yellow = 0;
    for (int y = 550; y < 650; ++y) {
        for (int x = 550; x < 650; ++x) {
            yellow += At(page, x, y) == Yellow;
        }
    }
    const int screen = Count(map->Picture(), Yellow, engine::Rectangle(80, 80, 120, 120));
    // Three times as wide and high would give nine times the area. The factor 8 leaves room for
    // edge pixels.
    EXPECT_GE(yellow, 8 * screen);  // three times as wide and high
}

TEST_F(DrawingTest, ManyPointsOnOnePixelPaintTheSameAsOne) {
    std::vector<std::string> wkts;
    for (int i = 0; i < 50; ++i) {
        // The 50 points step by 0.001 units, spanning 0.049 units, so they all fall on the same
        // pixel at (100, 100).
        wkts.push_back("POINT (" + std::to_string(100 + i * 0.001) + " 100)");
    }
    wkts.push_back("POINT (199.9 100)");  // half in view at the edge
    LayerRecord* points = AddVector("points", Named(wkts));
    Show(engine::Rectangle(0, 0, 200, 200));
    document->SetActiveLayer(points);
    selection->SelectAll();
    const QImage many = map->Picture();
    // Rows 0 and 50 keep one point from the cluster plus the edge point. The picture must match
    // the one with all 51 selected.
    selection->Replace(*points, RowsOf(*points, {0, 50}));
    const QImage one = map->Picture();
    EXPECT_EQ(many, one);
    // The edge point is still drawn, in the part of its symbol that falls inside the view.
    EXPECT_GT(Count(one, Yellow, engine::Rectangle(190, 90, 200, 110)), 0);
}

}  // namespace
}  // namespace korvalen
