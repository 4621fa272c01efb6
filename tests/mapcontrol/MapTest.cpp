// The map control: view arithmetic, layer order and draw signals, tracking driven by synthetic
// mouse events, export read back.
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDomDocument>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gdal.h>
#include <gtest/gtest.h>

#include <functional>

#include "MapFixture.h"
#include "TestLayers.h"
#include "engine/ImageLayer.h"
#include "engine/LabelPlacer.h"
#include "engine/Map.h"
#include "engine/MapColor.h"

namespace {

using namespace maptest;

// The fixture asked for 0..100 on both axes, but the control is 200 x 100 pixels. The height and
// the centre (50, 50) are kept, and the width is widened to the control's 2:1 shape: 100 units
// over 100 pixels is one unit a pixel, so 200 pixels span 200 units, from -50 to 150.
TEST_F(MapTest, ExtentFitsTheControlAndConvertsTwips) {
    // 100 x 100 map units on 200 x 100 pixels: one unit per pixel, widened along x.
    const engine::Rectangle e = map.Extent();
    EXPECT_DOUBLE_EQ(e.Left, -50);
    EXPECT_DOUBLE_EQ(e.Right, 150);
    EXPECT_DOUBLE_EQ(e.Bottom, 0);
    EXPECT_DOUBLE_EQ(e.Top, 100);
    // A twip is 1/1440 inch, so a pixel is 1440 / dpi twips; at 96 dpi that is 15.
    const double tx = map.TwipsPerPixelX();
    EXPECT_DOUBLE_EQ(tx, 1440.0 / map.logicalDpiX());
    // Pixel (100, 25), given in twips: x = -50 + 100 = 50, and y counts down from the top edge
    // 100, so 100 - 25 = 75.
    const engine::Point p = map.ToMapPoint(100 * tx, 25 * map.TwipsPerPixelY());
    EXPECT_DOUBLE_EQ(p.X, 50);
    EXPECT_DOUBLE_EQ(p.Y, 75);
    // 1440 twips is one inch, which is dpi pixels and so dpi map units at one unit a pixel.
    EXPECT_DOUBLE_EQ(map.ToMapDistance(1440), map.logicalDpiX() * 1.0);
    // FromMapPoint undoes ToMapPoint and gives twips back, so the round trip should land on the
    // twips passed in above.
    const QPointF back = map.FromMapPoint(p);
    EXPECT_NEAR(back.x(), 100 * tx, 1e-9);

    // Recentring keeps the scale, so the extent becomes x -100..100 and y -50..50.
    map.CenterAt(0, 0);
    EXPECT_DOUBLE_EQ(map.Extent().Width(), 200);
    EXPECT_DOUBLE_EQ(map.Extent().Center().X, 0);
    EXPECT_DOUBLE_EQ(map.Extent().Center().Y, 0);

    // An empty rectangle changes nothing.
    map.SetExtent(engine::Rectangle(5, 5, 5, 5));
    // The zero-area rectangle is ignored, so the centre set by CenterAt remains.
    EXPECT_DOUBLE_EQ(map.Extent().Center().X, 0);

    // With no full extent set, the expected value is the union of both squares' bounds: "low"
    // 0..60 and "high" 40..100 give 0..100 each way.
    const engine::Rectangle full = map.FullExtent();
    EXPECT_EQ(full, engine::Rectangle(0, 0, 100, 100));
    // A full extent that is set replaces the one worked out from the layers.
    map.SetFullExtent(engine::Rectangle(-10, -10, 10, 10));
    EXPECT_EQ(map.FullExtent(), engine::Rectangle(-10, -10, 10, 10));
}

// Position 0 is the layer added last and is drawn last, so it covers the overlap 40..60.
TEST_F(MapTest, TopLayerCoversTheBottomOneUntilMoved) {
    EXPECT_EQ(Colour(50, 50), Blue);  // the overlap: "high" is position 0
    EXPECT_EQ(Colour(20, 20), Red);
    EXPECT_EQ(Colour(80, 80), Blue);
    EXPECT_EQ(Colour(20, 80), White);
    // Moving "high" to position 1 puts "low" on top. Refresh is called so the picture is drawn
    // again in the new order.
    ASSERT_TRUE(map.Layers().MoveTo(0, 1));
    map.Refresh();
    EXPECT_EQ(Colour(50, 50), Red);
    // Item(0) is now "low"; hiding it uncovers "high" in the overlap.
    map.Layers().Item(0)->Visible = false;
    map.Refresh();
    EXPECT_EQ(Colour(50, 50), Blue);
    // No Refresh follows, yet the next picture is expected to show the new back colour where
    // neither square lies.
    map.SetBackColor(Green);
    EXPECT_EQ(Colour(20, 80), Green);
}

// Layers are signalled from the bottom position up, each with a before/after pair, and a hook can
// draw into the picture being made.
TEST_F(MapTest, DrawSignalsRunBottomUpAndHooksDrawOnTop) {
    std::vector<std::string> calls;
    QObject::connect(&map, &engine::Map::BeforeLayerDraw,
                     [&](int i) { calls.push_back("before" + std::to_string(i)); });
    QObject::connect(&map, &engine::Map::AfterLayerDraw, [&](int i) {
        calls.push_back("after" + std::to_string(i));
        if (i == 0) {
            // What the selection drawing does: a marker over everything.
            engine::Symbol dot;
            dot.Color = Green;
            dot.Size = 9;
            dot.Outline = false;
            // This is drawn inside the top layer's after-hook, so the dot lands over both squares
            // at the overlap.
            map.DrawShape(engine::Point{50, 50}, dot);
        }
    });
    map.Refresh();
    EXPECT_EQ(calls, (std::vector<std::string>{"before1", "after1", "before0", "after0"}));
    EXPECT_EQ(Colour(50, 50), Green);

    // Drawn outside a redraw, a shape shows until the next one.
    calls.clear();
    engine::Symbol frame = Fill(Red);
    frame.Style = 1;  // transparent, outline only
    frame.Outline = true;
    frame.OutlineColor = Green;
    frame.Size = 1;
    // An outline-only frame: its left edge at x 70 turns green, while its inside at (80, 20) keeps
    // the white of the empty area below "high".
    map.DrawShape(engine::Rectangle(70, 10, 90, 30), frame);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Colour(70, 20), Green);
    EXPECT_EQ(Colour(80, 20), White);
    // A full redraw rebuilds the picture from the layers and hooks only, so the frame is gone.
    map.Refresh();
    EXPECT_EQ(Colour(70, 20), White);

