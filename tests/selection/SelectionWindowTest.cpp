/*
 * Tests the selection as a user meets it through the main window of the shell fixture. The tests
 * cover clicks with the point tool, with and without Shift, zoom and pan to the selection, and
 * select all with restore, hiding and closing. They also cover export to a dBase table, the
 * hyperlink tool, and the point tool on a queryable image with a table of descriptions. Each click
 * is made at a map coordinate turned into a widget pixel, and most are followed by a redraw.
 */
#include <QAction>
#include <QApplication>
#include <QTest>

#include <ogr_api.h>

#include "../project/Fixtures.h"
#include "ShellFixture.h"
#include "engine/Map.h"
#include "foundation/Texts.h"
#include "mapview/MapController.h"
#include "mapview/dbase/RasterDescriptions.h"
#include "mapview/selection/SelectionModel.h"
#include "project/ProjectDocument.h"

namespace korvalen {
namespace {

// The selection as a user meets it in the main window.
class SelectionWindowTest : public ShellTest {
public:
    // The squares are 1000 wide with a 200 gap between them, so x = 1100 hits nothing. Their
    // centres are (500, 500) and (1700, 500).
    void SetUp() override {
        ShellTest::SetUp();
        // Two squares side by side: (0, 0) … (1000, 1000) and (1200, 0) … (2200, 1000).
        id = AddLayer(
            WriteSquares(QStringLiteral("squares"), {{0.0, 0.0, 1000.0}, {1200.0, 0.0, 1000.0}}));
        layer = window->Document().FindLayer(id);
        ASSERT_NE(layer, nullptr);
        window->Document().SwitchVisibility(*layer);  // added layers start hidden
        Redraw();
    }
    // Converts the map point to a pixel of the map widget and clicks it there, with the given
    // modifier keys.
    void ClickAt(double x, double y, Qt::KeyboardModifiers keys = {}) {
        const QPointF pixel = window->Mapa()->MapToPixel({x, y});
        QTest::mouseClick(window->Mapa(), Qt::LeftButton, keys, pixel.toPoint());
        Redraw();
    }
    SelectionModel& Selection() { return window->Selection(); }

