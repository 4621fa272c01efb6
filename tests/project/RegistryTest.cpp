// The layer registry and the layer manager grid.

#include <QFrame>
#include <QSignalSpy>
#include <QTest>

#include "Fixtures.h"
#include "ProjectTestBase.h"
#include "foundation/SessionState.h"
#include "foundation/Texts.h"
#include "project/AddLayers.h"
#include "project/ImageList.h"
#include "project/LayerCommands.h"
#include "project/LayerRegistry.h"

namespace projecttest {
namespace {

using namespace korvalen;

class RegistryTest : public ProjectTestBase {};

TEST_F(RegistryTest, LookupsIgnoreCaseAndCopiesCarryNoOpenFiles) {
    LayerRegistry& r = Registry();
    const int n = r.Append();
    EXPECT_EQ(n, 1);
    const LayerRecord& empty = *r.Record(n);
    EXPECT_TRUE(empty.id.isEmpty());
    EXPECT_EQ(empty.minScale, 0);
    EXPECT_FALSE(empty.visible);
    r.Record(n)->id = QStringLiteral("roads");
    r.Record(n)->displayName = QStringLiteral("Carreteres");
    EXPECT_EQ(r.IndexOf(QStringLiteral("ROADS")), 1);
    EXPECT_EQ(r.IndexOf(QStringLiteral("rivers")), -1);
    EXPECT_EQ(r.DisplayNameOf(QStringLiteral("Roads")), QStringLiteral("Carreteres"));
    EXPECT_EQ(r.IdOfDisplayName(QStringLiteral("CARRETERES")), QStringLiteral("roads"));
    EXPECT_TRUE(r.IdOfDisplayName(QStringLiteral("none")).isEmpty());
    EXPECT_EQ(r.RecordCopy(QStringLiteral("rOaDs")).displayName, QStringLiteral("Carreteres"));
    EXPECT_TRUE(r.RecordCopy(0).id.isEmpty());
    EXPECT_EQ(r.MapIndexOf(QStringLiteral("roads")), -1);
}

TEST_F(RegistryTest, QueryableRasterIsOneRecordAndFollowsRemoval) {
    LayerRegistry& r = Registry();
    for (const char* id : {"a", "b", "c"}) {
        r.Record(r.Append())->id = QString::fromLatin1(id);
    }
    r.SetQueryableRaster(2, true);
    EXPECT_EQ(r.QueryableRaster(), 2);
    r.SetQueryableRaster(3, true);
    EXPECT_EQ(r.QueryableRaster(), 3);
    EXPECT_FALSE(r.Record(2)->queryable);
    EXPECT_TRUE(r.Record(3)->queryable);
    // Removing an earlier record keeps the same layer queryable under its new number.
    EXPECT_TRUE(r.Remove(QStringLiteral("A"), false));
    EXPECT_EQ(r.QueryableRaster(), 2);
    EXPECT_EQ(r.Record(2)->id, QStringLiteral("c"));
    // Removing the queryable record leaves none.
    EXPECT_TRUE(r.Remove(QStringLiteral("c"), false));
    EXPECT_EQ(r.QueryableRaster(), 0);
    r.SetQueryableRaster(1, true);
    r.SetQueryableRaster(1, false);
    EXPECT_EQ(r.QueryableRaster(), 0);
    EXPECT_FALSE(r.Record(1)->queryable);
}

TEST_F(RegistryTest, LockedRecordsNeedForce) {
    LayerRegistry& r = Registry();
    LayerRecord& rec = *r.Record(r.Append());
    rec.id = QStringLiteral("x");
    rec.locked = true;
    EXPECT_FALSE(r.Remove(QStringLiteral("x"), false));
    EXPECT_FALSE(r.Remove(QStringLiteral("missing"), true));
    EXPECT_TRUE(r.Remove(QStringLiteral("x"), true));
    EXPECT_EQ(r.Count(), 0);
}

TEST_F(RegistryTest, ScaleRangeRule) {
    struct Case {
        bool visible;
        int minScale, maxScale;
        double scale;
        bool drawn;
    };
    const Case cases[] = {
        {true, 1000, 50000, 60000, false}, {true, 1000, 50000, 50000, true},
        {true, 1000, 50000, 999, false},   {true, 1000, -1, 1e9, true},
        {true, -1, -1, 1, true},           {false, -1, -1, 5000, false},
        {true, 50000, -1, 25000, false},   {true, 50000, -1, 50000, true},
    };
    for (const Case& c : cases) {
        LayerRecord rec;
        rec.visible = c.visible;
        rec.minScale = c.minScale;
        rec.maxScale = c.maxScale;
        EXPECT_EQ(LayerRegistry::VisibleAtScale(rec, c.scale), c.drawn)
            << c.minScale << ".." << c.maxScale << " at " << c.scale;
    }
}

// Three layers: points on top, lines, polygons at the bottom; legends of two
// rows on the lines layer.
class ManagerTest : public ProjectTestBase {
protected:
    void SetUp() override {
        ProjectTestBase::SetUp();
        polys_ = AddLayerFromFile(MakePolygons(QStringLiteral("zones")));
        lines_ = AddLayerFromFile(MakeLines(QStringLiteral("roads")));
        points_ = AddLayerFromFile(MakePoints(QStringLiteral("towns")));
        ASSERT_FALSE(points_.isEmpty());
        LayerRecord* rec = Registry().Find(lines_);
        rec->legend.Add(QStringLiteral("second"));
        Registry().Rebuild();
    }
    int Row(const QString& id) const { return grid_->LayerRow(id); }
    QString polys_, lines_, points_;
};

TEST_F(ManagerTest, RowsListLayersTopFirstWithLegendRows) {
    // towns, its legend, roads, 2 legend rows, zones, its legend.
    ASSERT_EQ(grid_->Rows(), 7);
    EXPECT_EQ(grid_->CellText(1, "id"), points_);
    EXPECT_EQ(grid_->CellText(3, "id"), lines_);
    EXPECT_EQ(grid_->CellText(6, "id"), polys_);
    EXPECT_TRUE(grid_->CellText(4, "id").isEmpty());
    EXPECT_EQ(grid_->CellText(4, "parent"), lines_);
    EXPECT_EQ(grid_->CellText(4, "name"), GetText(92) + QStringLiteral(" "));
    EXPECT_EQ(grid_->CellText(5, "name"), QStringLiteral("second "));
    // Folded layers hide their legend rows; layers added start hidden.
    EXPECT_FALSE(grid_->RowShown(4));
    EXPECT_TRUE(grid_->RowShown(3));
    EXPECT_EQ(grid_->CellIcon(1), IconPointOff);
    EXPECT_EQ(grid_->CellIcon(3), IconLineOff);
    EXPECT_EQ(grid_->CellIcon(6), IconPolyOff);
    // The first layer became active when it was the top one, and stays so.
    EXPECT_EQ(Session().ActiveLayer, polys_);
    EXPECT_TRUE(grid_->CellBold(6));
    EXPECT_FALSE(grid_->CellBold(1));
    // Legend pictures are found by key; an unknown key gives -1.
    EXPECT_GE(ilsGestor().IndexOf(LegendImageKey(lines_.toUpper(), 0)), 0);
    EXPECT_EQ(ilsGestor().IndexOf(LegendImageKey(lines_, 1)), -1);
}

TEST_F(ManagerTest, FoldingTouchesOnlyTheLayersOwnRows) {
    Registry().ToggleExpanded(lines_.toUpper());
    EXPECT_TRUE(grid_->RowShown(4));
    EXPECT_TRUE(grid_->RowShown(5));
    EXPECT_FALSE(grid_->RowShown(2));
    EXPECT_FALSE(grid_->RowShown(7));
    // "Unfold all" toggles only the folded ones; the lines layer stays unfolded.
    Registry().SetAllExpanded(true);
    for (int row = 1; row <= 7; ++row) {
        EXPECT_TRUE(grid_->RowShown(row)) << row;
    }
    Registry().ToggleExpanded(lines_);
    EXPECT_FALSE(grid_->RowShown(4));
    EXPECT_TRUE(grid_->RowShown(2));
    EXPECT_TRUE(Registry().Find(points_)->expanded);
}

TEST_F(ManagerTest, ActiveLayerIsBoldAndLegendClickRunsRendering) {
    grid_->CellChosen(Row(polys_), QStringLiteral("name"));
    EXPECT_EQ(Session().ActiveLayer, polys_);
    EXPECT_TRUE(grid_->CellBold(Row(polys_)));
    EXPECT_FALSE(grid_->CellBold(Row(points_)));
    grid_->CellChosen(5, QStringLiteral("name"));  // legend row of the lines
    EXPECT_EQ(Session().ActiveLayer, lines_);
    EXPECT_EQ(commands_, QStringList{QStringLiteral("layers")});
    EXPECT_TRUE(grid_->CellBold(Row(lines_)));
    EXPECT_FALSE(grid_->CellBold(Row(polys_)));
}

TEST_F(ManagerTest, VisibilitySwitchFlipsPictureWithoutRebuild) {
    Session().Modified = false;
    Session().CurrentScale = 5000;
    QTableWidgetItem* before = grid_->item(Row(lines_) - 1, 0);
    grid_->CellChosen(Row(lines_), QStringLiteral("render"));
    EXPECT_EQ(grid_->item(Row(lines_) - 1, 0), before);  // same cell: no rebuild
    EXPECT_EQ(grid_->CellIcon(Row(lines_)), IconLineOn);
    EXPECT_TRUE(Registry().Find(lines_)->visible);
    EXPECT_TRUE(Registry().MapLayerOf(lines_)->Visible);
    EXPECT_TRUE(Session().Modified);
    // The switch is on but the scale is outside the range: not drawn.
    Registry().Find(lines_)->minScale = 1000;
    Registry().Find(lines_)->maxScale = 4000;
    ToggleLayerVisibility(lines_);
    ToggleLayerVisibility(lines_);
    EXPECT_TRUE(Registry().Find(lines_)->visible);
    EXPECT_FALSE(Registry().MapLayerOf(lines_)->Visible);
    EXPECT_EQ(grid_->CellIcon(Row(lines_)), IconLineOn);
}

TEST_F(ManagerTest, SwitchingOffTheSelectionLayerClearsTheSelection) {
    int cleared = 0;
    Hooks().ClearSelection = [&]() { ++cleared; };
    Session().SelectionLayer = points_;
    ToggleLayerVisibility(points_);
    EXPECT_EQ(cleared, 1);
    ToggleLayerVisibility(lines_);
    EXPECT_EQ(cleared, 1);
}

TEST_F(ManagerTest, DraggingMovesLayersByTheDropRow) {
    // Onto its own name row or its own legend row: nothing moves.
    EXPECT_FALSE(grid_->MoveLayer(Row(points_), Row(points_)));
    EXPECT_FALSE(grid_->MoveLayer(Row(points_), Row(points_) + 1));
    // A legend row is not a drag source.
    EXPECT_FALSE(grid_->MoveLayer(2, Row(polys_)));
    // The top layer onto the second layer's legend row takes the second position.
    Session().Modified = false;
    EXPECT_TRUE(grid_->MoveLayer(Row(points_), 5));
    EXPECT_EQ(Registry().MapIndexOf(points_), 1);
    EXPECT_EQ(Registry().MapIndexOf(lines_), 0);
    EXPECT_TRUE(Session().Modified);
    EXPECT_EQ(grid_->CellText(1, "id"), lines_);
    // The registry keeps its order of creation.
    EXPECT_EQ(Registry().Record(3)->id, points_);
    // The bottom layer dragged to the top.
    EXPECT_TRUE(grid_->MoveLayer(Row(polys_), 1));
    EXPECT_EQ(Registry().MapIndexOf(polys_), 0);
}

TEST_F(ManagerTest, MouseDragShowsMarkerAndMovesOnRelease) {
    grid_->show();
    QWidget* vp = grid_->viewport();
    const int nameX = grid_->columnViewportPosition(1) + 20;
    const auto rowY = [&](int row) { return grid_->rowViewportPosition(row - 1) + 5; };
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(nameX, rowY(Row(points_))));
    EXPECT_EQ(grid_->DragSourceRow(), Row(points_));
    QMouseEvent move(QEvent::MouseMove, QPointF(nameX, rowY(Row(polys_))),
                     vp->mapToGlobal(QPointF(nameX, rowY(Row(polys_)))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &move);
    EXPECT_TRUE(grid_->DropMarker()->isVisibleTo(grid_.get()));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(nameX, rowY(Row(polys_))));
    EXPECT_EQ(grid_->DragSourceRow(), 0);
    EXPECT_FALSE(grid_->DropMarker()->isVisibleTo(grid_.get()));
    EXPECT_EQ(Registry().MapIndexOf(points_), 2);
    // Over no row: the no-drop pointer and no marker; released there, nothing moves.
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(nameX, rowY(Row(lines_))));
    const QPoint below(nameX, vp->height() - 5);
    ASSERT_EQ(grid_->RowAt(below), 0);
    QMouseEvent away(QEvent::MouseMove, QPointF(below), vp->mapToGlobal(QPointF(below)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &away);
    EXPECT_FALSE(grid_->DropMarker()->isVisibleTo(grid_.get()));
    EXPECT_EQ(vp->cursor().shape(), Qt::ForbiddenCursor);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, below);
    EXPECT_EQ(Registry().MapIndexOf(lines_), 0);
    EXPECT_EQ(Registry().MapIndexOf(points_), 2);
    EXPECT_NE(vp->cursor().shape(), Qt::ForbiddenCursor);
}