    // Setting the extent twice before the event loop runs draws once.
    calls.clear();
    // Both extents are set before the picture is asked for, so one pass runs: two layers times
    // before and after is four calls.
    map.SetExtent(engine::Rectangle(0, 0, 50, 50));
    map.SetExtent(engine::Rectangle(0, 0, 100, 100));
    map.Picture();
    EXPECT_EQ(calls.size(), 4u);
}

// (-40, 90) lies left of both squares, so every green pixel found belongs to the text.
TEST_F(MapTest, DrawTextAlignsOnItsPoint) {
    engine::TextSymbol text;
    text.Color = Green;
    text.Height = 20;              // map units, 20 pixels here
    text.HorizontalAlignment = 4;  // begins at the point
    text.VerticalAlignment = 5;
    map.DrawText("MMMM", engine::Point{-40, 90}, text);
    const QImage picture = map.Picture();
    const QPoint start = Pixel(-40, 90);
    int left = 0;
    int right = 0;
    // Twenty rows around the point cover the 20-pixel text height. Green above 150 with red under
    // 100 still counts antialiased edge pixels as ink.
    for (int y = start.y() - 10; y < start.y() + 10; ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixelColor(x, y).green() > 150 && picture.pixelColor(x, y).red() < 100) {
                (x < start.x() ? left : right)++;
            }
        }
    }
    EXPECT_EQ(left, 0);
    EXPECT_GT(right, 20);
}

