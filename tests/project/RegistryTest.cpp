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
#include "project/LayerManagerModel.h"
#include "project/LayerVisibility.h"
#include "project/ProjectDocument.h"

namespace projecttest {
namespace {

using namespace korvalen;

// Adds nothing to ProjectTestBase; most tests here build their own ProjectDocument without a map.
class RegistryTest : public ProjectTestBase {};

// Lookups by id and by display name ignore case, so "ROADS" finds the record added as "roads"; an
// empty id finds nothing.
TEST_F(RegistryTest, LookupsIgnoreCaseAndCopiesCarryTheLayer) {
    ProjectDocument d;  // records without engine layers
    LayerRecord* roads = d.AddRecord(QStringLiteral("roads"));
    roads->displayName = QStringLiteral("Carreteres");
    EXPECT_EQ(d.FindLayer(QStringLiteral("ROADS")), roads);
    EXPECT_EQ(d.FindLayer(QStringLiteral("rivers")), nullptr);
    EXPECT_EQ(d.FindLayer(QString()), nullptr);
    EXPECT_EQ(d.FindByDisplayName(QStringLiteral("CARRETERES")), roads);
    EXPECT_EQ(d.FindByDisplayName(QStringLiteral("none")), nullptr);
    LayerRecord* rivers = d.AddRecord(QStringLiteral("rivers"));
    EXPECT_EQ(d.At(0), rivers);  // a new layer goes on top
    // Adding rivers on top pushed roads down to position 1; PositionOf(nullptr) answers -1 instead
    // of failing.
    EXPECT_EQ(d.PositionOf(roads), 1);
    EXPECT_EQ(d.PositionOf(nullptr), -1);
    // A copied record keeps the same layer pointer as the original and has no valueGrid.
    const LayerRecord copy = *roads;
    EXPECT_EQ(copy.displayName, QStringLiteral("Carreteres"));
    EXPECT_EQ(copy.layer, roads->layer);
    EXPECT_FALSE(copy.valueGrid);
}

// At most one record is the queryable raster: marking c clears b's flag.
TEST_F(RegistryTest, QueryableRasterIsOneRecordAndFollowsRemoval) {
    ProjectDocument d;
    LayerRecord* a = d.AddRecord(QStringLiteral("a"));
    LayerRecord* b = d.AddRecord(QStringLiteral("b"));
    LayerRecord* c = d.AddRecord(QStringLiteral("c"));
    d.SetQueryableRaster(*b, true);
    EXPECT_EQ(d.QueryableRaster(), b);
    d.SetQueryableRaster(*c, true);
    EXPECT_EQ(d.QueryableRaster(), c);
    EXPECT_FALSE(b->queryable);
    EXPECT_TRUE(c->queryable);
    // Removing another layer keeps the queryable one.
    EXPECT_TRUE(d.RemoveLayer(*a, false));
    EXPECT_EQ(d.QueryableRaster(), c);
    // Removing the queryable layer leaves none.
    EXPECT_TRUE(d.RemoveLayer(*c, false));
    EXPECT_EQ(d.QueryableRaster(), nullptr);
    // Setting and then clearing the flag on the same record leaves no queryable raster.
    d.SetQueryableRaster(*b, true);
    d.SetQueryableRaster(*b, false);
    EXPECT_EQ(d.QueryableRaster(), nullptr);
    EXPECT_FALSE(b->queryable);
}

// A locked record is refused without force. A record that does not belong to the document is
// refused even with force. With force, the locked one is removed.
TEST_F(RegistryTest, LockedLayersNeedForce) {
    ProjectDocument d;
    LayerRecord* x = d.AddRecord(QStringLiteral("x"));
    x->locked = true;
    EXPECT_FALSE(d.RemoveLayer(*x, false));
    LayerRecord stranger;
    EXPECT_FALSE(d.RemoveLayer(stranger, true));
    EXPECT_TRUE(d.RemoveLayer(*x, true));
    EXPECT_EQ(d.Count(), 0);
}

// A layer is drawn only when visible and when the scale lies within minScale..maxScale, both ends
// included; -1 leaves that side open. With 1000..50000, a scale of 50000 is drawn but 999 is not.
// With 50000..-1, 25000 is not drawn and 50000 is. An invisible layer is never drawn, even with no
// range.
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
        EXPECT_EQ(DrawnAtScale(rec, c.scale), c.drawn)
            << c.minScale << ".." << c.maxScale << " at " << c.scale;
    }
}

