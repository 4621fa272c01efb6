// Shapes drawn with DrawShapeWith, clipping of far-away geometry, drawing on vector devices.
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Clipping.h"
#include "TestLayers.h"
#include "engine/LayerDrawing.h"
#include "engine/MapColor.h"

namespace {

using testlayers::At;

using testlayers::Red;
using testlayers::White;

// Builds a red symbol with the outline off, so only the fill or stroke marks pixels. In the cases
// below, type 0 draws points, 1 draws lines and 2 fills areas.
engine::Symbol Make(int type, int style, int size) {
    engine::Symbol s;
    s.SymbolType = type;
    s.Style = style;
    s.Color = Red;
    s.OutlineColor = Red;
    s.Size = size;
    s.Outline = false;
    return s;
}

// Draws one shape on a white 100 x 100 image; the default view maps map units 0 to 100 onto it.
// Map y grows upward while image rows grow downward, so map (25, 25) lands at pixel (25, 75).
QImage DrawOne(const engine::Shape& shape, const engine::Symbol& symbol,
               const engine::Rectangle& view = engine::Rectangle(0, 0, 100, 100)) {
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    engine::DrawContext context;
    context.Painter = &painter;
    context.Transform = engine::MapTransform(view, QSizeF(100, 100));
    engine::DrawShapeWith(context, shape, symbol);
    return image;
}

TEST(DrawShapeWith, EveryShapeKind) {
    struct Case {
        const char* name;
        engine::Shape shape;
        engine::Symbol symbol;
        QPoint inked;
        QPoint clear;
    };
    engine::Line line;
    line.Parts = {{{10, 50}, {90, 50}}};
    engine::Polygon polygon;
    polygon.Parts = {{{10, 10}, {40, 10}, {40, 40}, {10, 40}, {10, 10}}};
    engine::Points points;
    points.Add({20, 20});
    points.Add({80, 80});
    // Each case gives one pixel the shape must ink and one it must leave white, in image
    // coordinates. For the circle, (33, 33) is about 24 units from the centre, outside the radius
    // of 20.
    const Case cases[] = {
        {"point", engine::Point{50, 50}, Make(0, 0, 9), {50, 50}, {60, 60}},
        {"points", points, Make(0, 1, 5), {80, 20}, {50, 50}},
        {"line", line, Make(1, 0, 3), {50, 50}, {50, 40}},
        {"polygon", polygon, Make(2, 0, 0), {25, 75}, {50, 50}},
        {"rectangle", engine::Rectangle(60, 60, 90, 90), Make(2, 0, 0), {75, 25}, {50, 50}},
        {"circle", engine::Ellipse::Circle({50, 50}, 20), Make(2, 0, 0), {50, 50}, {33, 33}},
        // A polygon drawn with a line symbol shows only its outline.
        {"outline", polygon, Make(1, 0, 1), {10, 75}, {25, 75}},
    };
    for (const Case& c : cases) {
        const QImage image = DrawOne(c.shape, c.symbol);
        EXPECT_EQ(At(image, c.inked.x(), c.inked.y()), Red) << c.name;
        EXPECT_EQ(At(image, c.clear.x(), c.clear.y()), White) << c.name;
    }
}

TEST(Clipping, RingsAndLinesStayInsideTheBox) {
    const QRectF box(0, 0, 10, 10);
    // A square from -5 to 5 is cut by the 0 to 10 box, so only the part inside remains. Each
    // vertex may sit at most 1e-9 outside the box to allow for rounding.
    const auto ring = engine::detail::ClipRing({{-5, -5}, {5, -5}, {5, 5}, {-5, 5}}, box);
    ASSERT_FALSE(ring.empty());
    for (const QPointF& p : ring) {
        EXPECT_TRUE(box.adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(p)) << p.x() << "," << p.y();
    }
    // A triangle wholly outside the box clips to an empty ring.
    EXPECT_TRUE(engine::detail::ClipRing({{20, 20}, {30, 20}, {30, 30}}, box).empty());

    // In, out and in again: two pieces.
    const auto pieces = engine::detail::ClipPolyline({{5, 5}, {20, 5}, {20, 8}, {5, 8}}, box);
    // The path leaves the box at x = 10 on y = 5 and re-enters at x = 10 on y = 8, so the two
    // pieces end and start on that edge.
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].front(), QPointF(5, 5));
    EXPECT_EQ(pieces[0].back(), QPointF(10, 5));
    EXPECT_EQ(pieces[1].front(), QPointF(10, 8));
    EXPECT_EQ(pieces[1].back(), QPointF(5, 8));
}