// Each signal gets its own handler, tagged with a name, so the order and contents of all events
// can be checked afterwards.
TEST_F(MapTest, MouseEventsCarryButtonsKeysAndTheMapPoint) {
    std::vector<std::pair<std::string, engine::MapMouseEvent>> seen;
    for (const auto& [name, signal] :
         {std::pair{"down", &engine::Map::MouseDown}, std::pair{"move", &engine::Map::MouseMove},
          std::pair{"up", &engine::Map::MouseUp}, std::pair{"double", &engine::Map::DblClick}}) {
        QObject::connect(&map, signal,
                         [&seen, name = std::string(name)](const engine::MapMouseEvent& e) {
                             seen.emplace_back(name, e);
                         });
    }
    // Pixel (10, 20) maps to x -50 + 10 = -40 and y 100 - 20 = 80. The move to (12, 20) gives x
    // -38.
    Press(&map, {10, 20}, Qt::LeftButton, Qt::ShiftModifier);
    Move(&map, {12, 20});
    Release(&map, {12, 20});
    Mouse(&map, QEvent::MouseButtonDblClick, {12, 20}, Qt::LeftButton, Qt::LeftButton);
    // The fifth event checks that a right button and combined modifiers pass through.
    Press(&map, {5, 5}, Qt::RightButton, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_EQ(seen.size(), 5u);
    // The view shows x -50 .. 150 and y 0 .. 100 at one unit a pixel.
    EXPECT_EQ(seen[0].first, "down");
    EXPECT_EQ(seen[0].second.button, Qt::LeftButton);
    EXPECT_EQ(seen[0].second.modifiers, Qt::ShiftModifier);
    EXPECT_EQ(seen[0].second.pixel, QPointF(10, 20));
    EXPECT_DOUBLE_EQ(seen[0].second.map.X, -40);
    EXPECT_DOUBLE_EQ(seen[0].second.map.Y, 80);
    EXPECT_EQ(seen[1].first, "move");
    EXPECT_EQ(seen[1].second.button, Qt::NoButton);
    EXPECT_EQ(seen[1].second.buttons, Qt::LeftButton);  // held while moving
    EXPECT_DOUBLE_EQ(seen[1].second.map.X, -38);
    EXPECT_EQ(seen[2].first, "up");
    EXPECT_EQ(seen[3].first, "double");
    EXPECT_EQ(seen[3].second.button, Qt::LeftButton);
    EXPECT_EQ(seen[4].second.button, Qt::RightButton);
    EXPECT_EQ(seen[4].second.modifiers, Qt::ControlModifier | Qt::AltModifier);
    // Pixels and map points convert both ways as the events do.
    EXPECT_EQ(map.MapToPixel(seen[0].second.map), QPointF(10, 20));
}

// TrackRectangle is called from the MouseDown handler and runs a modal loop until release. The
// Later steps run inside that loop.
TEST_F(MapTest, TrackRectangleAndCircleFromAMouseDown) {
    std::optional<engine::Rectangle> rectangle;
    auto connection =
        QObject::connect(&map, &engine::Map::MouseDown,
                         [&](const engine::MapMouseEvent&) { rectangle = map.TrackRectangle(); });
    // Press (100, 10) is map (50, 90) and release (120, 30) is map (70, 70). Those give the
    // expected left 50, right 70, top 90 and bottom 70.
    Later([&] {
        Move(&map, {120, 30});
        EXPECT_TRUE(map.Tracking());
        // The rubber band shows on the widget while the drag goes on: its left edge runs
        // over the blue square.
        const QImage shown = map.grab().toImage();
        // Column 100 is map x 50. Rows 12..28 are map y 72..88, inside "high", so pixels that are
        // not blue there are the band's edge.
        int band = 0;
        for (int y = 12; y < 28; ++y) {
            band += engine::FromQColor(shown.pixelColor(100, y)) != Blue;
        }
        EXPECT_GT(band, 10);
        Release(&map, {120, 30});
    });
    Press(&map, {100, 10});
    ASSERT_TRUE(rectangle.has_value());
    EXPECT_DOUBLE_EQ(rectangle->Left, 50);
    EXPECT_DOUBLE_EQ(rectangle->Right, 70);
    EXPECT_DOUBLE_EQ(rectangle->Top, 90);
    EXPECT_DOUBLE_EQ(rectangle->Bottom, 70);
    EXPECT_FALSE(map.Tracking());

    // Esc abandons and gives nothing.
    Later([&] {
        Move(&map, {150, 50});
        QTest::keyClick(&map, Qt::Key_Escape);
    });
    Press(&map, {100, 10});
    EXPECT_FALSE(rectangle.has_value());
    Release(&map, {150, 50});
    QObject::disconnect(connection);

    // Press (100, 50) is map (50, 50), the centre, and release (130, 50) is map (80, 50). That
    // makes a radius of 30 and a width of 60.
    std::optional<engine::Ellipse> circle;
    connection = QObject::connect(&map, &engine::Map::MouseDown, [&](const engine::MapMouseEvent&) {
        circle = map.TrackCircle();
    });
    Later([&] {
        Move(&map, {130, 50});
        Release(&map, {130, 50});
    });
    Press(&map, {100, 50});
    ASSERT_TRUE(circle.has_value());
    EXPECT_DOUBLE_EQ(circle->Center().X, 50);
    EXPECT_DOUBLE_EQ(circle->Center().Y, 50);
    EXPECT_DOUBLE_EQ(circle->Width(), 60);
    QObject::disconnect(connection);
}

// Vertices map (10, 90), (90, 90) and (90, 10) form a right triangle with 80-unit legs, so its
// area is 3200. The double click ends the polygon.
TEST_F(MapTest, TrackPolygonAndLineByClicks) {
    std::optional<engine::Polygon> polygon;
    auto connection =
        QObject::connect(&map, &engine::Map::MouseDown,
                         [&](const engine::MapMouseEvent&) { polygon = map.TrackPolygon(); });
    // This release ends the press that started the tracking. The vertices after it come from click
    // pairs.
    Later([&] {
        Release(&map, {60, 10});
        Move(&map, {140, 10}, Qt::NoButton);
        Press(&map, {140, 10});
        Release(&map, {140, 10});
        Press(&map, {140, 90});
        Release(&map, {140, 90});
        Mouse(&map, QEvent::MouseButtonDblClick, {140, 90}, Qt::LeftButton, Qt::LeftButton);
        Release(&map, {140, 90});
    });
    Press(&map, {60, 10});
    QObject::disconnect(connection);
    ASSERT_TRUE(polygon.has_value());
    ASSERT_EQ(polygon->Parts.size(), 1u);
    EXPECT_EQ(polygon->Parts[0].size(), 4u);  // three corners, closed
    EXPECT_DOUBLE_EQ(polygon->Area(), 80.0 * 80.0 / 2.0);

    // A line ended with Enter; a right click abandons another.
    std::optional<engine::Line> line;
    connection = QObject::connect(&map, &engine::Map::MouseDown,
                                  [&](const engine::MapMouseEvent&) { line = map.TrackLine(); });
    // Map points (0, 50), (30, 50) and (30, 10) make segments of 30 and 40, a length of 70. Return
    // ends the line.
    Later([&] {
        Release(&map, {50, 50});
        Press(&map, {80, 50});
        Release(&map, {80, 50});
        Press(&map, {80, 90});
        Release(&map, {80, 90});
        QTest::keyClick(&map, Qt::Key_Return);
    });
    Press(&map, {50, 50});
    ASSERT_TRUE(line.has_value());
    EXPECT_DOUBLE_EQ(line->Length(), 70.0);
    // The right click below ends the tracking with no value, which replaces the line from above.
    Later([&] {
        Release(&map, {50, 50});
        Press(&map, {80, 50});
        Release(&map, {80, 50});
        Press(&map, {90, 50}, Qt::RightButton);
        Release(&map, {90, 50}, Qt::RightButton);
    });
    Press(&map, {50, 50});
    EXPECT_FALSE(line.has_value());
    QObject::disconnect(connection);
}

// Dragging from (100, 50) to (120, 40) is 20 pixels right and 10 up. The view moves the other way:
// left -50 - 20 = -70 and bottom 0 - 10 = -10.
TEST_F(MapTest, PanMovesTheExtentWithTheHand) {
    map.SetMousePointer(53);
    EXPECT_EQ(map.cursor().shape(), Qt::OpenHandCursor);
    auto connection = QObject::connect(&map, &engine::Map::MouseDown,
                                       [&](const engine::MapMouseEvent&) { map.Pan(); });
    Later([&] {
        Move(&map, {110, 45});
        EXPECT_EQ(map.cursor().shape(), Qt::ClosedHandCursor);
        // While the drag goes on the hand closes. After release it is expected open again.
        Move(&map, {120, 40});
        Release(&map, {120, 40});
    });
    Press(&map, {100, 50});
    QObject::disconnect(connection);
    // Dragged 20 pixels right and 10 up: the view moved 20 units left and 10 down.
    const engine::Rectangle e = map.Extent();
    EXPECT_DOUBLE_EQ(e.Left, -70);
    EXPECT_DOUBLE_EQ(e.Bottom, -10);
    EXPECT_EQ(map.cursor().shape(), Qt::OpenHandCursor);
    // Pixel() uses the moved view, so the same map point still finds "low".
    EXPECT_EQ(Colour(20, 20), Red);
}

TEST_F(MapTest, FilesDraggedAndDropped) {
    QStringList over;
    QStringList dropped;
    // The handler decides acceptance through the pointer. A non-empty list of local file paths is
    // expected to accept the enter event.
    QObject::connect(&map, &engine::Map::DragOver, [&](const QStringList& files, bool* accept) {
        over = files;
        *accept = !files.isEmpty();
    });
    QObject::connect(&map, &engine::Map::DragDrop,
                     [&](const QStringList& files) { dropped = files; });
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/tmp/a.shp"), QUrl::fromLocalFile("/tmp/b.pjk")});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&map, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(over, (QStringList{"/tmp/a.shp", "/tmp/b.pjk"}));
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&map, &drop);
    EXPECT_EQ(dropped, over);
}

