// The zoom commands aimed at part of the data (the active layer, the
// selection) and a click on the overview map.
#include <QComboBox>
#include <QTest>

#include <algorithm>
#include <optional>

#include "ShellFixture.h"
#include "engine/Map.h"
#include "foundation/SessionState.h"
#include "mapview/MapController.h"
#include "mapview/MapViewQueries.h"
#include "mapview/Scale.h"
#include "project/ProjectDocument.h"

namespace korvalen {
namespace {

// Builds a rectangle from its edges in the order left, bottom, right, top, which the cases below
// rely on.
engine::Rectangle Box(double left, double bottom, double right, double top) {
    engine::Rectangle r;
    r.Left = left;
    r.Bottom = bottom;
    r.Right = right;
    r.Top = top;
    return r;
}

// Returns a copy scaled through ScaleRectangle. The cases use 1.05, the margin the zoom commands
// are expected to leave around their target.
engine::Rectangle Scaled(engine::Rectangle r, double factor) {
    r.ScaleRectangle(factor);
    return r;
}

// The selection's extent, for the zoom commands before features can be selected.
struct SelectionStandIn : MapViewQueries {
    // Only SelectionExtent matters to these tests. It answers whatever selection holds, so a test
    // sets that field before running a command.
    std::optional<QString> RasterValueAt(const engine::Point&) override { return std::nullopt; }
    std::optional<engine::Rectangle> SelectionExtent() override { return selection; }
    std::unique_ptr<engine::Layer> OverviewLayerFor(const QString&) override { return nullptr; }
    std::optional<engine::Rectangle> selection;
};

class ZoomCommandsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        big = AddSquareLayer(QStringLiteral("big"));
        // A second layer, one 100-unit square at (2000, 3000), lies far from the big square, so
        // zooming to it changes the view.
        small = AddLayer(WriteSquares(QStringLiteral("small"), {{2000.0, 3000.0, 100.0}}));
        ASSERT_FALSE(small.isEmpty());
        map = window->Mapa();
        // Starting from the full extent gives every test the same view before its commands.
        window->RunCommand(QStringLiteral("zoomextension"));
        Redraw();
    }
    // The view shows `target` whole and touches it on two opposite sides
    // (the control keeps its own proportions).
    void ExpectFitted(const engine::Rectangle& target) const {
        const engine::Rectangle view = map->Extent();
        // The tolerance scales with the target's size, so large and small targets are checked to
        // the same relative precision.
        const double tolerance = 1e-6 * std::max(target.Width(), target.Height());
        EXPECT_NEAR(view.Center().X, target.Center().X, tolerance);
        EXPECT_NEAR(view.Center().Y, target.Center().Y, tolerance);
        // The view's proportions differ from the target's, so only the tighter of the two ratios
        // must be 1; the other is above 1.
        EXPECT_NEAR(std::min(view.Width() / target.Width(), view.Height() / target.Height()), 1.0,
                    1e-6);
    }
    QString big, small;
    engine::Map* map = nullptr;
};

TEST_F(ZoomCommandsTest, ActiveLayerAndSelection) {
    const engine::Rectangle selection = Box(500, 500, 700, 600);
    struct Case {
        const char* command;
        bool hasActive;
        std::optional<engine::Rectangle> selection;
        std::optional<engine::Rectangle> fitted;  // empty: the view stays as it was
    };
    SelectionStandIn standIn;
    // From here on the window asks standIn for the selection. It is set back to nullptr at the end
    // of the test, before standIn is destroyed.
    window->Tools().SetQueries(&standIn);
    // With no active layer or no selection, the command leaves the view as it was. panto leaves it
    // too, since there is no selection to move to.
    const Case cases[] = {
        {"zoomactive", true, std::nullopt, Scaled(Box(2000, 3000, 2100, 3100), 1.05)},
        {"zoomactive", false, std::nullopt, std::nullopt},
        {"zoomselection", true, selection, Scaled(selection, 1.05)},
        {"zoomselection", true, std::nullopt, std::nullopt},
        {"panto", true, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        window->RunCommand(QStringLiteral("zoomextension"));
        // An empty identifier is used for the cases that must have no active layer.
        window->Document().SetActiveLayer(
            window->Document().FindLayer(c.hasActive ? small : QString()));
        standIn.selection = c.selection;
        const engine::Rectangle before = map->Extent();
        window->RunCommand(QString::fromLatin1(c.command));
        if (c.fitted) {
            ExpectFitted(*c.fitted);
        } else {
            EXPECT_EQ(map->Extent(), before);
        }
        // The scale box follows every change of the view.
        EXPECT_EQ(window->ScaleBox()->currentText(), FormatScale(window->Tools().CurrentScale()));
    }
    window->Tools().SetQueries(nullptr);
}

TEST_F(ZoomCommandsTest, PanToSelectionKeepsTheScale) {
    window->Tools().ZoomToScale(25000);
    const double scale = window->Tools().CurrentScale();
    const double width = map->Extent().Width();
    SelectionStandIn standIn;
    standIn.selection = Box(2000, 3000, 2100, 3100);
    window->Tools().SetQueries(&standIn);
    window->RunCommand(QStringLiteral("panto"));
    // The selection's centre is (2050, 3050). The view moves there, while its width and the scale
    // set by ZoomToScale stay the same.
    EXPECT_NEAR(map->Extent().Center().X, 2050, 1e-6);
    EXPECT_NEAR(map->Extent().Center().Y, 3050, 1e-6);
    EXPECT_NEAR(map->Extent().Width(), width, width * 1e-9);
    EXPECT_EQ(window->Tools().CurrentScale(), scale);
    window->Tools().SetQueries(nullptr);
}

TEST_F(ZoomCommandsTest, LeftClickOnTheOverviewCentresTheMainMap) {
    window->Document().SetActiveLayer(window->Document().FindLayer(big));
    window->RunCommand(QStringLiteral("fullview"));
    ASSERT_TRUE(window->Tools().View().OverviewOn);
    window->Tools().ZoomToScale(5000);
    const double width = map->Extent().Width();
    engine::Map* vista = window->MapVista();
    // The main map must centre on a point a quarter across and a third down the overview, turned
    // into map coordinates by the overview itself.
    const QPoint click(vista->width() / 4, vista->height() / 3);
    const engine::Point target = vista->PixelToMap(QPointF(click));
    QTest::mouseClick(vista, Qt::LeftButton, {}, click);
    EXPECT_NEAR(map->Extent().Center().X, target.X, 1e-6 * width);
    EXPECT_NEAR(map->Extent().Center().Y, target.Y, 1e-6 * width);
    EXPECT_NEAR(map->Extent().Width(), width, width * 1e-9);
    // The click does not turn the overview off.
    EXPECT_TRUE(window->Tools().View().OverviewOn);
}

}  // namespace
}  // namespace korvalen