// Three layers: points on top, lines, polygons at the bottom; legends of two
// rows on the lines layer.
class ManagerTest : public ProjectTestBase {
protected:
    // Each new layer goes on top, so after these three adds towns is at position 0 and zones at
    // position 2.
    void SetUp() override {
        ProjectTestBase::SetUp();
        polys_ = AddLayerFromFile(MakePolygons(QStringLiteral("zones")));
        lines_ = AddLayerFromFile(MakeLines(QStringLiteral("roads")));
        points_ = AddLayerFromFile(MakePoints(QStringLiteral("towns")));
        ASSERT_FALSE(points_.isEmpty());
        LayerRecord* rec = Layer(lines_);
        // The extra legend entry is announced to the document so the grid shows a second legend
        // row for roads.
        rec->legend.Add(QStringLiteral("second"));
        doc_->NotifyLayerChanged(*rec);
    }
    // Grid rows are counted from 1, as CellText, RowShown and MoveLayer take them.
    int Row(const QString& id) const { return grid_->LayerRow(id); }
    QString polys_, lines_, points_;
};

TEST_F(ManagerTest, RowsListLayersTopFirstWithLegendRows) {
    // towns, its legend, roads, 2 legend rows, zones, its legend.
    ASSERT_EQ(grid_->Rows(), 7);
    // Legend rows have an empty id and name their layer in "parent". Legend names end in a space,
    // both the default text and the "second" entry added in SetUp.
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
    EXPECT_EQ(doc_->ActiveId(), polys_);
    EXPECT_TRUE(grid_->CellBold(6));
    EXPECT_FALSE(grid_->CellBold(1));
    // Legend pictures are found by key; an unknown key gives -1.
    EXPECT_GE(doc_->Images().IndexOf(LegendImageKey(lines_.toUpper(), 0)), 0);
    EXPECT_EQ(doc_->Images().IndexOf(LegendImageKey(lines_, 1)), -1);
}

TEST_F(ManagerTest, FoldingTouchesOnlyTheLayersOwnRows) {
    // Looking the layer up by its upper-cased id also works. Unfolding roads shows rows 4 and 5
    // only; towns' row 2 and zones' row 7 stay hidden.
    doc_->ToggleExpanded(*Layer(lines_.toUpper()));
    EXPECT_TRUE(grid_->RowShown(4));
    EXPECT_TRUE(grid_->RowShown(5));
    EXPECT_FALSE(grid_->RowShown(2));
    EXPECT_FALSE(grid_->RowShown(7));
    // "Unfold all" toggles only the folded ones; the lines layer stays unfolded.
    doc_->SetAllExpanded(true);
    for (int row = 1; row <= 7; ++row) {
        EXPECT_TRUE(grid_->RowShown(row)) << row;
    }
    // Folding roads again hides only its own rows; the others stay unfolded after SetAllExpanded.
    doc_->ToggleExpanded(*Layer(lines_));
    EXPECT_FALSE(grid_->RowShown(4));
    EXPECT_TRUE(grid_->RowShown(2));
    EXPECT_TRUE(Layer(points_)->expanded);
}

// Choosing a name cell makes that layer active. Choosing a legend row's cell makes its parent
// layer active and emits LegendRowChosen once, which SetUp records as "layers".
TEST_F(ManagerTest, ActiveLayerIsBoldAndLegendClickRunsRendering) {
    grid_->CellChosen(Row(polys_), QStringLiteral("name"));
    EXPECT_EQ(doc_->ActiveId(), polys_);
    EXPECT_TRUE(grid_->CellBold(Row(polys_)));
    EXPECT_FALSE(grid_->CellBold(Row(points_)));
    grid_->CellChosen(5, QStringLiteral("name"));  // legend row of the lines
    EXPECT_EQ(doc_->ActiveId(), lines_);
    EXPECT_EQ(commands_, QStringList{QStringLiteral("layers")});
    EXPECT_TRUE(grid_->CellBold(Row(lines_)));
    EXPECT_FALSE(grid_->CellBold(Row(polys_)));
}