// As this test uses them, format 1 writes a raster file named by its path, 0 an SVG file, 3 a
// picture to the clipboard and 2 SVG to the clipboard.
TEST_F(MapTest, ExportsReadBack) {
    const QString bmp = dir.filePath("view.bmp");
    ASSERT_TRUE(map.ExportMap(1, bmp, 1.0));
    QImage image(bmp);
    ASSERT_EQ(image.size(), QSize(200, 100));
    EXPECT_EQ(At(image, Pixel(50, 50).x(), Pixel(50, 50).y()), Blue);
    EXPECT_EQ(At(image, Pixel(20, 20).x(), Pixel(20, 20).y()), Red);

    const QString png = dir.filePath("view.png");
    ASSERT_TRUE(map.ExportMap(1, png, 2.0));
    QImage large(png);
    ASSERT_EQ(large.size(), QSize(400, 200));
    // At scale 2 every control pixel becomes 2 x 2, so coordinates double.
    EXPECT_EQ(At(large, 2 * Pixel(20, 20).x(), 2 * Pixel(20, 20).y()), Red);

    const QString svg = dir.filePath("view.svg");
    ASSERT_TRUE(map.ExportMap(0, svg, 1.0));
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    ASSERT_TRUE(document.setContent(&file));
    EXPECT_EQ(document.documentElement().tagName(), "svg");
    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    // The SVG is drawn on white at the control's size, so Pixel() positions still hold for it.
    QImage drawn(200, 100, QImage::Format_ARGB32);
    drawn.fill(Qt::white);
    QPainter painter(&drawn);
    renderer.render(&painter);
    painter.end();
    EXPECT_EQ(At(drawn, Pixel(20, 20).x(), Pixel(20, 20).y()), Red);

    // A folder that does not exist: failure, nothing written.
    EXPECT_FALSE(map.ExportMap(1, dir.filePath("none/view.bmp"), 1.0));
    // An unknown format number also fails.
    EXPECT_FALSE(map.ExportMap(7, bmp, 1.0));

    ASSERT_TRUE(map.ExportMap(3, QString(), 1.0));
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(200, 100));
    ASSERT_TRUE(map.ExportMap(2, QString(), 1.0));
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->data("image/svg+xml").contains("<svg"));
}

