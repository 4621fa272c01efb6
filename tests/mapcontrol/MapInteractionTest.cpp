// The map control under the user's hand: rubber bands of every tracking kind, abandoned pans,
// the last picture standing in while a new one is drawn, and hooks of hidden layers.
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "MapFixture.h"
#include "engine/LabelPlacer.h"
#include "engine/ValueMapRenderer.h"

namespace {

using namespace maptest;

// Where the widget shows something else than the map's picture along a row: the places where
// a rubber band crosses it, each counted once however wide the band is.
int BandCrossings(engine::Map& map, int y) {
    return testlayers::RowCrossings(map.grab().toImage(), map.Picture(), y);
}

TEST_F(MapTest, EveryTrackingDrawsItsRubberBand) {
    // Each kind starts at (20, 50) and is dragged, or clicked through (70, 10), to (120, 50);
    // its band crosses row 30 where its shape runs.
    struct Case {
        const char* name;
        std::function<bool()> track;  // true when a shape came back
        int crossings;                // on row 30
    };
    const Case cases[] = {
        {"circle", [&] { return map.TrackCircle().has_value(); }, 1},  // radius 100
        {"line", [&] { return map.TrackLine().has_value(); }, 2},
        {"polygon", [&] { return map.TrackPolygon().has_value(); }, 2},
    };
    for (const Case& c : cases) {
        int seen = -1;
        bool tracking = false;
        const bool drag = std::string(c.name) == "circle";
        Later([&] {
            Press(&map, {20, 50});
            if (!drag) {
                Release(&map, {20, 50});
                Press(&map, {70, 10});  // a second vertex above the row
                Release(&map, {70, 10});
            }
            Move(&map, {120, 50}, drag ? Qt::LeftButton : Qt::NoButton);
            tracking = map.Tracking();
            seen = BandCrossings(map, 30);
            QTest::keyClick(&map, Qt::Key_Escape);
        });
        EXPECT_FALSE(c.track()) << c.name;  // Esc abandoned it
        if (drag) {
            Release(&map, {120, 50});
        }
        EXPECT_TRUE(tracking) << c.name;
        EXPECT_EQ(seen, c.crossings) << c.name;
        EXPECT_FALSE(map.Tracking()) << c.name;
        // With the tracking over, no band is left on the widget.
        EXPECT_EQ(BandCrossings(map, 30), 0) << c.name;
    }
}

TEST_F(MapTest, AbandonedPanKeepsTheView) {
    const engine::Rectangle before = map.Extent();
    for (const bool escape : {true, false}) {
        Later([&] {
            Move(&map, {150, 70});
            if (escape) {
                QTest::keyClick(&map, Qt::Key_Escape);
            } else {
                Press(&map, {150, 70}, Qt::RightButton);
            }
        });
        auto connection =
            QObject::connect(&map, &engine::Map::MouseDown, [&](const engine::MapMouseEvent& e) {
                if (e.button == Qt::LeftButton) {
                    map.Pan();
                }
            });
        Press(&map, {100, 50});
        QObject::disconnect(connection);
        Release(&map, {150, 70});
        EXPECT_EQ(map.Extent(), before) << escape;
        EXPECT_FALSE(map.Tracking());
    }
}

TEST_F(MapTest, LastPictureStandsScaledWhileTheNewOneIsDrawn) {
    map.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&map));
    map.Picture();
    // Zoom in by 2 about (50, 50): the new view spans x 0..100 and y 25..75 on 200 x 100.
    map.SetExtent(engine::Rectangle(25, 25, 75, 75));
    const QImage shown = map.grab().toImage();
    ASSERT_TRUE(map.Drawing());
    // The old picture, scaled: (20, 30) of "low" is now at (40, 90), (90, 70) of "high" at
    // (180, 10), and the overlap (50, 50) at the centre, still with "high" on top.
    EXPECT_EQ(At(shown, 40, 90), Red);
    EXPECT_EQ(At(shown, 180, 10), Blue);
    EXPECT_EQ(At(shown, 100, 50), Blue);
    EXPECT_EQ(At(shown, 180, 90), White);  // (90, 30): neither square
    ASSERT_TRUE(QTest::qWaitFor([&] { return !map.Drawing(); }, 5000));
    EXPECT_EQ(Colour(20, 30), Red);
}