TEST_F(ManagerTest, VisibilitySwitchFlipsPictureWithoutRebuild) {
    doc_->SetModified(false);
    // The map scale is fixed at 5000 so visibility depends on the range set later. The modelReset
    // spy shows that the render cell updates the row without resetting the model.
    doc_->ApplyScale(5000);
    QSignalSpy resets(&grid_->Model(), &QAbstractItemModel::modelReset);
    grid_->CellChosen(Row(lines_), QStringLiteral("render"));
    EXPECT_EQ(resets.count(), 0);  // the row repainted, not rebuilt
    EXPECT_EQ(grid_->CellIcon(Row(lines_)), IconLineOn);
    EXPECT_TRUE(Layer(lines_)->visible);
    EXPECT_TRUE(EngineLayer(lines_)->Visible);
    EXPECT_TRUE(doc_->Modified());
    // The switch is on but the scale is outside the range: not drawn.
    Layer(lines_)->minScale = 1000;
    Layer(lines_)->maxScale = 4000;
    ToggleLayerVisibility(lines_);
    ToggleLayerVisibility(lines_);
    EXPECT_TRUE(Layer(lines_)->visible);
    EXPECT_FALSE(EngineLayer(lines_)->Visible);
    EXPECT_EQ(grid_->CellIcon(Row(lines_)), IconLineOn);
}

// Each switch emits visibilitySwitched once, with the record's pointer, in the order of the calls.
TEST_F(ManagerTest, SwitchingALayerTellsWhichOne) {
    QSignalSpy switched(doc_.get(), &ProjectDocument::visibilitySwitched);
    ToggleLayerVisibility(points_);
    ToggleLayerVisibility(lines_);
    ASSERT_EQ(switched.count(), 2);
    EXPECT_EQ(switched.at(0).at(0).value<LayerRecord*>(), Layer(points_));
    EXPECT_EQ(switched.at(1).at(0).value<LayerRecord*>(), Layer(lines_));
}

TEST_F(ManagerTest, DraggingMovesLayersByTheDropRow) {
    // Onto its own name row or its own legend row: nothing moves.
    EXPECT_FALSE(grid_->MoveLayer(Row(points_), Row(points_)));
    EXPECT_FALSE(grid_->MoveLayer(Row(points_), Row(points_) + 1));
    // A legend row is not a drag source.
    EXPECT_FALSE(grid_->MoveLayer(2, Row(polys_)));
    // The top layer onto the second layer's legend row takes the second position.
    doc_->SetModified(false);
    // Row 5 is roads' second legend row. Dropping towns there puts it below roads, so their
    // positions become 1 and 0, and row 1 of the rebuilt grid now shows roads.
    EXPECT_TRUE(grid_->MoveLayer(Row(points_), 5));
    EXPECT_EQ(Position(points_), 1);
    EXPECT_EQ(Position(lines_), 0);
    EXPECT_TRUE(doc_->Modified());
    EXPECT_EQ(grid_->CellText(1, "id"), lines_);
    // The document's order is the map's.
    EXPECT_EQ(doc_->At(1)->id, points_);
    // The map's layer at index 1 is the same engine layer as the document's record at position 1.
    EXPECT_EQ(doc_->At(1)->layer, map_->Layers().Item(1));
    // The bottom layer dragged to the top.
    EXPECT_TRUE(grid_->MoveLayer(Row(polys_), 1));
    EXPECT_EQ(Position(polys_), 0);
}

TEST_F(ManagerTest, MouseDragShowsMarkerAndMovesOnRelease) {
    grid_->show();
    QWidget* vp = grid_->viewport();
    const int nameX = grid_->columnViewportPosition(1) + 20;
    // Rows are counted from 1 but viewport positions from 0, hence row - 1. The offsets +5 and +20
    // put the point inside the cell.
    const auto rowY = [&](int row) { return grid_->rowViewportPosition(row - 1) + 5; };
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(nameX, rowY(Row(points_))));
    EXPECT_EQ(grid_->DragSourceRow(), Row(points_));
    // The move is sent by hand with LeftButton in its buttons state, so the grid sees a press
    // still held.
    QMouseEvent move(QEvent::MouseMove, QPointF(nameX, rowY(Row(polys_))),
                     vp->mapToGlobal(QPointF(nameX, rowY(Row(polys_)))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &move);
    EXPECT_TRUE(grid_->DropMarker()->isVisibleTo(grid_.get()));
    // Releasing over zones drops towns to the bottom, position 2. The drag source goes back to 0
    // and the marker is hidden.
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(nameX, rowY(Row(polys_))));
    EXPECT_EQ(grid_->DragSourceRow(), 0);
    EXPECT_FALSE(grid_->DropMarker()->isVisibleTo(grid_.get()));
    EXPECT_EQ(Position(points_), 2);
    // Over no row: the no-drop pointer and no marker; released there, nothing moves.
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(nameX, rowY(Row(lines_))));
    // Five pixels above the viewport's bottom edge is below the last row, where RowAt gives 0.
    const QPoint below(nameX, vp->height() - 5);
    ASSERT_EQ(grid_->RowAt(below), 0);
    QMouseEvent away(QEvent::MouseMove, QPointF(below), vp->mapToGlobal(QPointF(below)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &away);
    EXPECT_FALSE(grid_->DropMarker()->isVisibleTo(grid_.get()));
    EXPECT_EQ(vp->cursor().shape(), Qt::ForbiddenCursor);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, below);
    EXPECT_EQ(Position(lines_), 0);
    EXPECT_EQ(Position(points_), 2);
    // Releasing restores the normal pointer, and the layer order is unchanged.
    EXPECT_NE(vp->cursor().shape(), Qt::ForbiddenCursor);
}