// OutputMap draws the view on any painter. The after-hook's DrawShape goes to that device, at the
// target's scale.
TEST_F(MapTest, OutputMapRunsTheHooksOnTheDevice) {
    int afterTop = 0;
    QObject::connect(&map, &engine::Map::AfterLayerDraw, [&](int i) {
        if (i == 0) {
            ++afterTop;
            engine::Symbol dot;
            dot.Color = Green;
            dot.Size = 5;
            dot.Outline = false;
            map.DrawShape(engine::Point{20, 80}, dot);
        }
    });
    QImage page(500, 300, QImage::Format_ARGB32);
    page.fill(Qt::black);
    QPainter painter(&page);
    // The 400 x 200 target is twice 200 x 100, so map (20, 20), which is control pixel (70, 80),
    // lands at (140, 160) from the target corner.
    map.OutputMap(painter, QRectF(100, 50, 400, 200));  // twice the control's size
    painter.end();
    EXPECT_EQ(afterTop, 1);
    // Black is left outside the target. At is expected to give 0 there.
    EXPECT_EQ(At(page, 50, 20), 0u);  // outside the target
    // Inside: map (20, 20) is device (2 * 70, 2 * 80) from the target's corner.
    EXPECT_EQ(At(page, 100 + 140, 50 + 160), Red);
    EXPECT_EQ(At(page, 100 + 140, 50 + 40), Green);
    // Device (300, 150) is control pixel (150, 75), map (100, 25), which is outside both squares.
    EXPECT_EQ(At(page, 100 + 300, 50 + 150), White);

    // Another area: the right half of the squares on a 100 x 100 target.
    QImage half(100, 100, QImage::Format_ARGB32);
    QPainter other(&half);
    engine::Rectangle seen;
    // This handler is added beside the first. It records the transform's extent mid-draw, which
    // should be the area asked for rather than the control's view.
    QObject::connect(&map, &engine::Map::AfterLayerDraw,
                     [&](int) { seen = map.DrawingTransform().Extent(); });
    map.OutputMap(other, QRectF(0, 0, 100, 100), engine::Rectangle(50, 0, 100, 50));
    other.end();
    EXPECT_EQ(seen, engine::Rectangle(50, 0, 100, 50));
    // 50 units over 100 pixels is 0.5 unit a pixel, from the top-left corner (50, 50): pixel (10,
    // 10) is (55, 45).
    EXPECT_EQ(At(half, 10, 10), Blue);   // (55, 45): both squares, "high" on top
    EXPECT_EQ(At(half, 10, 90), Red);    // (55, 5): "low" only
    EXPECT_EQ(At(half, 90, 90), White);  // (95, 5): neither
}

}  // namespace

