// What the status bar and the overview show while the user works on the
// maps: raster values under the cursor, the size of a circle being drawn,
// the overview's mark of the main view; and the keys and the settings that
// outlive the window.
#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QSettings>
#include <QTest>

#include <cmath>

#include "../project/Fixtures.h"
#include "ShellFixture.h"
#include "core/clsMRU.h"
#include "engine/Map.h"
#include "foundation/SessionState.h"
#include "foundation/Settings.h"
#include "foundation/Texts.h"
#include "mapview/MapController.h"
#include "mapview/dbase/RasterDescriptions.h"
#include "project/LayerRecord.h"
#include "project/ProjectDocument.h"

namespace korvalen {
namespace {

void MoveWithLeftButton(QWidget* widget, QPoint to) {
    QMouseEvent move(QEvent::MouseMove, QPointF(to), widget->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

TEST_F(ShellTest, CursorOverAQueryableBitmapShowsItsValue) {
    // A 256-colour bitmap of 4 x 2 pixels 10 units wide, upper-left pixel
    // centred on (105, 215): its palette indices are its values.
    const QString bmp = dir.filePath(QStringLiteral("classes.bmp"));
    ASSERT_TRUE(projecttest::WriteBmp(bmp, 4, 2, {1, 2, 3, 4, 5, 6, 7, 8}, true));
    ASSERT_TRUE(
        projecttest::WriteWorldFile(dir.filePath(QStringLiteral("classes.bpw")), 10, 105, 215));
    const QString id = AddLayer(bmp);
    ASSERT_FALSE(id.isEmpty());
    engine::Map* map = window->Mapa();
    window->RunCommand(QStringLiteral("zoomextension"));
    Redraw();
    const auto pixelOf = [&](double x, double y) {
        const QPointF pixel = map->MapToPixel(engine::Point{x, y});
        return QPoint(static_cast<int>(pixel.x()), static_cast<int>(pixel.y()));
    };
    const QPoint overSeven = pixelOf(125, 205);  // lower row, third pixel: index 7
    // Not queryable: coordinates only.
    QTest::mouseMove(map, overSeven);
    EXPECT_FALSE(window->CoordinatesText().contains(GetText(1304, 7)));
    window->Document().SetQueryableRaster(*window->Document().FindLayer(id), true);
    QTest::mouseMove(map, overSeven + QPoint(1, 0));
    const engine::Point p = map->PixelToMap(QPointF(overSeven + QPoint(1, 0)));
    EXPECT_EQ(window->CoordinatesText(),
              MapController::CoordinateText(p.X, p.Y) + GetText(1304, 7));
    // Above the bitmap (the view is taller than the bitmap) there is no value.
    const QPoint above = pixelOf(125, 224);
    ASSERT_TRUE(map->rect().contains(above));
    QTest::mouseMove(map, above);
    EXPECT_FALSE(window->CoordinatesText().contains(GetText(1304, QString()).trimmed()));
}

TEST_F(ShellTest, CircleSelectionShowsItsRadiusWhileDragging) {
    ASSERT_FALSE(AddSquareLayer().isEmpty());
    engine::Map* map = window->Mapa();
    window->RunCommand(QStringLiteral("zoomextension"));
    Redraw();
    window->RunCommand(QStringLiteral("selcirc"));
    const QPoint from(100, 100);
    const QPoint to(130, 140);  // 50 pixels away
    QTest::mousePress(map, Qt::LeftButton, {}, from);
    MoveWithLeftButton(map, to);
    const double radius =
        map->PixelToMap(QPointF(150, 100)).X - map->PixelToMap(QPointF(100, 100)).X;
    EXPECT_EQ(window->StatusMessage(), GetText(1300, std::llround(radius)));
    EXPECT_EQ(window->StatusImageKey(), QStringLiteral("rule"));
    QTest::mouseRelease(map, Qt::LeftButton, {}, to);
}

TEST_F(ShellTest, OverviewMarksASmallMainViewWithADot) {
    const QString id = AddSquareLayer();
    engine::Map* map = window->Mapa();
    window->RunCommand(QStringLiteral("zoomextension"));
    window->Document().SetActiveLayer(window->Document().FindLayer(id));
    window->RunCommand(QStringLiteral("fullview"));
    ASSERT_TRUE(window->Tools().View().OverviewOn);
    // Bounding box of the red mark on the overview.
    const auto redBox = [&] {
        const QImage picture = window->MapVista()->Picture();
        QRect box;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                if (c.red() > 200 && c.green() < 60 && c.blue() < 60) {
                    box |= QRect(x, y, 1, 1);
                }
            }
        }
        return box;
    };
    const QRect frame = redBox();
    EXPECT_GT(frame.width(), 20);  // the main view as a rectangle
    // A main view narrower than a twentieth of the overview's: a dot.
    window->Tools().ZoomBy(1.0 / 40.0);
    Redraw();
    window->MapVista()->Refresh();
    const QRect dot = redBox();
    EXPECT_FALSE(dot.isEmpty());
    EXPECT_LT(dot.width(), 12);
    EXPECT_LT(dot.height(), 12);
    EXPECT_LT(map->Extent().Width(), window->MapVista()->Extent().Width() / 20.0);
}

TEST_F(ShellTest, EscapeCancelsOnlyWhileBusy) {
    QTest::keyClick(window->Mapa(), Qt::Key_Escape);
    EXPECT_FALSE(Session().CancelRequested);
    window->SetBusy(true);
    QTest::keyClick(window->Mapa(), Qt::Key_Escape);
    EXPECT_TRUE(Session().CancelRequested);
    window->SetBusy(false);
}

TEST_F(ShellTest, ClosingStoresTheRecentProjectsWithTheSettings) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    const QString project = dir.filePath(QStringLiteral("kept.pjk"));
    QFile file(project);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(RecentProjects().Add(project));
    ASSERT_TRUE(window->close());
    AppSettings() = Settings();
    ReadSettings();
    EXPECT_EQ(AppSettings().RecentProjects.value(0), project);
}

}  // namespace
// The sample project's relief bitmap carries a description table: opening the project opens
// it, and a cell value finds its description by the value rounded to a whole number.
TEST_F(ShellTest, OpenedProjectDescribesTheValuesOfItsRaster) {
    fileAnswer = QStringLiteral(KORVALEN_SAMPLE_DIR "/sample/valmora.pjk");
    window->RunCommand(QStringLiteral("open"));
    const LayerRecord* relief = window->Document().FindByDisplayName(QStringLiteral("Relleu"));
    ASSERT_NE(relief, nullptr);
    EXPECT_TRUE(relief->dbOpened);
    struct Case {
        double value;
        QString description;
    };
    for (const Case& c : std::vector<Case>{{600, QStringLiteral("Vessant")},
                                           {1199.6, QStringLiteral("Cim")},
                                           {300.4, QStringLiteral("Fons de vall")},
                                           {450, QString()},
                                           {std::nan(""), QString()}}) {
        EXPECT_EQ(window->Descriptions().Description(*relief, c.value), c.description) << c.value;
    }
}

}  // namespace korvalen