TEST_F(ManagerTest, RightButtonOnlyOnLayerNames) {
    grid_->show();
    QSignalSpy spy(grid_.get(), &grdGestor::LayerMenuRequested);
    QWidget* vp = grid_->viewport();
    const int nameX = grid_->columnViewportPosition(1) + 20;
    Registry().SetAllExpanded(true);
    const int legendY = grid_->rowViewportPosition(1) + 5;  // row 2: legend of towns
    QTest::mousePress(vp, Qt::RightButton, {}, QPoint(nameX, legendY));
    EXPECT_EQ(spy.count(), 0);
    const int polysY = grid_->rowViewportPosition(Row(polys_) - 1) + 5;
    QTest::mousePress(vp, Qt::RightButton, {}, QPoint(nameX, polysY));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), polys_);
    EXPECT_EQ(Session().ActiveLayer, polys_);
}

TEST_F(ManagerTest, RemoveCommandAsksAndRespectsLocks) {
    QStringList closedWindows;
    Hooks().CloseLayerWindows = [&](const QString& id) { closedWindows << id; };
    Session().ActiveLayer.clear();
    EXPECT_FALSE(RemoveActiveLayer());
    EXPECT_EQ(notices_, QStringList{GetText(1660)});
    Registry().SetActive(lines_);
    Registry().Find(lines_)->locked = true;
    EXPECT_FALSE(RemoveActiveLayer());
    EXPECT_EQ(boxes_.last(), GetText(1720, lines_));
    EXPECT_EQ(notices_.last(), GetText(1661));
    EXPECT_GE(Registry().MapIndexOf(lines_), 0);
    // Answering No keeps the layer.
    Registry().Find(lines_)->locked = false;
    answers_.push_back(QMessageBox::No);
    EXPECT_FALSE(RemoveActiveLayer());
    EXPECT_EQ(Registry().Count(), 3);
    EXPECT_TRUE(closedWindows.isEmpty());
    EXPECT_TRUE(RemoveActiveLayer());
    EXPECT_EQ(Registry().Count(), 2);
    EXPECT_EQ(Registry().MapIndexOf(lines_), -1);
    // The layer's attribute table window goes with it.
    EXPECT_EQ(closedWindows, QStringList{lines_});
    Hooks().CloseLayerWindows = nullptr;
    // The rebuild made the top layer active again.
    EXPECT_EQ(Session().ActiveLayer, points_);
    EXPECT_EQ(grid_->Rows(), 4);
}

TEST_F(ManagerTest, RemovingTheLastLayerClosesTheProject) {
    Session().ProjectPath = QStringLiteral("/tmp/x.pjk");
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(RemoveActiveLayer());
    }
    EXPECT_EQ(Registry().Count(), 0);
    EXPECT_EQ(map_->Layers().Count(), 0u);
    EXPECT_FALSE(Session().Modified);
    EXPECT_TRUE(Session().ProjectPath.isEmpty());
    EXPECT_EQ(grid_->Rows(), 0);
    ASSERT_FALSE(enableCalls_.isEmpty());
    EXPECT_FALSE(enableCalls_.last());
}

}  // namespace
}  // namespace projecttest