TEST(DrawShapeWith, DeepZoomAndDamagedCoordinatesStayQuick) {
    engine::Polygon big;
    big.Parts = {{{-1e6, -1e6}, {1e6, -1e6}, {1e6, 1e6}, {-1e6, 1e6}, {-1e6, -1e6}}};
    engine::Symbol dashed = Make(2, 0, 1);
    dashed.Outline = true;
    engine::Line crossing;
    // In a 0.001-wide view drawn on 100 pixels, y = 0.0005 falls on image row 50.
    crossing.Parts = {{{-1e6, 0.0005}, {1e6, 0.0005}}};
    engine::Symbol dashLine = Make(1, 1, 1);
    QElapsedTimer timer;
    timer.start();
    // A view a thousandth of a unit wide: the shapes reach some 10^11 pixels out.
    const engine::Rectangle view(0, 0, 0.001, 0.001);
    // The view lies inside the huge square, so its centre pixel must be filled. The timer bounds
    // all the deep-zoom drawing in this test at five seconds.
    EXPECT_EQ(At(DrawOne(big, dashed, view), 50, 50), Red);
    const QImage lineImage = DrawOne(crossing, dashLine, view);
    int inked = 0;
    for (int x = 0; x < 100; ++x) {
        inked += At(lineImage, x, 50) == Red;
    }
    // More than 10 red pixels on row 50 shows the line was drawn across the view.
    EXPECT_GT(inked, 10);
    EXPECT_LT(timer.elapsed(), 5000);

    // Not-a-number vertices are left out, the rest is drawn.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    engine::Polygon damaged;
    // The NaN vertex is left out and the remaining ring still covers the centre.
    damaged.Parts = {{{10, 10}, {90, 10}, {nan, nan}, {90, 90}, {10, 90}, {10, 10}}};
    EXPECT_EQ(At(DrawOne(damaged, Make(2, 0, 0)), 50, 50), Red);
    // A point with NaN x draws nothing, so pixel (0, 95), where map y = 5 would land, stays white.
    EXPECT_EQ(At(DrawOne(engine::Point{nan, 5}, Make(0, 0, 5)), 0, 95), White);
}

TEST(DrawLayer, DeepZoomIntoALayer) {
    QTemporaryDir dir;
    auto layer = testlayers::MakeLayer(
        dir.path().toStdString(), "deep",
        {{"POLYGON((-1000000 -1000000,1000000 -1000000,1000000 1000000,-1000000 1000000,"
          "-1000000 -1000000))",
          "A", 1}});
    ASSERT_TRUE(layer->Valid());
    engine::Symbol fill = Make(2, 0, 1);
    fill.Outline = true;
    layer->Symbol = fill;
    QElapsedTimer timer;
    timer.start();
    // Runs the same deep zoom through the full layer drawing path. At 1e-5 units per pixel, the
    // polygon's 1e6 corners sit about 10^11 pixels out.
    const QImage image =
        testlayers::Render(*layer, engine::Rectangle(0, 0, 0.001, 0.001), 100, 100);
    EXPECT_EQ(At(image, 50, 50), Red);
    EXPECT_LT(timer.elapsed(), 5000);
}

TEST(DrawLayer, PdfDeviceGetsVectorDrawing) {
    QTemporaryDir dir;
    auto layer = testlayers::MakeLayer(dir.path().toStdString(), "pdf",
                                       {{"POLYGON((10 10,40 10,40 40,10 40,10 10))", "A", 1}});
    ASSERT_TRUE(layer->Valid());
    layer->Symbol = Make(2, 2, 1);  // hatched, so the page holds a pattern
    const QString path = dir.filePath("page.pdf");
    {
        QPdfWriter writer(path);
        QPainter painter(&writer);
        engine::DrawContext context;
        context.Painter = &painter;
        context.Transform = engine::MapTransform(engine::Rectangle(0, 0, 100, 100),
                                                 QSizeF(writer.width(), writer.height()));
        // Symbol sizes are taken as 96 dots per inch, so scaling by resolution / 96 keeps their
        // physical size; a 1200 dpi writer gives 12.5.
        context.SymbolScale = writer.resolution() / 96.0;
        EXPECT_TRUE(engine::DrawLayer(*layer, context));
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A PDF file starts with "%PDF", and the size check requires more than 500 bytes on disk.
    EXPECT_TRUE(file.read(5).startsWith("%PDF"));
    EXPECT_GT(file.size(), 500);
}

}  // namespace
