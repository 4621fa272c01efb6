// The tips on a real map: the mark-up, the rest rule driven by mouse moves sent to the map
// widget, the search on point and polygon layers, and a map without layers.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "TipLayers.h"
#include "engine/Map.h"
#include "engine/MapLayer.h"
#include "foundation/SessionState.h"
#include "foundation/Settings.h"
#include "mapview/tips/clsMapTip.h"
#include "project/LayerRecord.h"
#include "project/ProjectDocument.h"

namespace korvalen {
namespace {

using tiptest::TipFeature;

// Title that TipMarkup puts before the field lines: the layer's displayName, set by AddLayer, in
// blue bold, inside a size-1 font that a final </font> closes.
const QString kTitle = QStringLiteral("<font size='1'><font color='blue'><b>Towns</b><br></font>");

// One field line as the markup writes it: the label and a colon in black bold, then the value in
// red.
QString Line(const QString& alias, const QString& value) {
    return QStringLiteral("<font color='black'><b>") + alias +
           QStringLiteral(": </b></font><font color='red'>") + value + QStringLiteral("</font>");
}

class MapTipTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Session and settings are process-wide, so each test starts from fresh defaults.
        Session() = SessionState();
        AppSettings() = Settings();
        map = std::make_unique<engine::Map>();
        map->SetBackgroundDrawing(false);
        map->resize(400, 400);
        // Shown, so that mapToGlobal gives screen positions for the pointer and the tip.
        map->show();
        document = std::make_unique<ProjectDocument>(map.get());
        // The tip is built on the map and the document, and TearDown frees them in reverse order:
        // tip, then document, then map.
        tip = std::make_unique<clsMapTip>(*map, *document);
        tip->SetOn(true);
    }
    void TearDown() override {
        tip.reset();
        document.reset();
        map.reset();
    }

    // Writes a layer file and adds it to the document, visible, queryable and titled Towns. On a
    // write failure it records a failure and returns nullptr, so callers assert on the result. The
    // extent is set afterwards, so map coordinates 0..1000 fall inside the widget.
    LayerRecord* AddLayer(const QString& name, const std::vector<TipFeature>& features) {
        const QString path = tiptest::WriteTipLayer(dir.path(), name, features);
        if (path.isEmpty()) {
            ADD_FAILURE() << "layer " << name.toStdString() << " not written";
            return nullptr;
        }
        auto layer = std::make_unique<engine::MapLayer>(path.toStdString());
        layer->Name = name.toStdString();
        LayerRecord* record = document->AddLayer(std::move(layer));
        record->visible = true;
        record->queryable = true;
        record->displayName = QStringLiteral("Towns");
        map->SetExtent(engine::Rectangle{0.0, 0.0, 1000.0, 1000.0});
        map->Refresh();
        return record;
    }