namespace {

// Once shown, a repaint after a view change starts drawing in the background, and Drawing() stays
// true until it ends.
TEST_F(MapTest, BackgroundDrawingShowsTheOldPictureThenRunsTheHooks) {
    map.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&map));
    map.Picture();
    int afterTop = 0;
    QObject::connect(&map, &engine::Map::AfterLayerDraw, [&](int i) { afterTop += i == 0; });

    // A view that is dropped before it is finished never reaches the draw signals.
    map.SetExtent(engine::Rectangle(0, 0, 50, 50));
    map.repaint();
    EXPECT_TRUE(map.Drawing());
    // The second view replaces the first before it is done. Only the last one reaches the
    // after-hook, once.
    map.SetExtent(engine::Rectangle(40, 40, 60, 60));
    map.repaint();
    EXPECT_TRUE(map.Drawing());
    EXPECT_EQ(afterTop, 0);
    // The layers may go away while the worker draws its copies of them.
    ASSERT_TRUE(map.Layers().Remove(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !map.Drawing(); }, 5000));
    EXPECT_EQ(afterTop, 1);
    // Asking for the finished picture runs no new draw, so the count stays 1.
    const QImage picture = map.Picture();
    EXPECT_EQ(afterTop, 1);
    // 40..60 shown on 200 x 100: the blue square fills the middle, "low" is gone.
    EXPECT_EQ(At(picture, 100, 50), Blue);
    EXPECT_EQ(At(picture, 20, 50), White);
}

// The height set in the before-hook of position 0, the points layer added last, should be used for
// the labels in that same pass.
TEST_F(MapTest, LabelHeightSetBeforeTheLayerIsUsedInTheSameDrawing) {
    auto points =
        testlayers::MakeLayer(dir.path().toStdString(), "labels", {{"POINT(20 80)", "HHH", 1}});
    ASSERT_TRUE(points->Valid());
    auto placer = std::make_shared<engine::LabelPlacer>();
    placer->Field = "NAME";
    placer->PlaceOn = true;
    placer->PlaceAbove = false;
    placer->DefaultSymbol.Color = Green;
    placer->DefaultSymbol.Height = 5;
    // The placer is its own background renderer, and drawing is still expected to finish.
    placer->BackgroundRenderer = placer;  // a careless set-up must not recurse without end
    points->Symbol.Outline = false;
    points->Renderer = placer;
    ASSERT_TRUE(map.Layers().Add(std::move(points)));
    double height = 30;
    QObject::connect(&map, &engine::Map::BeforeLayerDraw, [&](int i) {
        if (i == 0) {
            placer->DefaultSymbol.Height = height;  // what automatic label scaling does
        }
    });
    // Counts the rows with green ink in the left 100 columns, where the label at pixel (70, 20)
    // lies, as a measure of the text height.
    auto labelRows = [&] {
        const QImage picture = map.Picture();
        int rows = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < 100; ++x) {
                const QColor c = picture.pixelColor(x, y);
                if (c.green() > 150 && c.red() < 100 && c.blue() < 100) {
                    ++rows;
                    break;
                }
            }
        }
        return rows;
    };
    map.Refresh();
    const int tall = labelRows();
    height = 12;
    // A view differing by half a unit counts as new, so the layer pictures are drawn again with
    // height 12.
    map.SetExtent(engine::Rectangle(0, 0, 100, 100.5));  // a new view, layer pictures redrawn
    const int small = labelRows();
    EXPECT_GT(tall, 15);
    EXPECT_LT(small, 12);
    EXPECT_GT(small, 4);
    // The placer holds a shared_ptr to itself. Resetting breaks that cycle so the placer can be
    // freed.
    placer->BackgroundRenderer.reset();
}

// Full extent x -200..300 around a 200-wide view. The horizontal bar's ends should put the view's
// right edge at 300 and its left edge at -200, at the same width.
TEST_F(MapTest, ScrollBarsMoveTheView) {
    map.SetFullExtent(engine::Rectangle(-200, 0, 300, 100));
    map.SetScrollBars(true);
    auto* bar = map.findChildren<QScrollBar*>().value(0);
    ASSERT_NE(bar, nullptr);
    QScrollBar* horizontal = nullptr;
    for (QScrollBar* b : map.findChildren<QScrollBar*>()) {
        if (b->orientation() == Qt::Horizontal) {
            horizontal = b;
        }
    }
    ASSERT_NE(horizontal, nullptr);
    const engine::Rectangle before = map.Extent();
    horizontal->setValue(horizontal->maximum());
    const engine::Rectangle after = map.Extent();
    EXPECT_NEAR(after.Right, 300, 1e-6);
    EXPECT_NEAR(after.Width(), before.Width(), 1e-6);
    horizontal->setValue(0);
    EXPECT_NEAR(map.Extent().Left, -200, 1e-6);
    map.SetScrollBars(false);
    EXPECT_FALSE(horizontal->isVisible());
}

