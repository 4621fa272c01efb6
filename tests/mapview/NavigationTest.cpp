// Navigation that works whatever the tool: the wheel zooms about the pointer, the arrow keys pan,
// "+" and "-" zoom, and each step is one entry of the view history.
#include <gtest/gtest.h>

#include "ToolFixture.h"
#include "mapview/MapTools.h"

namespace korvalen::tooltest {
namespace {

// For each of three tools, one wheel notch away zooms in by 1.2 and keeps the map point under the
// pointer in place; two notches back then zoom out twice by 1.2, leaving the width at 1.2 times
// where it started. Tolerances are scaled by the width so that they stay relative.
TEST_F(ToolTest, WheelZoomsAboutThePointer) {
    for (const int tool : {ToolArrow, ToolPan, ToolSelPoly}) {
        map.SetExtent(engine::Rectangle(0, 0, 100, 100));
        controller->UpdateScale();
        controller->SetTool(tool);
        const QPointF at(30, 80);
        // Pixel (30, 80) is map (-20, 20) in the fitted view, the point the wheel must keep under
        // the pointer.
        const engine::Point under = map.PixelToMap(at);
        const double width = map.Extent().Width();
        const double scale = controller->CurrentScale();
        Wheel(at, 1);  // away from the user: closer
        EXPECT_NEAR(map.Extent().Width(), width / 1.2, 1e-9 * width) << tool;
        EXPECT_NEAR(map.PixelToMap(at).X, under.X, 1e-9 * width) << tool;
        EXPECT_NEAR(map.PixelToMap(at).Y, under.Y, 1e-9 * width) << tool;
        // The scale follows the width, divided by 1.2, within 1 for rounding of the denominator.
        EXPECT_NEAR(controller->CurrentScale(), scale / 1.2, 1.0) << tool;
        Wheel(at, -2);
        EXPECT_NEAR(map.Extent().Width(), width * 1.2, 1e-9 * width) << tool;
        EXPECT_NEAR(map.PixelToMap(at).X, under.X, 1e-9 * width) << tool;
        EXPECT_NEAR(map.PixelToMap(at).Y, under.Y, 1e-9 * width) << tool;
    }
}

// Without a layer no scale is known, and the wheel leaves the extent as it was.
TEST_F(ToolTest, WheelWithoutALayerDoesNothing) {
    map.Layers().Clear();
    controller->UpdateScale();
    const engine::Rectangle before = map.Extent();
    Wheel(QPointF(30, 80), 1);
    EXPECT_EQ(map.Extent(), before);
}

// Each key must act the same whichever of three tools is chosen, every case starting again from
// the fitted view.
TEST_F(ToolTest, KeysPanAndZoom) {
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        engine::Rectangle extent;  // from (-50, 0, 150, 100)
    };
    // Arrow keys pan by a quarter of the view: 50 units across the 200-wide view, 25 up or down in
    // the 100-high one. Plus and equals zoom in by 1.2 about the centre (50, 50); minus widens 200
    // x 100 to 240 x 120. The keypad cases with Ctrl or Shift step by 2, out to 400 x 200 and in
    // to 100 x 50.
    const Case cases[] = {
        {"left", Qt::Key_Left, Qt::NoModifier, {-100, 0, 100, 100}},
        {"right", Qt::Key_Right, Qt::NoModifier, {0, 0, 200, 100}},
        {"up", Qt::Key_Up, Qt::NoModifier, {-50, 25, 150, 125}},
        {"down", Qt::Key_Down, Qt::NoModifier, {-50, -25, 150, 75}},
        {"plus",
         Qt::Key_Plus,
         Qt::NoModifier,
         {50 - 100 / 1.2, 50 - 50 / 1.2, 50 + 100 / 1.2, 50 + 50 / 1.2}},
        {"equals, the plus key unshifted",
         Qt::Key_Equal,
         Qt::NoModifier,
         {50 - 100 / 1.2, 50 - 50 / 1.2, 50 + 100 / 1.2, 50 + 50 / 1.2}},
        {"minus", Qt::Key_Minus, Qt::NoModifier, {-70, -10, 170, 110}},
        {"keypad minus with Ctrl",
         Qt::Key_Minus,
         Qt::KeypadModifier | Qt::ControlModifier,
         {-150, -50, 250, 150}},
        {"keypad plus with Shift",
         Qt::Key_Plus,
         Qt::KeypadModifier | Qt::ShiftModifier,
         {0, 25, 100, 75}},
    };
    for (const int tool : {ToolArrow, ToolZoomIn, ToolRule}) {
        controller->SetTool(tool);
        for (const Case& c : cases) {
            map.SetExtent(engine::Rectangle(0, 0, 100, 100));
            controller->UpdateScale();
            Key(c.key, c.modifiers);
            const engine::Rectangle e = map.Extent();
            EXPECT_NEAR(e.Left, c.extent.Left, 1e-9) << c.name << " " << tool;
            EXPECT_NEAR(e.Bottom, c.extent.Bottom, 1e-9) << c.name << " " << tool;
            EXPECT_NEAR(e.Right, c.extent.Right, 1e-9) << c.name << " " << tool;
            EXPECT_NEAR(e.Top, c.extent.Top, 1e-9) << c.name << " " << tool;
        }
    }
    // Other keys pass through.
    map.SetExtent(engine::Rectangle(0, 0, 100, 100));
    Key(Qt::Key_A);
    // An unhandled key leaves the square set just above as fitted to the control's 2:1 shape and
    // nothing more.
    EXPECT_EQ(map.Extent(), engine::Rectangle(-50, 0, 150, 100));
}

// The history records only once the map has been redrawn, so Drawn follows every action; each
// navigation step must add exactly one entry, equal to the extent it left.
TEST_F(ToolTest, EachNavigationStepIsOneHistoryEntry) {
    clsZooms& zooms = controller->Zooms();
    // A maximum of 20 leaves room for all six views, so none is dropped.
    zooms.SetMax(20);
    zooms.Clear();
    map.SetExtent(engine::Rectangle(0, 0, 100, 100));
    Drawn();
    ASSERT_EQ(zooms.Count(), 1);
    std::vector<engine::Rectangle> views{map.Extent()};
    const auto step = [&](auto&& act) {
        act();
        Drawn();
        views.push_back(map.Extent());
        ASSERT_EQ(zooms.Count(), static_cast<int>(views.size()));
        // Item is 1-based: Item(Count()) is the newest entry.
        EXPECT_EQ(zooms.Item(zooms.Count()), views.back());
    };
    step([&] { Wheel(QPointF(30, 80), 1); });
    step([&] { Key(Qt::Key_Left); });
    step([&] { Key(Qt::Key_Plus); });
    step([&] { Key(Qt::Key_Minus, Qt::KeypadModifier); });
    step([&] { Key(Qt::Key_Up); });
    EXPECT_EQ(zooms.Position(), zooms.Count());
    // Back through them one by one, each step of the history one navigation step.
    for (int i = static_cast<int>(views.size()) - 2; i >= 0; --i) {
        zooms.ZoomPrevious();
        Drawn();
        EXPECT_EQ(map.Extent(), views[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_EQ(zooms.Count(), static_cast<int>(views.size()));
}

}  // namespace
}  // namespace korvalen::tooltest