TEST_F(ManagerTest, RightButtonOnlyOnLayerNames) {
    grid_->show();
    QSignalSpy spy(grid_.get(), &grdGestor::LayerMenuRequested);
    QWidget* vp = grid_->viewport();
    const int nameX = grid_->columnViewportPosition(1) + 20;
    // Everything is unfolded so that row 2, towns' legend row, can be clicked. A right press there
    // emits nothing; on zones' name it emits once with that record and makes it active.
    doc_->SetAllExpanded(true);
    const int legendY = grid_->rowViewportPosition(1) + 5;  // row 2: legend of towns
    QTest::mousePress(vp, Qt::RightButton, {}, QPoint(nameX, legendY));
    EXPECT_EQ(spy.count(), 0);
    const int polysY = grid_->rowViewportPosition(Row(polys_) - 1) + 5;
    QTest::mousePress(vp, Qt::RightButton, {}, QPoint(nameX, polysY));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<LayerRecord*>(), Layer(polys_));
    EXPECT_EQ(doc_->ActiveId(), polys_);
}

// With no active layer the command only gives a notice. A locked layer is still asked about, and
// the default answer is Yes; then a notice follows and the layer stays.
TEST_F(ManagerTest, RemoveCommandAsksAndRespectsLocks) {
    doc_->SetActiveLayer(nullptr);
    EXPECT_FALSE(RemoveActiveLayer());
    EXPECT_EQ(notices_, QStringList{GetText(1660)});
    doc_->SetActiveLayer(Layer(lines_));
    Layer(lines_)->locked = true;
    EXPECT_FALSE(RemoveActiveLayer());
    EXPECT_EQ(boxes_.last(), GetText(1720, lines_));
    EXPECT_EQ(notices_.last(), GetText(1661));
    EXPECT_GE(Position(lines_), 0);
    // Answering No keeps the layer.
    Layer(lines_)->locked = false;
    // The queued No keeps the layer, and no removal is announced.
    answers_.push_back(QMessageBox::No);
    EXPECT_FALSE(RemoveActiveLayer());
    EXPECT_EQ(doc_->Count(), 3);
    EXPECT_TRUE(removing_.isEmpty());
    // The queue is now empty, so the question is answered Yes by default.
    EXPECT_TRUE(RemoveActiveLayer());
    EXPECT_EQ(doc_->Count(), 2);
    EXPECT_EQ(Position(lines_), -1);
    // Its windows hear of it while the layer is still whole.
    EXPECT_EQ(removing_, QStringList{lines_});
    // The rebuild made the top layer active again.
    EXPECT_EQ(doc_->ActiveId(), points_);
    // Two layers remain, each with one legend row.
    EXPECT_EQ(grid_->Rows(), 4);
}

TEST_F(ManagerTest, RemovingTheLastLayerClosesTheProject) {
    // A path is set so the test can check that it is cleared when the last layer goes.
    doc_->SetIdentity(QStringLiteral("/tmp/x.pjk"), QString(), QString());
    for (int i = 0; i < 3; ++i) {
        // Each call removes the current active layer, and each rebuild makes the top layer active
        // again, so three calls empty the document.
        EXPECT_TRUE(RemoveActiveLayer());
    }
    EXPECT_EQ(doc_->Count(), 0);
    EXPECT_EQ(map_->Layers().Count(), 0u);
    EXPECT_FALSE(doc_->Modified());
    EXPECT_TRUE(doc_->Path().isEmpty());
    EXPECT_EQ(grid_->Rows(), 0);
    ASSERT_FALSE(enableCalls_.isEmpty());
    // The closed project makes the last enabling call false.
    EXPECT_FALSE(enableCalls_.last());
}

}  // namespace
}  // namespace projecttest