// The geotransform puts the origin at the top-left (0, 100), 50 units a pixel, with y going down.
// Pixels in row order are (255,0,0), (0,255,0), (0,0,255) and (255,255,255).
TEST_F(MapTest, ImageLayerDrawsUnderTheVectors) {
    // A 2 x 2 RGB GeoTIFF covering (0, 0)-(100, 100): red, green / blue, white.
    const std::string path = dir.filePath("image.tif").toStdString();
    GDALAllRegister();
    GDALDatasetH ds =
        GDALCreate(GDALGetDriverByName("GTiff"), path.c_str(), 2, 2, 3, GDT_Byte, nullptr);
    ASSERT_NE(ds, nullptr);
    double geo[6] = {0, 50, 0, 100, 0, -50};
    GDALSetGeoTransform(ds, geo);
    const unsigned char bands[3][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    for (int b = 0; b < 3; ++b) {
        ASSERT_EQ(GDALRasterIO(GDALGetRasterBand(ds, b + 1), GF_Write, 0, 0, 2, 2,
                               const_cast<unsigned char*>(bands[b]), 2, 2, GDT_Byte, 0, 0),
                  CE_None);
    }
    GDALClose(ds);
    auto image = std::make_unique<engine::ImageLayer>(path);
    ASSERT_TRUE(image->Valid());
    // The squares go, so the image is first and lies under the square added after it.
    map.Layers().Clear();
    ASSERT_TRUE(map.Layers().Add(std::move(image)));
    auto square = testlayers::MakeLayer(dir.path().toStdString(), "small",
                                        {{"POLYGON((70 70,80 70,80 80,70 80,70 70))", "S", 1}});
    square->Symbol = Fill(Blue);
    ASSERT_TRUE(map.Layers().Add(std::move(square)));
    map.Refresh();
    // Each check falls in one image pixel: top-left red, top-right green, bottom-left blue,
    // bottom-right white. The small square covers (75, 75).
    EXPECT_EQ(Colour(25, 75), Red);
    EXPECT_EQ(Colour(60, 90), Green);
    EXPECT_EQ(Colour(75, 75), Blue);  // the vector layer on top
    EXPECT_EQ(Colour(25, 25), Blue);
    EXPECT_EQ(Colour(75, 25), White);
    EXPECT_EQ(Colour(-25, 50), White);  // outside the image: the background
}

}  // namespace

namespace {

// MousePointer gives back the number as set, even 999, which shows the arrow.
TEST_F(MapTest, PointerNumbersShowTheirCursors) {
    const std::pair<int, Qt::CursorShape> cases[] = {
        {0, Qt::ArrowCursor},     {1, Qt::ArrowCursor},       {2, Qt::CrossCursor},
        {53, Qt::OpenHandCursor}, {54, Qt::ClosedHandCursor}, {57, Qt::PointingHandCursor},
        {51, Qt::BitmapCursor},   {52, Qt::BitmapCursor},     {55, Qt::BitmapCursor},
        {999, Qt::ArrowCursor},
    };
    for (auto [pointer, shape] : cases) {
        map.SetMousePointer(pointer);
        EXPECT_EQ(map.MousePointer(), pointer);
        EXPECT_EQ(map.cursor().shape(), shape) << pointer;
    }
}

// Called without a press, tracking waits for one. Press (20, 20) is map (-30, 80) and release (40,
// 30) is (-10, 70).
TEST_F(MapTest, TrackingCalledWithoutAPressWaitsForOne) {
    Later([&] {
        Move(&map, {20, 20}, Qt::NoButton);
        Press(&map, {20, 20});
        Move(&map, {40, 30});
        Release(&map, {40, 30});
    });
    const auto rectangle = map.TrackRectangle();
    ASSERT_TRUE(rectangle.has_value());
    EXPECT_DOUBLE_EQ(rectangle->Left, -30);
    EXPECT_DOUBLE_EQ(rectangle->Right, -10);
    EXPECT_DOUBLE_EQ(rectangle->Top, 80);
    EXPECT_DOUBLE_EQ(rectangle->Bottom, 70);

    // A second tracking asked for while one runs gets nothing; the first goes on.
    std::optional<engine::Rectangle> nested = engine::Rectangle(1, 1, 2, 2);
    Later([&] {
        nested = map.TrackRectangle();
        Press(&map, {10, 10});
        // Press and release finish the outer tracking begun below.
        Release(&map, {30, 10});
    });
    EXPECT_TRUE(map.TrackRectangle().has_value());
    EXPECT_FALSE(nested.has_value());
}

TEST_F(MapTest, EveryTrackingOfAMapClosedMeanwhileGivesNothing) {
    // The map is closed while the user draws on it; the caller learns it from an empty answer
    // and its own guard, and touches nothing.
    const std::function<bool(engine::Map&)> tracks[] = {
        [](engine::Map& m) { return m.TrackRectangle().has_value(); },
        [](engine::Map& m) { return m.TrackCircle().has_value(); },
        [](engine::Map& m) { return m.TrackLine().has_value(); },
        [](engine::Map& m) { return m.TrackPolygon().has_value(); },
        [](engine::Map& m) {
            // Pan returns nothing, so this entry returns false and checks only that the call comes
            // back.
            m.Pan();
            return false;
        },
    };
    for (const auto& track : tracks) {
        // Each map is on the heap so the step can delete it while the tracking's loop runs. The
        // QPointer then shows it is gone.
        auto* doomed = new engine::Map();
        doomed->resize(50, 50);
        QPointer<engine::Map> guard(doomed);
        Later([doomed] {
            Press(doomed, {10, 10});
            Move(doomed, {20, 20});
            delete doomed;
        });
        EXPECT_FALSE(track(*doomed));
        EXPECT_TRUE(guard.isNull());
    }
}

}  // namespace

