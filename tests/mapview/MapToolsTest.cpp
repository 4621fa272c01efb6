// The map tools alone: press, move and release sequences on a real map control, with the extents,
// measured texts and shapes they give.
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ToolFixture.h"
#include "foundation/Texts.h"
#include "mapview/MapTools.h"
#include "mapview/tools/MapTool.h"

namespace korvalen::tooltest {
namespace {

// The whole view before any gesture: 200 x 100 units about (50, 50).
const engine::Rectangle kStart(-50, 0, 150, 100);

// Compares the four sides each within 1e-6 map units rather than exactly, since zoom and pan
// results come from floating-point arithmetic; the name tags each failure with its case.
void ExpectExtent(const engine::Rectangle& actual, const engine::Rectangle& expected,
                  const std::string& name) {
    EXPECT_NEAR(actual.Left, expected.Left, 1e-6) << name;
    EXPECT_NEAR(actual.Bottom, expected.Bottom, 1e-6) << name;
    EXPECT_NEAR(actual.Right, expected.Right, 1e-6) << name;
    EXPECT_NEAR(actual.Top, expected.Top, 1e-6) << name;
}

// Each case starts from the fitted view kStart, runs one tool's gesture and checks the extent it
// leaves, and that the tool is idle again afterwards.
TEST_F(ToolTest, NavigationToolsChangeTheExtent) {
    struct Case {
        const char* name;
        int tool;
        std::vector<Step> steps;
        engine::Rectangle extent;
    };
    // Pixel (px, py) is map point (px - 50, 100 - py). The arrow click at (150, 50) is map (100,
    // 50), so the 200 x 100 view is centred there. A zoom-in click halves both sides about the
    // clicked point: (60, 20) is map (10, 80), giving 100 x 50 about it, (-40, 55)-(60, 105). The
    // short drag from (100, 50) zooms about its press point, map (50, 50). Zoom-out doubles both
    // sides to 400 x 200.
    const Case cases[] = {
        {"centre on a click", ToolArrow, Click(150, 50), {0, 0, 200, 100}},
        {"zoom in twice about a click", ToolZoomIn, Click(100, 50), {0, 25, 100, 75}},
        {"zoom in about an off-centre click", ToolZoomIn, Click(60, 20), {-40, 55, 60, 105}},
        // The rectangle (10, 40)-(50, 80) widened to the control's proportions.
        {"zoom in to a dragged rectangle",
         ToolZoomIn,
         {P(60, 20), M(80, 40), R(100, 60)},
         {-10, 40, 70, 80}},
        {"a drag under 10 units is a click",
         ToolZoomIn,
         {P(100, 50), M(105, 52), R(105, 52)},
         {0, 25, 100, 75}},
        {"Esc abandons the zoom rectangle",
         ToolZoomIn,
         {P(60, 20), M(100, 60), K(Qt::Key_Escape), R(100, 60)},
         kStart},
        {"the right button abandons it",
         ToolZoomIn,
         {P(60, 20), M(100, 60), Right(100, 60), R(100, 60)},
         kStart},
        {"zoom out about a click", ToolZoomOut, Click(100, 50), {-150, -50, 250, 150}},
        // Dragged 20 pixels right and 10 up: the view moves 20 units left and 10 down.
        {"pan", ToolPan, {P(100, 50), M(110, 45), M(120, 40), R(120, 40)}, {-70, -10, 130, 90}},
        {"a pan without a move keeps the view", ToolPan, Click(100, 50), kStart},
        {"Esc abandons a pan",
         ToolPan,
         {P(100, 50), M(120, 40), K(Qt::Key_Escape), R(120, 40)},
         kStart},
        {"measuring leaves the view", ToolRule, {P(50, 50), R(50, 50), D(80, 50)}, kStart},
    };
    for (const Case& c : cases) {
        // The square 0..100 on the 2:1 control fits to kStart again, so every case starts from the
        // same view; UpdateScale follows so that the zoom tools have a known scale to act on.
        map.SetExtent(engine::Rectangle(0, 0, 100, 100));
        controller->UpdateScale();
        controller->SetTool(c.tool);
        Gesture(c.steps);
        ExpectExtent(map.Extent(), c.extent, c.name);
        // Busy must be false after every case, the abandoned ones included, so that no half-done
        // gesture carries into the next case.
        EXPECT_FALSE(controller->Tool().Busy()) << c.name;
    }
}

TEST_F(ToolTest, ZoomToolsFollowTheScale) {
    const double scale = controller->CurrentScale();
    ASSERT_GT(scale, 1.0);
    controller->SetTool(ToolZoomIn);
    Gesture(Click(100, 50));
    // A zoom-in click halves the width shown, so the scale denominator halves too; the tolerance
    // of 1 allows for rounding of the denominator.
    EXPECT_NEAR(controller->CurrentScale(), scale / 2, 1.0);
    // Without a known scale (no layer shown) the zoom-in tool does nothing.
    map.Layers().Clear();
    // Once the layers are cleared, UpdateScale leaves no scale known; the drag below spans well
    // over 10 units, so it would otherwise zoom to its rectangle.
    controller->UpdateScale();
    const engine::Rectangle before = map.Extent();
    Gesture({P(60, 20), M(100, 60), R(100, 60)});
    EXPECT_EQ(map.Extent(), before);
    EXPECT_FALSE(controller->Tool().Busy());
}

TEST_F(ToolTest, PanToolShowsTheClosedHandWhileDragging) {
    controller->SetTool(ToolPan);
    // The pan tool sets one pointer code when chosen and another while the button is held; the
    // first comes back on release.
    EXPECT_EQ(map.MousePointer(), 53);
    Gesture({P(100, 50), M(120, 40)});
    EXPECT_EQ(map.MousePointer(), 54);
    // The picture follows the hand before the view moves.
    const QImage shown = map.grab().toImage();
    // Dragged 20 pixels right, column 5 shows map x -65 instead of -45, both grey background, so
    // it matches the stored picture; column 65 shows map x -5, grey, where the picture has map x
    // 15 inside the red square.
    EXPECT_EQ(testlayers::At(shown, 5, 50), testlayers::At(map.Picture(), 5, 50));
    EXPECT_NE(testlayers::At(shown, 65, 50), testlayers::At(map.Picture(), 65, 50));
    Gesture({R(120, 40)});
    EXPECT_EQ(map.MousePointer(), 53);
}

// Each case checks the status message and its key after a measuring gesture, and that the tool is
// idle afterwards.
TEST_F(ToolTest, MeasureToolsShowLengthAndArea) {
    struct Case {
        const char* name;
        int tool;
        std::vector<Step> steps;
        QString text;  // "" when the message stays as it was
        QString key;
    };
    // Enter case: clicks at map (50, 50), (80, 50) and (80, 90) make legs of 30 and 40, 70 in all.
    // Double click case: (50, 50) to (53, 54) is a 3-4-5 leg of 5. Triangle corners are map (10,
    // 90), (90, 90), (90, 10). A line needs two distinct vertices and an area three; after Esc or
    // the right button the Enter reports nothing.
    const Case cases[] = {
        {"length ended with Enter",
         ToolRule,
         {P(100, 50), R(100, 50), P(130, 50), R(130, 50), P(130, 10), R(130, 10),
          K(Qt::Key_Return)},
         GetText(1302, QStringLiteral("70"), QStringLiteral("70")),
         QStringLiteral("rule")},
        {"length ended with a double click",
         ToolRule,
         {P(100, 50), R(100, 50), P(103, 46), R(103, 46), D(103, 46)},
         GetText(1302, QStringLiteral("5"), QStringLiteral("5")),
         QStringLiteral("rule")},
        // 80 x 80 / 2 square metres = 0.32 ha.
        {"area of a triangle",
         ToolArea,
         {P(60, 10), R(60, 10), P(140, 10), R(140, 10), P(140, 90), R(140, 90), K(Qt::Key_Enter)},
         GetText(2053, MapController::HectaresText(3200, QLocale())),
         QStringLiteral("area")},
        {"a line of one point gives nothing",
         ToolRule,
         {P(60, 10), R(60, 10), K(Qt::Key_Return)},
         QString(),
         QString()},
        {"two clicks on one place are one vertex",
         ToolRule,
         {P(60, 10), R(60, 10), P(60, 10), R(60, 10), K(Qt::Key_Return)},
         QString(),
         QString()},
        {"an area of two corners gives nothing",
         ToolArea,
         {P(60, 10), R(60, 10), P(140, 10), R(140, 10), D(140, 10)},
         QString(),
         QString()},
        {"Esc abandons",
         ToolArea,
         {P(60, 10), R(60, 10), P(140, 10), R(140, 10), P(140, 90), K(Qt::Key_Escape),
          K(Qt::Key_Return)},
         QString(),
         QString()},
        {"the right button abandons",
         ToolRule,
         {P(60, 10), R(60, 10), P(90, 10), Right(90, 10), K(Qt::Key_Return)},
         QString(),
         QString()},
    };
    for (const Case& c : cases) {
        // Both strings are cleared so that a case which sends no message compares as empty rather
        // than as the previous case's text.
        status.clear();
        statusKey.clear();
        controller->SetTool(c.tool);
        Gesture(c.steps);
        EXPECT_EQ(status, c.text) << c.name;
        EXPECT_EQ(statusKey, c.key) << c.name;
        EXPECT_FALSE(controller->Tool().Busy()) << c.name;
    }
}

// Each case checks the one shape the tool hands on through shapeDrawn, with its tool code and the
// modifiers held during the gesture, or that it hands on none.
TEST_F(ToolTest, ShapeToolsHandOnTheirShape) {
    struct Case {
        const char* name;
        int tool;
        std::vector<Step> steps;
        Qt::KeyboardModifiers modifiers;
        engine::Shape shape;  // monostate: no shape
    };
    engine::Polygon triangle;
    // The polygon clicks at (60, 10), (140, 10) and (140, 90) are map (10, 90), (90, 90) and (90,
    // 10); the ring ends on its first vertex again to close it.
    triangle.Parts.push_back({{10, 90}, {90, 90}, {90, 10}, {10, 90}});
    engine::Line line;
    // The line's clicks map to (0, 50), (30, 50) and (30, 10), and a line is not closed.
    line.Parts.push_back({{0, 50}, {30, 50}, {30, 10}});
    // Point (60, 20) is map (10, 80). The circle is centred on the press, map (50, 50), with its
    // radius taken at the release, 30, not at the last move, 20. The rectangle likewise runs from
    // the press, map (50, 90), to the release, map (70, 70), not to the move.
    const Case cases[] = {
        {"point", ToolSelPunt, Click(60, 20), Qt::ShiftModifier, engine::Point{10, 80}},
        {"hyperlink point", ToolHotlink, Click(60, 20), Qt::NoModifier, engine::Point{10, 80}},
        {"circle",
         ToolSelCirc,
         {P(100, 50), M(120, 50), R(130, 50)},
         Qt::NoModifier,
         engine::Ellipse::Circle({50, 50}, 30)},
        {"rectangle",
         ToolSelRect,
         {P(100, 10), M(110, 20), R(120, 30)},
         Qt::ShiftModifier | Qt::ControlModifier,
         engine::Rectangle(50, 70, 70, 90)},
        {"polygon",
         ToolSelPoly,
         {P(60, 10), R(60, 10), P(140, 10), R(140, 10), P(140, 90), R(140, 90), D(140, 90)},
         Qt::NoModifier,
         triangle},
        {"line",
         ToolSelLine,
         {P(50, 50), R(50, 50), P(80, 50), R(80, 50), P(80, 90), R(80, 90), D(80, 90)},
         Qt::NoModifier,
         line},
        {"abandoned circle",
         ToolSelCirc,
         {P(100, 50), M(120, 50), K(Qt::Key_Escape), R(130, 50)},
         Qt::NoModifier,
         engine::Shape()},
        {"abandoned polygon",
         ToolSelPoly,
         {P(60, 10), R(60, 10), Right(90, 90), D(140, 90)},
         Qt::NoModifier,
         engine::Shape()},
    };
    for (const Case& c : cases) {
        shapes.clear();
        controller->SetTool(c.tool);
        // The map's pointer is set as soon as the tool is chosen, before any gesture.
        EXPECT_EQ(map.MousePointer(), ToolPointer(c.tool)) << c.name;
        Gesture(c.steps, c.modifiers);
        // A default Shape holds monostate, which marks the cases that must hand on nothing.
        if (std::holds_alternative<std::monostate>(c.shape)) {
            EXPECT_TRUE(shapes.empty()) << c.name;
            continue;
        }
        // ASSERT ends the test here, so shapes[0] below is never read from an empty list.
        ASSERT_EQ(shapes.size(), 1u) << c.name;
        EXPECT_EQ(shapes[0].tool, c.tool) << c.name;
        EXPECT_EQ(shapes[0].modifiers, c.modifiers) << c.name;
        // Equal variant indexes mean the same kind of shape, so each std::get in the branches
        // below finds the alternative it asks for.
        EXPECT_EQ(shapes[0].shape.index(), c.shape.index()) << c.name;
        // Ellipses are compared by their bounds, polygons and lines by their parts, rectangles and
        // points whole.
        if (const auto* e = std::get_if<engine::Ellipse>(&shapes[0].shape)) {
            EXPECT_EQ(e->Bounds, std::get<engine::Ellipse>(c.shape).Bounds) << c.name;
        } else if (const auto* p = std::get_if<engine::Polygon>(&shapes[0].shape)) {
            EXPECT_EQ(p->Parts, std::get<engine::Polygon>(c.shape).Parts) << c.name;
        } else if (const auto* l = std::get_if<engine::Line>(&shapes[0].shape)) {
            EXPECT_EQ(l->Parts, std::get<engine::Line>(c.shape).Parts) << c.name;
        } else if (const auto* r = std::get_if<engine::Rectangle>(&shapes[0].shape)) {
            EXPECT_EQ(*r, std::get<engine::Rectangle>(c.shape)) << c.name;
        } else {
            EXPECT_EQ(std::get<engine::Point>(shapes[0].shape), std::get<engine::Point>(c.shape))
                << c.name;
        }
    }
    // Nothing is searched yet: drawing a shape changes neither the view nor the status.
    ExpectExtent(map.Extent(), kStart, "shapes");
}

// While the button is held the rectangle tool reports its width and height and the circle tool its
// radius, under the key "rule".
TEST_F(ToolTest, DragToolsShowTheirSizeWhileDragging) {
    controller->SetTool(ToolSelRect);
    // Press at map (50, 90), move to map (80.5, 69.5): a rectangle of 30.5 by 20.5, reported as 30
    // and 20.
    Gesture({P(100, 10), M(130.5, 30.5)});
    EXPECT_EQ(status, GetText(1301, QStringLiteral("30"), QStringLiteral("20")));
    EXPECT_EQ(statusKey, QStringLiteral("rule"));
    Gesture({R(130, 30)});
    // Clearing after the release shows whether the move that follows sends anything.
    status.clear();
    Gesture({M(140, 40)});  // nothing held: no size
    EXPECT_EQ(status, QString());

    controller->SetTool(ToolSelCirc);
    // Press at map (50, 50), move to map (80, 10): 30 across and 40 down, a radius of 50.
    Gesture({P(100, 50), M(130, 90)});
    EXPECT_EQ(status, GetText(1300, QStringLiteral("50")));
    Gesture({R(130, 90)});
}

// Where the widget shows something else than the map's picture along row `y`: the places where
// a rubber band crosses it.
int BandCrossings(engine::Map& map, int y) {
    // Compares the widget as drawn with the map's stored picture along one pixel row.
    return testlayers::RowCrossings(map.grab().toImage(), map.Picture(), y);
}

// For each tool a gesture is left under way, its band is counted where it crosses pixel row 30,
// and then the tool is changed.
TEST_F(ToolTest, RubberBandsAreDrawnOverThePictureAndGoAway) {
    struct Case {
        const char* name;
        int tool;
        std::vector<Step> steps;  // end with the pointer at (120, 50), the band crossing row 30
        int crossings;
    };
    // The zoom rectangle from pixel (20, 10) to (120, 50) crosses row 30 at its left and right
    // sides. The circle is centred on (20, 50) with radius 100: row 30 is 20 above the centre, so
    // x = 20 ± 98, and only 118 lies on the widget. The edges (20, 50)-(70, 10) and (70, 10)-(120,
    // 50) cross row 30 at x 45 and 95; the polygon's closing edge runs along row 50 and adds none.
    const Case cases[] = {
        {"zoom rectangle", ToolZoomIn, {P(20, 10), M(120, 50)}, 2},
        {"circle", ToolSelCirc, {P(20, 50), M(120, 50)}, 1},  // radius 100
        {"line", ToolSelLine, {P(20, 50), R(20, 50), P(70, 10), R(70, 10), M(120, 50)}, 2},
        {"polygon", ToolSelPoly, {P(20, 50), R(20, 50), P(70, 10), R(70, 10), M(120, 50)}, 2},
    };
    for (const Case& c : cases) {
        controller->SetTool(c.tool);
        Gesture(c.steps);
        // The band is drawn only while the gesture is still under way.
        EXPECT_TRUE(controller->Tool().Busy()) << c.name;
        EXPECT_EQ(BandCrossings(map, 30), c.crossings) << c.name;
        // Changing the tool drops the gesture and its band, and hands on no shape.
        shapes.clear();
        controller->SetTool(ToolArrow);
        EXPECT_EQ(BandCrossings(map, 30), 0) << c.name;
        EXPECT_TRUE(shapes.empty()) << c.name;
    }
}

// A controller is given a map that is destroyed while a polygon gesture is open; every later call
// must do nothing.
TEST_F(ToolTest, MapGoneDuringAGesture) {
    auto doomed = std::make_unique<engine::Map>();
    doomed->resize(100, 100);
    // The controller gets only a raw pointer; the unique_ptr keeps ownership, so reset below
    // destroys the map under it.
    MapController orphan(doomed.get(), nullptr);
    orphan.SetTool(ToolSelPoly);
    // A single press with the polygon tool opens the gesture, as Busy confirms.
    Mouse(doomed.get(), QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(orphan.Tool().Busy());
    doomed.reset();
    // Everything that reaches for the map finds it gone and does nothing.
    orphan.SetTool(ToolPan);
    orphan.ZoomBy(2.0);
    orphan.PanBy(0.25, 0.0);
    orphan.PopupZoomIn();
    // Mapa() returns nullptr once the map is gone rather than the old address.
    EXPECT_EQ(orphan.Mapa(), nullptr);
}

}  // namespace
}  // namespace korvalen::tooltest