    // A map without a pointer device gets its moves as the window system would send them.
    void MoveTo(const QPointF& pixel) {
        // No buttons held: a plain hover move, sent straight to the map with its global position.
        QMouseEvent move(QEvent::MouseMove, pixel, map->mapToGlobal(pixel), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(map.get(), &move);
    }
    // Widget pixel of a map point under the current extent and size.
    QPointF PixelOf(double x, double y) const { return map->MapToPixel(engine::Point{x, y}); }
    // The pop-up is on screen.
    bool TipShown() const {
        const QLabel* window = tip->TipWindow();
        return window != nullptr && window->isVisible();
    }

    QTemporaryDir dir;
    std::unique_ptr<engine::Map> map;
    std::unique_ptr<ProjectDocument> document;
    std::unique_ptr<clsMapTip> tip;
};

// Columns as used below: geometry, NAME, POP, NOTE. The first town has no POP; the second has no
// NOTE and a name with HTML special characters.
const std::vector<TipFeature> kTowns = {
    {"POINT (200 200)", "Alba", std::nullopt, "port"},
    {"POINT (800 800)", "a<b & c", 1200, std::nullopt},
};

TEST_F(MapTipTest, MarkupHasALinePerChosenFieldWithAValueInTheChosenOrder) {
    LayerRecord* towns = AddLayer(QStringLiteral("towns"), kTowns);
    ASSERT_NE(towns, nullptr);
    towns->fields.Add(QStringLiteral("NAME"));
    // The alias replaces the field name in the label.
    towns->fields.Item(QStringLiteral("NAME"))->Alias(QStringLiteral("Town"));
    const auto* vector = static_cast<const engine::MapLayer*>(towns->layer);
    struct Case {
        std::uint32_t row;
        QStringList fields;
        QString lines;
    };
    const Case cases[] = {
        // POP has no value on the first feature: it gets no line at all.
        {0, {"NAME", "POP"}, Line("Town", "Alba")},
        {1, {"POP", "NAME"}, Line("POP", "1200") + "<br>" + Line("Town", "a&lt;b &amp; c")},
        {0, {"NOTE", "NAME"}, Line("NOTE", "port") + "<br>" + Line("Town", "Alba")},
        {0, {"POP"}, ""},
        {0, {"GONE", "NAME"}, Line("Town", "Alba")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields.join(',').toStdString());
        // Features are taken by row number, so the markup is checked without any pointer.
        const engine::Recordset found = vector->RecordsAt({c.row});
        // Lines follow the order of the requested fields and are joined by <br>. Fields without a
        // value or missing from the layer are skipped, and < and & are escaped. With no line left,
        // the title and the closing tag remain.
        EXPECT_EQ(TipMarkup(*towns, found, c.fields), kTitle + c.lines + "</font>");
    }
}

TEST_F(MapTipTest, RestingOverAPointShowsItsTipBesideThePointerOnLightRed) {
    LayerRecord* towns = AddLayer(QStringLiteral("towns"), kTowns);
    ASSERT_NE(towns, nullptr);
    // Selects the layer and the fields of the tip; no alias is set, so the label reads NAME.
    tip->Switch(towns->id, {QStringLiteral("NAME"), QStringLiteral("POP")});
    const QPointF at = PixelOf(200.0, 200.0);
    MoveTo(at);
    // The move starts the rest timer, at 100 ms.
    EXPECT_TRUE(tip->tmrTip().isActive());
    EXPECT_EQ(tip->tmrTip().interval(), 100);
    // Timer() runs one tick at once; the pointer has not moved since, so the tip shows and the
    // timer stops.
    tip->Timer();
    EXPECT_FALSE(tip->tmrTip().isActive());
    // Alba has no POP, so only the NAME line appears.
    ASSERT_TRUE(tip->Visible());
    ASSERT_TRUE(TipShown());
    QLabel* window = tip->TipWindow();
    EXPECT_EQ(window->text(), kTitle + Line("NAME", "Alba") + "</font>");
    // The tip sits below and to the right of the pointer, within 60 pixels by Manhattan distance.
    const QPoint offset = window->pos() - map->mapToGlobal(at.toPoint());
    EXPECT_GE(offset.x(), 0);
    EXPECT_GE(offset.y(), 0);
    EXPECT_LT(offset.manhattanLength(), 60);
    // The background, sampled near the tip's top edge, is light red 0xFF, 0xD0, 0xD0.
    const QImage picture = window->grab().toImage();
    EXPECT_EQ(picture.pixelColor(picture.width() / 2, 2), QColor(0xFF, 0xD0, 0xD0));
}

TEST_F(MapTipTest, RestingOverAnEmptySpotShowsNoTipAndStopsTheTimer) {
    LayerRecord* towns = AddLayer(QStringLiteral("towns"), kTowns);
    ASSERT_NE(towns, nullptr);
    tip->Switch(towns->id, {QStringLiteral("NAME")});
    MoveTo(PixelOf(500.0, 500.0));
    // A tick with no feature under the pointer shows nothing and still stops the timer.
    tip->Timer();
    EXPECT_FALSE(tip->tmrTip().isActive());
    EXPECT_FALSE(tip->Visible());
    EXPECT_FALSE(TipShown());

    // A tip already shown goes when the pointer next rests where nothing is.
    MoveTo(PixelOf(200.0, 200.0));
    tip->Timer();
    ASSERT_TRUE(tip->Visible());
    MoveTo(PixelOf(500.0, 500.0));
    tip->Timer();
    EXPECT_FALSE(tip->Visible());
    EXPECT_FALSE(TipShown());
    EXPECT_FALSE(tip->tmrTip().isActive());
}

TEST_F(MapTipTest, TipAppearsAfterOneStillTickAndGoesAtTheSecondMove) {
    LayerRecord* towns = AddLayer(QStringLiteral("towns"), kTowns);
    ASSERT_NE(towns, nullptr);
    tip->Switch(towns->id, {QStringLiteral("NAME")});
    const QPointF at = PixelOf(200.0, 200.0);
    // The first move starts the timer 20 pixels right of the point; the second moves the pointer
    // onto the point before the tick.
    MoveTo(at + QPointF(20.0, 0.0));
    MoveTo(at);  // still moving: the timer runs on
    tip->Timer();
    EXPECT_FALSE(tip->Visible()) << "the pointer moved during the tick";
    EXPECT_TRUE(tip->tmrTip().isActive());
    // This tick finds no move since the last and shows the tip.
    tip->Timer();
    EXPECT_TRUE(tip->Visible());
    EXPECT_FALSE(tip->tmrTip().isActive());

    MoveTo(at + QPointF(1.0, 0.0));
    EXPECT_TRUE(tip->Visible()) << "the first move only starts the timer";
    EXPECT_TRUE(tip->tmrTip().isActive());
    // A second move while shown hides the tip, and the timer started by the first move keeps
    // running.
    MoveTo(at + QPointF(2.0, 0.0));
    EXPECT_FALSE(tip->Visible());
    EXPECT_FALSE(TipShown());
    // The tick just after the moves still counts as motion; the one after it shows the tip again.
    tip->Timer();
    EXPECT_FALSE(tip->Visible());
    tip->Timer();
    EXPECT_TRUE(tip->Visible()) << "the tip comes back at the next rest over the feature";
}

TEST_F(MapTipTest, TheTimerItselfShowsTheTipOnceThePointerRests) {
    LayerRecord* towns = AddLayer(QStringLiteral("towns"), kTowns);
    ASSERT_NE(towns, nullptr);
    tip->Switch(towns->id, {QStringLiteral("NAME")});
    MoveTo(PixelOf(800.0, 800.0));
    QElapsedTimer waited;
    waited.start();
    // Here the real timer fires: events are processed, with short sleeps, until the tip shows or 5
    // seconds pass.
    while (!tip->Visible() && waited.elapsed() < 5000) {
        QApplication::processEvents();
        QThread::msleep(5);
    }
    EXPECT_TRUE(tip->Visible());
    EXPECT_FALSE(tip->tmrTip().isActive());
    ASSERT_TRUE(TipShown());
    // The name's < and & reach the label escaped.
    EXPECT_EQ(tip->TipWindow()->text(), kTitle + Line("NAME", "a&lt;b &amp; c") + "</font>");
}

TEST_F(MapTipTest, PolygonsAnswerOnlyForAPointInside) {
    LayerRecord* parcels = AddLayer(
        QStringLiteral("parcels"),
        {{"POLYGON ((100 100, 400 100, 400 400, 100 400, 100 100))", "P1", 7, std::nullopt}});
    ASSERT_NE(parcels, nullptr);
    // POP is the shown field, 7 for P1.
    tip->Switch(parcels->id, {QStringLiteral("POP")});
    struct Case {
        double x, y;
        bool shown;
    };
    // Inside, outside to the east, just inside the north-west corner and beyond the south-west
    // corner; every tick stops the timer whether or not a tip shows.
    for (const Case c : {Case{250.0, 250.0, true}, Case{410.0, 250.0, false},
                         Case{105.0, 395.0, true}, Case{90.0, 90.0, false}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        MoveTo(PixelOf(c.x, c.y));
        tip->Timer();
        EXPECT_EQ(tip->Visible(), c.shown);
        EXPECT_FALSE(tip->tmrTip().isActive());
    }
}

TEST_F(MapTipTest, MovesDoNothingOnAMapWithoutLayersOrWithTipsOff) {
    LayerRecord* towns = AddLayer(QStringLiteral("towns"), kTowns);
    ASSERT_NE(towns, nullptr);
    tip->Switch(towns->id, {QStringLiteral("NAME")});
    tip->SetOn(false);
    MoveTo(PixelOf(200.0, 200.0));
    // With tips off, a move does not even start the timer.
    EXPECT_FALSE(tip->tmrTip().isActive());

    tip->SetOn(true);
    ASSERT_TRUE(document->RemoveLayer(*towns, true));
    ASSERT_EQ(map->Layers().Count(), 0U);
    MoveTo(PixelOf(200.0, 200.0));
    // On a map without layers, two moves still leave the timer off.
    MoveTo(PixelOf(210.0, 200.0));
    EXPECT_FALSE(tip->tmrTip().isActive());
    tip->Timer();  // a stray tick finds no layer and shows nothing
    EXPECT_FALSE(tip->Visible());
}

TEST_F(MapTipTest, SwitchingOffHidesTheTipAndDropsTheLayer) {
    LayerRecord* towns = AddLayer(QStringLiteral("towns"), kTowns);
    ASSERT_NE(towns, nullptr);
    tip->Switch(towns->id, {QStringLiteral("NAME")});
    MoveTo(PixelOf(200.0, 200.0));
    tip->Timer();
    ASSERT_TRUE(tip->Visible());
    // The first move since the tip showed starts the timer while the tip stays.
    MoveTo(PixelOf(201.0, 200.0));
    // An empty layer id and no fields switch the tip off: it hides, the timer stops, and both the
    // layer and the fields are cleared.
    tip->Switch(QString(), {});
    EXPECT_FALSE(tip->Visible());
    EXPECT_FALSE(TipShown());
    EXPECT_FALSE(tip->tmrTip().isActive());
    EXPECT_TRUE(tip->LayerId().isEmpty());
    EXPECT_TRUE(tip->Fields().isEmpty());
}

TEST_F(MapTipTest, TipStaysOnTheScreenNearItsEdges) {
    // A feature in each corner of a map that fills the screen: a tip beside the pointer at
    // the right or bottom corner would run off the screen.
    LayerRecord* towns = AddLayer(QStringLiteral("towns"),
                                  {{"POINT (20 20)", "South-west corner town", 1, "a long note"},
                                   {"POINT (980 20)", "South-east corner town", 2, "a long note"},
                                   {"POINT (980 980)", "North-east corner town", 3, "a long note"},
                                   {"POINT (20 980)", "North-west corner town", 4, "a long note"}});
    ASSERT_NE(towns, nullptr);
    // The map fills the available screen and is refreshed, so PixelOf uses the new size.
    const QRect screen = map->screen()->availableGeometry();
    map->setGeometry(screen);
    map->SetExtent(engine::Rectangle{0.0, 0.0, 1000.0, 1000.0});
    map->Refresh();
    // Three fields make the tip large enough to run off the screen if placed beside the pointer.
    tip->Switch(towns->id, {QStringLiteral("NAME"), QStringLiteral("POP"), QStringLiteral("NOTE")});
    for (const engine::Point corner : {engine::Point{20.0, 20.0}, engine::Point{980.0, 20.0},
                                       engine::Point{980.0, 980.0}, engine::Point{20.0, 980.0}}) {
        SCOPED_TRACE(testing::Message() << corner.X << "," << corner.Y);
        MoveTo(PixelOf(corner.X, corner.Y));
        tip->Timer();
        ASSERT_TRUE(TipShown());
        const QRect shown = tip->TipWindow()->frameGeometry();
        // At each corner the tip must fit on the screen and must not cover the pointer.
        EXPECT_TRUE(screen.contains(shown))
            << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
        EXPECT_FALSE(shown.contains(map->mapToGlobal(PixelOf(corner.X, corner.Y).toPoint())))
            << "the tip covers the pointer";
        tip->Switch(towns->id, tip->Fields());  // hidden again for the next corner
    }
}

TEST_F(MapTipTest, LeavingTheMapOrItsWindowTakesTheTipAway) {
    // Nothing tells the map where the pointer went: a rest detection still running would show
    // a tip at the edge of the map once the pointer is over another window.
    LayerRecord* towns = AddLayer(QStringLiteral("towns"), kTowns);
    ASSERT_NE(towns, nullptr);
    tip->Switch(towns->id, {QStringLiteral("NAME")});
    const QPointF at = PixelOf(200.0, 200.0);
    // Each event is tried once with the tip shown and once with the timer running after a move.
    for (const QEvent::Type type : {QEvent::Leave, QEvent::WindowDeactivate}) {
        for (const bool shown : {true, false}) {
            SCOPED_TRACE(testing::Message() << "event " << type << (shown ? " shown" : " resting"));
            MoveTo(at);
            if (shown) {
                tip->Timer();
                ASSERT_TRUE(TipShown());
            }
            MoveTo(at + QPointF(1.0, 0.0));  // the pointer heads off the map
            QEvent event(type);
            QApplication::sendEvent(map.get(), &event);
            // Either event stops the timer and hides the tip in both states.
            EXPECT_FALSE(tip->tmrTip().isActive());
            EXPECT_FALSE(TipShown());
            EXPECT_FALSE(tip->Visible());
        }
    }
    MoveTo(at);  // back on the map, the tips work as before
    tip->Timer();
    EXPECT_TRUE(TipShown());
}

TEST_F(MapTipTest, AClickOrTheWheelOnTheMapTakesAwayTheTipOfWhatWasUnderThePointer) {
    // Both may zoom or pan the map under a pointer that stays put: the tip would go on
    // naming a feature no longer there.
    LayerRecord* towns = AddLayer(QStringLiteral("towns"), kTowns);
    ASSERT_NE(towns, nullptr);
    tip->Switch(towns->id, {QStringLiteral("NAME")});
    const QPointF at = PixelOf(200.0, 200.0);
    const QPointF global = map->mapToGlobal(at);
    // A left press and release at the pointer, which does not move.
    const auto press = [&] {
        QMouseEvent event(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(map.get(), &event);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(map.get(), &release);
    };
    const auto wheel = [&] {
        // One wheel notch up at the same spot.
        QWheelEvent event(at, global, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(map.get(), &event);
    };
    for (const auto& [what, act] : {std::pair{"click", std::function<void()>(press)},
                                    std::pair{"wheel", std::function<void()>(wheel)}}) {
        SCOPED_TRACE(what);
        MoveTo(at);
        tip->Timer();
        ASSERT_TRUE(TipShown());
        // The action hides the tip although the pointer stays put.
        act();
        EXPECT_FALSE(TipShown());
        EXPECT_FALSE(tip->Visible());
        MoveTo(at + QPointF(1.0, 0.0));  // the next rest shows the tip again
        tip->Timer();
        EXPECT_TRUE(TipShown());
        // Two moves hide the tip again, so the next round starts with the tip gone and the timer
        // running.
        MoveTo(at);
        MoveTo(at + QPointF(2.0, 0.0));
    }
}

}  // namespace
}  // namespace korvalen