namespace {

// A changed symbol alone doesn't show. With the same extent the stored layer pictures are reused
// until RefreshLayer redraws layer 1.
TEST_F(MapTest, RefreshLayerRedrawsThatLayer) {
    EXPECT_EQ(Colour(20, 20), Red);
    static_cast<engine::MapLayer*>(map.Layers().Item(1))->Symbol = Fill(Green);
    map.SetExtent(map.Extent());  // the same view: the kept layer pictures still serve
    EXPECT_EQ(Colour(20, 20), Red);
    map.RefreshLayer(1);
    EXPECT_EQ(Colour(20, 20), Green);
    EXPECT_EQ(Colour(50, 50), Blue);
    // An index with no layer gives a full redraw, and the green of "low" stays.
    map.RefreshLayer(99);  // no such layer: a plain redraw
    EXPECT_EQ(Colour(20, 20), Green);
}

// A painter and transform are there only during a draw. Filling before layer 0 paints over
// everything below it.
TEST_F(MapTest, PaintingBeforeALayerLiesUnderIt) {
    // What an image drawn by the owner under layer 0 does: over "low", under "high".
    QObject::connect(&map, &engine::Map::BeforeLayerDraw, [&](int i) {
        if (i == 0) {
            QPainter* painter = map.DrawingPainter();
            ASSERT_NE(painter, nullptr);
            const engine::MapTransform& t = map.DrawingTransform();
            // Device points of the corners (0, 100) and (100, 0) bound the 0..100 square: top-left
            // then bottom-right.
            painter->fillRect(QRectF(t.ToDevice(0, 100), t.ToDevice(100, 0)), Qt::green);
        }
    });
    map.Refresh();
    EXPECT_EQ(map.DrawingPainter(), nullptr);
    EXPECT_EQ(Colour(20, 20), Green);  // "low" is covered
    EXPECT_EQ(Colour(50, 50), Blue);   // "high" lies on top
    EXPECT_EQ(Colour(20, 80), Green);
}

// With no layers the full extent is an empty rectangle. One point is expected to give an extent
// with width above zero that holds it.
TEST(MapFullExtent, SinglePointAndEmptyLayers) {
    QTemporaryDir dir;
    engine::Map map;
    map.resize(100, 100);
    EXPECT_EQ(map.FullExtent(), engine::Rectangle());
    auto point = testlayers::MakeLayer(dir.path().toStdString(), "one", {{"POINT(10 20)", "P", 1}});
    ASSERT_TRUE(map.Layers().Add(std::move(point)));
    const engine::Rectangle full = map.FullExtent();
    EXPECT_TRUE(full.Contains({10, 20}));
    EXPECT_GT(full.Width(), 0.0);
    // The map shows it without being told an extent.
    engine::Symbol dot;
    dot.Color = Red;
    dot.Size = 7;
    dot.Outline = false;
    static_cast<engine::MapLayer*>(map.Layers().Item(0))->Symbol = dot;
    // No extent was set, yet the point is expected at the centre of the 100 x 100 picture.
    map.Refresh();
    EXPECT_EQ(At(map.Picture(), 50, 50), Red);
}

}  // namespace