    QString id;
    LayerRecord* layer = nullptr;
};

TEST_F(SelectionWindowTest, ClickingWithThePointToolSelects) {
    ASSERT_NE(layer, nullptr);
    window->RunCommand(QStringLiteral("selpunt"));
    ClickAt(500, 500);
    EXPECT_EQ(Selection().Count(), 1);
    EXPECT_EQ(Selection().Layer(), layer);
    // Status text 57 is given the count 1 and the layer's display name.
    EXPECT_EQ(window->StatusMessage(), GetText(57, 1, layer->displayName));
    EXPECT_TRUE(window->MenuItem(QStringLiteral("dbase"))->isEnabled());
    // The selection colour shows on the map under the click.
    const QImage picture = window->Mapa()->Picture();
    const QPointF at = window->Mapa()->MapToPixel({500, 500});
    // Counts pure yellow pixels in the 8 × 8 block to the right of and below the clicked pixel. A
    // single one is enough.
    int yellow = 0;
    for (int dx = 0; dx < 8; ++dx) {
        for (int dy = 0; dy < 8; ++dy) {
            yellow += picture.pixelColor(static_cast<int>(at.x()) + dx,
                                         static_cast<int>(at.y()) + dy) == QColor(255, 255, 0);
        }
    }
    EXPECT_GT(yellow, 0);

    // Shift adds the second square, giving rows {0, 1}. The two Shift clicks after that toggle
    // each square off, so the set ends empty, the status shows text 64 and the dbase item is
    // disabled.
    ClickAt(1500, 500, Qt::ShiftModifier);
    EXPECT_EQ(Selection().Rows(), (std::vector<std::uint32_t>{0, 1}));
    ClickAt(500, 500, Qt::ShiftModifier);
    ClickAt(1500, 500, Qt::ShiftModifier);
    EXPECT_TRUE(Selection().Empty());
    EXPECT_EQ(window->StatusMessage(), GetText(64));
    EXPECT_FALSE(window->MenuItem(QStringLiteral("dbase"))->isEnabled());
    // A click that hits no feature posts notice 1663.
    ClickAt(1100, 500);  // between the squares
    EXPECT_EQ(notices, QStringList{GetText(1663)});
}

// After selecting the right square, zooming to the selection centres the map on (1700, 500). The
// shorter side is about 1050 against the square's 1000. Panning after a zoom to the full extent
// centres on the selection again.
TEST_F(SelectionWindowTest, ZoomsGoToTheSelection) {
    window->RunCommand(QStringLiteral("selpunt"));
    ClickAt(1500, 500);
    window->RunCommand(QStringLiteral("zoomselection"));
    Redraw();
    const engine::Rectangle extent = window->Mapa()->Extent();
    EXPECT_NEAR(extent.Center().X, 1700.0, 1.0);
    EXPECT_NEAR(extent.Center().Y, 500.0, 1.0);
    EXPECT_NEAR(std::min(extent.Width(), extent.Height()), 1050.0, 1.0);
    window->RunCommand(QStringLiteral("zoomextension"));
    window->RunCommand(QStringLiteral("panto"));
    Redraw();
    EXPECT_NEAR(window->Mapa()->Extent().Center().X, 1700.0, 1.0);
}

// Select all takes both squares of the active layer. The map popup's restore empties the set, the
// status and the dbase item. Hiding the active layer with visible, or running close, also empties
// the set.
TEST_F(SelectionWindowTest, SelectAllRestoreAndHiding) {
    window->Document().SetActiveLayer(layer);
    window->RunCommand(QStringLiteral("selall"));
    EXPECT_EQ(Selection().Count(), 2);
    EXPECT_EQ(window->StatusMessage(), GetText(57, 2, layer->displayName));
    window->RunPopupCommand(QStringLiteral("mapa"), QStringLiteral("restore"));
    EXPECT_TRUE(Selection().Empty());
    EXPECT_EQ(window->StatusMessage(), QString());
    EXPECT_FALSE(window->MenuItem(QStringLiteral("dbase"))->isEnabled());

    window->RunCommand(QStringLiteral("selall"));
    window->RunCommand(QStringLiteral("visible"));  // the active layer goes out of sight
    EXPECT_TRUE(Selection().Empty());
    EXPECT_EQ(Selection().Layer(), nullptr);

    window->RunCommand(QStringLiteral("visible"));
    window->RunCommand(QStringLiteral("selall"));
    window->RunCommand(QStringLiteral("close"));
    EXPECT_TRUE(Selection().Empty());
    EXPECT_EQ(Selection().Layer(), nullptr);
}

TEST_F(SelectionWindowTest, TheSelectionExportsToDbase) {
    window->Document().SetActiveLayer(layer);
    window->RunCommand(QStringLiteral("selall"));
    ASSERT_TRUE(window->Commands().Enabled(QStringLiteral("dbase")));
    // The answer has no extension, and the export is read back from chosen.dbf.
    fileAnswer = dir.filePath(QStringLiteral("chosen"));
    window->RunCommand(QStringLiteral("dbase"));
    EXPECT_EQ(window->StatusMessage(), GetText(1717));
    EXPECT_TRUE(notices.isEmpty());
    OGRRegisterAll();
    OGRDataSourceH written =
        OGROpen(dir.filePath(QStringLiteral("chosen.dbf")).toUtf8().constData(), FALSE, nullptr);
    ASSERT_NE(written, nullptr);
    OGRLayerH table = OGR_DS_GetLayer(written, 0);
    // TRUE makes the driver count the features even when counting is slow. Both selected squares
    // must be there, with NAME as the first field.
    EXPECT_EQ(OGR_L_GetFeatureCount(table, TRUE), 2);
    EXPECT_EQ(OGR_FD_GetFieldIndex(OGR_L_GetLayerDefn(table), "NAME"), 0);
    OGR_DS_Destroy(written);
    window->RunCommand(QStringLiteral("restore"));
    EXPECT_FALSE(window->Commands().Enabled(QStringLiteral("dbase")));
}

// With NAME as the hot field, a click in the square opens a document whose path ends in its value.
// The click posts text 1665 and selects nothing.
TEST_F(SelectionWindowTest, TheHyperlinkToolOpensTheFeaturesDocument) {
    layer->hotField = QStringLiteral("NAME");  // every square names "a"
    window->SetButtonPressed(QStringLiteral("hotlink"), true);
    window->RunCommand(QStringLiteral("hotlink"));
    ASSERT_EQ(window->Tools().View().CurrentTool, 12);
    ClickAt(500, 500);
    ASSERT_EQ(documentsOpened.size(), 1);
    EXPECT_TRUE(documentsOpened[0].endsWith(QStringLiteral("/a")));
    EXPECT_EQ(window->StatusMessage(), GetText(1665, QStringLiteral("a")));
    EXPECT_TRUE(Selection().Empty());
}

// A dBase table of cell descriptions written by GDAL: CODE and DESCR.
bool WriteDescriptions(const QString& path, const std::vector<std::pair<int, const char*>>& rows) {
    // Writes a layer named cells with no geometry and the fields CODE and DESCR, through the
    // shapefile driver. Field indices 0 and 1 in the loop follow this creation order.
    OGRRegisterAll();
    OGRSFDriverH driver = OGRGetDriverByName("ESRI Shapefile");
    OGRDataSourceH source = OGR_Dr_CreateDataSource(driver, path.toUtf8().constData(), nullptr);
    // If the data source cannot be created, the function returns false and writes nothing.
    if (source == nullptr) {
        return false;
    }
    OGRLayerH layer = OGR_DS_CreateLayer(source, "cells", nullptr, wkbNone, nullptr);
    OGRFieldDefnH code = OGR_Fld_Create("CODE", OFTInteger);
    OGR_L_CreateField(layer, code, TRUE);
    OGR_Fld_Destroy(code);
    OGRFieldDefnH text = OGR_Fld_Create("DESCR", OFTString);
    OGR_Fld_SetWidth(text, 20);
    OGR_L_CreateField(layer, text, TRUE);
    OGR_Fld_Destroy(text);
    bool written = true;
    for (const auto& [value, description] : rows) {
        OGRFeatureH feature = OGR_F_Create(OGR_L_GetLayerDefn(layer));
        OGR_F_SetFieldInteger(feature, 0, value);
        OGR_F_SetFieldString(feature, 1, description);
        // After one failure, && skips creating the remaining features and the result stays false.
        written = written && OGR_L_CreateFeature(layer, feature) == OGRERR_NONE;
        OGR_F_Destroy(feature);
    }
    OGR_DS_Destroy(source);
    return written;
}

TEST_F(ShellTest, ThePointToolOnAnImageDescribesTheCell) {
    // A 256-colour bitmap of 4 × 2 cells 10 units wide from (100, 200) to (140, 220), above the
    // squares: its palette indices are its values.
    const QString bmp = dir.filePath(QStringLiteral("classes.bmp"));
    ASSERT_TRUE(projecttest::WriteBmp(bmp, 4, 2, {1, 2, 3, 4, 5, 6, 7, 8}, true));
    ASSERT_TRUE(
        projecttest::WriteWorldFile(dir.filePath(QStringLiteral("classes.bpw")), 10, 105, 215));
    const QString table = dir.filePath(QStringLiteral("classes.dbf"));
    ASSERT_TRUE(WriteDescriptions(table, {{3, "Water"}, {7, "Forest"}}));
    const QString squares = AddLayer(WriteSquares(QStringLiteral("squares"), {{0, 0, 1000}}));
    LayerRecord* image = window->Document().FindLayer(AddLayer(bmp));
    ASSERT_NE(image, nullptr);
    // The table is set on the record before Attach, which must succeed for the clicks to find any
    // descriptions.
    image->dbFile = table;
    ASSERT_TRUE(window->Descriptions().Attach(*image));
    // Both layers are made visible only if they are not already, because SwitchVisibility toggles.
    for (LayerRecord* record : {image, window->Document().FindLayer(squares)}) {
        if (!record->visible) {
            window->Document().SwitchVisibility(*record);
        }
    }
    window->Document().SetActiveLayer(image);
    // The image is made active and queryable so that the point tool asks it for the cell under a
    // click.
    window->Document().SetQueryableRaster(*image, true);
    window->RunCommand(QStringLiteral("zoomextension"));
    Redraw();
    window->RunCommand(QStringLiteral("selpunt"));
    const auto click = [&](double x, double y) {
        const QPointF pixel = window->Mapa()->MapToPixel({x, y});
        QTest::mouseClick(window->Mapa(), Qt::LeftButton, {}, pixel.toPoint());
    };
    click(125, 205);  // lower row, third cell: 7
    EXPECT_EQ(window->StatusMessage(), QStringLiteral("Forest"));
    EXPECT_EQ(window->StatusImageKey(), QStringLiteral("inforaster"));
    // The status is emptied here so that the empty text after the next click comes from that
    // click.
    window->ShowStatusMessage(QString());
    click(135, 215);  // upper row, fourth cell: 4, not described
    EXPECT_EQ(window->StatusMessage(), QString());
    // Outside the image the search stops there all the same: the square under it stays
    // unselected.
    click(500, 500);
    // Neither a selection nor a notice comes from the click outside the image.
    EXPECT_TRUE(window->Selection().Empty());
    EXPECT_TRUE(notices.isEmpty());
}

}  // namespace
}  // namespace korvalen