TEST_F(MapTest, HooksRunForHiddenLayersToo) {
    // The decorations drawn after layer 0 must not vanish when the top layer is switched off.
    std::vector<int> after;
    QObject::connect(&map, &engine::Map::AfterLayerDraw, [&](int i) { after.push_back(i); });
    map.Layers().Item(0)->Visible = false;
    map.Layers().Item(1)->Visible = false;
    map.Refresh();
    EXPECT_EQ(after, (std::vector<int>{1, 0}));
}

}  // namespace

namespace {

QScrollBar* Bar(engine::Map& map, Qt::Orientation orientation) {
    for (QScrollBar* bar : map.findChildren<QScrollBar*>()) {
        if (bar->orientation() == orientation) {
            return bar;
        }
    }
    return nullptr;
}

TEST_F(MapTest, VerticalScrollBarFollowsAndMovesTheView) {
    map.SetFullExtent(engine::Rectangle(0, -200, 100, 300));
    map.SetScrollBars(true);
    QScrollBar* vertical = Bar(map, Qt::Vertical);
    ASSERT_NE(vertical, nullptr);
    const double height = map.Extent().Height();
    vertical->setValue(vertical->maximum());  // down to the bottom of the full extent
    EXPECT_NEAR(map.Extent().Bottom, -200, 1e-6);
    vertical->setValue(0);
    EXPECT_NEAR(map.Extent().Top, 300, 1e-6);
    EXPECT_NEAR(map.Extent().Height(), height, 1e-6);
    // Moving the view moves the handle.
    map.CenterAt(50, -200 + height / 2);
    EXPECT_EQ(vertical->value(), vertical->maximum());
    map.CenterAt(50, 50);
    EXPECT_GT(vertical->value(), 0);
    EXPECT_LT(vertical->value(), vertical->maximum());
}

}  // namespace

namespace {

TEST_F(MapTest, RefreshDrawsAgainWhateverChangedTheLook) {
    // Each step changes how "low" (position 1) draws; after Refresh, (20, 20) shows the change.
    auto* low = static_cast<engine::MapLayer*>(map.Layers().Item(1));
    auto classes = std::make_shared<engine::ValueMapRenderer>();
    classes->Field = "NAME";
    classes->SetSymbolType(2);
    classes->SetValueCount(1);
    classes->SetValue(0, "L");
    classes->Symbol(0) = Fill(Green);
    classes->UseDefault = false;
    auto placer = std::make_shared<engine::LabelPlacer>();
    placer->Field = "NAME";
    placer->BackgroundRenderer = classes;
    const std::string lowFile = low->File();
    struct Step {
        const char* name;
        std::function<void()> change;
        std::uint32_t colour;
    };
    const Step steps[] = {
        {"nothing", [] {}, Red},
        {"symbol colour", [&] { low->Symbol.Color = Blue; }, Blue},
        {"renderer set", [&] { low->Renderer = classes; }, Green},
        {"class symbol changed in place", [&] { classes->Symbol(0).Color = Red; }, Red},
        {"class value changed in place", [&] { classes->SetValue(0, "other"); }, White},
        {"default symbol used",
         [&] {
             classes->DefaultSymbol = Fill(Blue);
             classes->UseDefault = true;
         },
         Blue},
        {"renderer under labels", [&] { low->Renderer = placer; }, Blue},
        {"background of the labels", [&] { classes->DefaultSymbol.Color = Green; }, Green},
        {"background renderer whatever the flag", [&] { placer->DrawBackground = false; }, Green},
        {"labels without background", [&] { placer->BackgroundRenderer.reset(); }, White},
        {"renderer removed", [&] { low->Renderer.reset(); }, Blue},
        {"hidden", [&] { low->Visible = false; }, White},
        {"shown again", [&] { low->Visible = true; }, Blue},
        {"data rewritten and reopened",
         [&] {
             // The same file, now holding a square elsewhere.
             testlayers::WriteShapefile(dir.path().toStdString(), "low",
                                        {{"POLYGON((0 70,30 70,30 100,0 100,0 70))", "L", 1}});
             const engine::Symbol look = low->Symbol;
             low->SetFile(lowFile);
             low->Symbol = look;  // only the data differs
         },
         White},
    };
    for (const Step& step : steps) {
        step.change();
        map.Refresh();
        EXPECT_EQ(Colour(20, 20), step.colour) << step.name;
    }
    EXPECT_EQ(Colour(20, 80), Blue);  // the reopened square
}

}  // namespace
