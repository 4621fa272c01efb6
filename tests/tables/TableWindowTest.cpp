/*
 * Drives the attribute table window (frmTaulaV) through the real main window. Each test writes a
 * point shapefile with GDAL, adds it as the shown and active layer, runs the "table" command, and
 * then clicks headers, rows and toolbar buttons. The checks cover rows loaded on demand and the
 * texts that report this, three-level header sorting with header pictures, row selection shared
 * with the map selection, retranslation, and how the window lives and dies with its layer and the
 * project. The helpers find columns by key rather than by position, because column 0 is a hidden
 * FeatureId column.
 */
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QIcon>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gdal.h>
#include <ogr_api.h>

#include <string>
#include <vector>

#include "ShellFixture.h"
#include "engine/Map.h"
#include "engine/MapColor.h"
#include "engine/MapLayer.h"
#include "foundation/Icons.h"
#include "foundation/Settings.h"
#include "foundation/Texts.h"
#include "lexvel/clsRecursos.h"
#include "mapview/selection/SelectionModel.h"
#include "mapview/tables/TableModel.h"
#include "mapview/tables/frmTaulaV.h"
#include "project/LayerRecord.h"
#include "project/ProjectDocument.h"

namespace korvalen {
namespace {

// One feature's attribute values; AddPoints writes them to NAME, VALUE, GRP and WHEN in that
// order.
struct Point {
    std::string name;
    double value = 0;
    int group = 0;
    std::string date;  // YYYY-MM-DD, "" for none
};

// Attribute tables of point layers opened in the real main window.
class TableWindowTest : public ShellTest {
public:
    // A point layer with NAME, VALUE (real), GRP (whole) and WHEN (date); point i lies at
    // (100 i, 0). Shown, active, and its table not open yet.
    LayerRecord* AddPoints(const QString& name, const std::vector<Point>& points) {
        // Drivers must be registered before GDALGetDriverByName can find the shapefile driver.
        GDALAllRegister();
        const QString path = dir.filePath(name + QStringLiteral(".shp"));
        // Zero size and zero bands make a vector-only dataset, which is all a shapefile needs.
        GDALDatasetH ds = GDALCreate(GDALGetDriverByName("ESRI Shapefile"),
                                     path.toUtf8().constData(), 0, 0, 0, GDT_Unknown, nullptr);
        OGRLayerH layer = GDALDatasetCreateLayer(ds, "layer", nullptr, wkbPoint, nullptr);
        // The order of this list fixes the field indices 0 to 3 used by the OGR_F_Set calls below,
        // so reordering it would write values into the wrong fields.
        const std::pair<const char*, OGRFieldType> fields[] = {
            {"NAME", OFTString}, {"VALUE", OFTReal}, {"GRP", OFTInteger}, {"WHEN", OFTDate}};
        for (const auto& [field, type] : fields) {
            OGRFieldDefnH definition = OGR_Fld_Create(field, type);
            OGR_L_CreateField(layer, definition, 1);
            OGR_Fld_Destroy(definition);
        }
        for (std::size_t i = 0; i < points.size(); ++i) {
            OGRFeatureH feature = OGR_F_Create(OGR_L_GetLayerDefn(layer));
            OGR_F_SetFieldString(feature, 0, points[i].name.c_str());
            OGR_F_SetFieldDouble(feature, 1, points[i].value);
            OGR_F_SetFieldInteger(feature, 2, points[i].group);
            // An empty date leaves WHEN unset, so the table shows an empty cell; the sort test
            // relies on this when it expects rows with no date to come last.
            if (!points[i].date.empty()) {
                OGR_F_SetFieldString(feature, 3, points[i].date.c_str());
            }
            OGRGeometryH point = OGR_G_CreateGeometry(wkbPoint);
            OGR_G_SetPoint_2D(point, 0, 100.0 * static_cast<double>(i), 0.0);
            // SetGeometryDirectly gives the point to the feature, so destroying the feature also
            // frees the point and the point is not destroyed separately.
            OGR_F_SetGeometryDirectly(feature, point);
            EXPECT_EQ(OGR_L_CreateFeature(layer, feature), OGRERR_NONE);
            OGR_F_Destroy(feature);
        }
        // Closing flushes the shapefile to disk before AddLayer opens it.
        GDALClose(ds);
        // This is null when the layer could not be added, which is why every caller asserts the
        // result before using it.
        LayerRecord* record = window->Document().FindLayer(AddLayer(path));
        if (record != nullptr) {
            // The layer is made visible and active here because the "table" command and OpenTable
            // both act on the active layer.
            window->Document().SwitchVisibility(*record);
            window->Document().SetActiveLayer(record);
        }
        Redraw();
        return record;
    }
    // Point i gets name "p" followed by i, value i, group i % 3 and no date; for example,
    // Numbered(4) gives groups 0, 1, 2, 0.
    static std::vector<Point> Numbered(int count) {
        std::vector<Point> points;
        for (int i = 0; i < count; ++i) {
            points.push_back({"p" + std::to_string(i), static_cast<double>(i), i % 3, ""});
        }
        return points;
    }
    // "table" on the active layer; the window it shows.
    frmTaulaV* OpenTable() {
        window->RunCommand(QStringLiteral("table"));
        // Processing events lets the command's window appear before the search below looks for it.
        QApplication::processEvents();
        frmTaulaV* table = nullptr;
        // Several table windows can exist, one per layer; only a visible one belonging to the
        // active layer counts. The result stays null if there is none.
        for (frmTaulaV* candidate : window->findChildren<frmTaulaV*>()) {
            if (candidate->isVisible() && candidate->Record() == window->Document().ActiveLayer()) {
                table = candidate;
            }
        }
        return table;
    }
    // Returns -1 for an unknown key, so Cell then reads an invalid index and gets an empty string.
    static int Column(const frmTaulaV& table, const QString& key) {
        const auto& columns = table.Model().Columns();
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (columns[i].key == key) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    static QString Cell(const frmTaulaV& table, int row, const QString& key) {
        return table.Model().index(row, Column(table, key)).data().toString();
    }
    static QStringList ColumnTexts(const frmTaulaV& table, const QString& key) {
        QStringList texts;
        for (int row = 0; row < table.Model().rowCount(); ++row) {
            texts << Cell(table, row, key);
        }
        return texts;
    }
    static void ClickHeader(frmTaulaV& table, const QString& key) {
        QHeaderView* header = table.Grid().horizontalHeader();
        const int column = Column(table, key);
        // Aims at the middle of the section in viewport coordinates, so the click lands on the
        // right column wherever the header is scrolled.
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    static void ClickRow(frmTaulaV& table, int row, Qt::KeyboardModifiers keys = {}) {
        QTableView& grid = table.Grid();
        // Column 1 is used because column 0 is hidden; the view scrolls first so that visualRect
        // lies on screen even for rows far down, otherwise the click would miss.
        grid.scrollTo(table.Model().index(row, 1));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, keys,
                          grid.visualRect(table.Model().index(row, 1)).center());
    }
    // A row counts as marked when its first shown cell has the selection colour from the settings
    // as its background; MarkedRows therefore only sees rows that are already loaded.
    static bool Marked(const frmTaulaV& table, int row) {
        return table.Model().index(row, 1).data(Qt::BackgroundRole).value<QColor>() ==
               engine::ToQColor(AppSettings().ColorSeleccio);
    }
    static QList<int> MarkedRows(const frmTaulaV& table) {
        QList<int> rows;
        for (int row = 0; row < table.Model().rowCount(); ++row) {
            if (Marked(table, row)) {
                rows << row;
            }
        }
        return rows;
    }
    // Icons are compared by their rendered 16x16 images, and a null icon never matches, so a
    // missing picture fails instead of equalling another missing one.
    static bool SameIcon(const QIcon& a, const QIcon& b) {
        return !a.isNull() && !b.isNull() &&
               a.pixmap(16, 16).toImage() == b.pixmap(16, 16).toImage();
    }
    static QIcon HeaderIcon(const frmTaulaV& table, const QString& key) {
        return table.Model()
            .headerData(Column(table, key), Qt::Horizontal, Qt::DecorationRole)
            .value<QIcon>();
    }
    // These are the layer's feature rows, not the rows shown in the grid. Sorting them makes the
    // comparisons independent of the order the selection keeps.
    std::vector<std::uint32_t> SelectedRows() const {
        std::vector<std::uint32_t> rows = window->Selection().Rows();
        std::sort(rows.begin(), rows.end());
        return rows;
    }
};

TEST_F(TableWindowTest, TenRecordsEndWithTheFullyLoadedText) {
    LayerRecord* layer = AddPoints(QStringLiteral("ten"), Numbered(10));
    ASSERT_NE(layer, nullptr);
    clsField* value = layer->fields.Item(QStringLiteral("VALUE"));
    clsField* when = layer->fields.Item(QStringLiteral("WHEN"));
    ASSERT_TRUE(value != nullptr && when != nullptr);
    // The alias replaces the header text, giving "Amount" below, while the column key stays VALUE.
    value->Alias(QStringLiteral("Amount"));
    // A hidden field gets no column at all, which is why WHEN is missing from the expected
    // headers.
    when->Visible = false;
    frmTaulaV* table = OpenTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->windowTitle(), GetText(1030, layer->displayName));

    TableModel& model = table->Model();
    // Scrolling to the bottom and processing events lets the view request rows, as a user
    // scrolling down would.
    table->Grid().scrollToBottom();
    QApplication::processEvents();
    model.fetchMore(QModelIndex());  // asking past the end adds nothing
    EXPECT_EQ(model.rowCount(), 10);
    EXPECT_FALSE(model.canFetchMore(QModelIndex()));
    EXPECT_EQ(table->HelpText(), GetText(1035));
    // The status text takes the number of rows loaded and the total number of rows.
    EXPECT_EQ(table->StatusText(), GetText(1033, 10, 10));
    EXPECT_EQ(Cell(*table, 9, QStringLiteral("NAME")), QStringLiteral("p9"));

    // The hidden FeatureId column, then the shown fields by alias.
    QStringList headers;
    for (int c = 0; c < model.columnCount(); ++c) {
        headers << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    }
    EXPECT_EQ(headers, (QStringList{"FeatureId", "NAME", "Amount", "GRP"}));
    EXPECT_EQ(model.Columns().front().key, QStringLiteral("#FeatureId"));
    EXPECT_TRUE(table->Grid().isColumnHidden(0));
    EXPECT_FALSE(table->Grid().isColumnHidden(1));
}

TEST_F(TableWindowTest, ALayerWithoutRecordsIsFullyLoadedAtOnce) {
    // With no rows there is nothing to fetch, so the text for a fully loaded table must appear
    // without any scrolling or loading.
    ASSERT_NE(AddPoints(QStringLiteral("none"), {}), nullptr);
    frmTaulaV* table = OpenTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Model().rowCount(), 0);
    EXPECT_EQ(table->HelpText(), GetText(1035));
    EXPECT_EQ(table->StatusText(), GetText(1033, 0, 0));
    // Starting again says so again.
    table->Button(QStringLiteral("actualitzar"))->trigger();
    QApplication::processEvents();
    EXPECT_EQ(table->HelpText(), GetText(1035));
}

TEST_F(TableWindowTest, ToolbarButtonsCarryTheirTextsAndPictures) {
    ASSERT_NE(AddPoints(QStringLiteral("pts"), Numbered(3)), nullptr);
    frmTaulaV* table = OpenTable();
    ASSERT_NE(table, nullptr);
    const struct {
        const char* key;
        int text;
        const char* picture;
    } buttons[] = {
        {"order", 1032, "select"}, {"load", 1034, "down"}, {"actualitzar", 1037, "actualitzar"}};
    // Each toolbar button must exist under its key, with its text id as tooltip and its named
    // picture as icon.
    for (const auto& b : buttons) {
        QAction* action = table->Button(QString::fromLatin1(b.key));
        ASSERT_NE(action, nullptr) << b.key;
        EXPECT_EQ(action->toolTip(), GetText(b.text)) << b.key;
        EXPECT_TRUE(SameIcon(action->icon(), KeyIcon(QString::fromLatin1(b.picture)))) << b.key;
    }
}

TEST_F(TableWindowTest, AnotherLanguageReachesTheOpenWindows) {
    LayerRecord* layer = AddPoints(QStringLiteral("pts"), Numbered(3));
    ASSERT_NE(layer, nullptr);
    frmTaulaV* table = OpenTable();
    ASSERT_NE(table, nullptr);
    const QString english = table->HelpText();
    // Switching language and calling RetranslateBars must also update windows that are already
    // open. Switching back to language 3 must restore the first help text, which shows the texts
    // are recomputed each time rather than kept.
    Resources().Language(0);
    window->RetranslateBars();
    EXPECT_EQ(table->windowTitle(), GetText(1030, layer->displayName));
    EXPECT_EQ(table->HelpText(), GetText(1035));
    EXPECT_NE(table->HelpText(), english);
    EXPECT_EQ(table->StatusText(), GetText(1033, 3, 3));
    EXPECT_EQ(table->Button(QStringLiteral("load"))->toolTip(), GetText(1034));
    Resources().Language(3);
    window->RetranslateBars();
    EXPECT_EQ(table->HelpText(), english);
}

// VALUE checks numeric order: as text, "9" would sort after "100". NAME checks case-blind order,
// where "Alpha" sorts before "ALPHA2". WHEN checks date order with one missing date.
TEST_F(TableWindowTest, HeaderClicksSortWithThreeLevelsAndPictures) {
    // Numbers as numbers (10 after 9), text without regard to case, dates as dates.
    const std::vector<Point> points = {
        {"beta", 9, 1, "2020-05-01"},    {"Alpha", 10, 2, "2019-12-31"},
        {"gamma", 100, 1, "2021-01-01"}, {"ALPHA2", 2, 2, ""},
        {"delta", 9, 2, "2020-05-02"},
    };
    ASSERT_NE(AddPoints(QStringLiteral("pts"), points), nullptr);
    frmTaulaV* table = OpenTable();
    ASSERT_NE(table, nullptr);

    // The first click on a column sorts descending and the second sorts ascending.
    ClickHeader(*table, QStringLiteral("VALUE"));
    EXPECT_EQ(ColumnTexts(*table, QStringLiteral("VALUE")),
              (QStringList{"100", "10", "9", "9", "2"}));
    EXPECT_TRUE(SameIcon(HeaderIcon(*table, QStringLiteral("VALUE")), KeyIcon("orderdes")));
    ClickHeader(*table, QStringLiteral("VALUE"));
    EXPECT_EQ(ColumnTexts(*table, QStringLiteral("VALUE")),
              (QStringList{"2", "9", "9", "10", "100"}));
    EXPECT_TRUE(SameIcon(HeaderIcon(*table, QStringLiteral("VALUE")), KeyIcon("orderasc")));

    // A second column: descending first, the previous column's picture goes, and rows of
    // one group stay in the order of the first key.
    ClickHeader(*table, QStringLiteral("GRP"));
    EXPECT_TRUE(HeaderIcon(*table, QStringLiteral("VALUE")).isNull());
    EXPECT_TRUE(SameIcon(HeaderIcon(*table, QStringLiteral("GRP")), KeyIcon("orderdes")));
    EXPECT_EQ(ColumnTexts(*table, QStringLiteral("NAME")),
              (QStringList{"ALPHA2", "delta", "Alpha", "beta", "gamma"}));
    ASSERT_EQ(table->Model().SortKeys().size(), 2u);
    EXPECT_EQ(table->Model().SortKeys()[1].column, Column(*table, QStringLiteral("VALUE")));
    // Back on GRP: ascending, ties still by VALUE ascending.
    ClickHeader(*table, QStringLiteral("GRP"));
    EXPECT_EQ(ColumnTexts(*table, QStringLiteral("NAME")),
              (QStringList{"beta", "gamma", "ALPHA2", "delta", "Alpha"}));

    // NAME becomes the first key, and three levels are in use: NAME, GRP, VALUE.
    ClickHeader(*table, QStringLiteral("NAME"));
    ClickHeader(*table, QStringLiteral("NAME"));
    EXPECT_EQ(ColumnTexts(*table, QStringLiteral("NAME")),
              (QStringList{"Alpha", "ALPHA2", "beta", "delta", "gamma"}));
    EXPECT_EQ(table->Model().SortKeys().size(), 3u);

    // A fourth column pushes out the oldest key instead of adding a level.
    ClickHeader(*table, QStringLiteral("WHEN"));  // descending; no date comes last
    EXPECT_EQ(ColumnTexts(*table, QStringLiteral("WHEN")),
              (QStringList{"2021-01-01", "2020-05-02", "2020-05-01", "2019-12-31", ""}));
    EXPECT_EQ(table->Model().SortKeys().size(), 3u);  // never more than three levels

    // "actualitzar" starts again in the layer's order, without sort.
    table->Button(QStringLiteral("actualitzar"))->trigger();
    QApplication::processEvents();
    EXPECT_EQ(ColumnTexts(*table, QStringLiteral("NAME")),
              (QStringList{"beta", "Alpha", "gamma", "ALPHA2", "delta"}));
    EXPECT_TRUE(HeaderIcon(*table, QStringLiteral("WHEN")).isNull());
}

// 2000 rows are more than the first fetch loads, so the table starts partly loaded.
TEST_F(TableWindowTest, SortingCoversRowsNotLoadedYet) {
    ASSERT_NE(AddPoints(QStringLiteral("many"), Numbered(2000)), nullptr);
    frmTaulaV* table = OpenTable();
    ASSERT_NE(table, nullptr);
    ASSERT_LT(table->Model().rowCount(), 2000);
    ClickHeader(*table, QStringLiteral("VALUE"));
    // The sort spans the whole layer: row 0 shows the largest value 1999 even though that feature
    // was never loaded.
    EXPECT_EQ(Cell(*table, 0, QStringLiteral("VALUE")), QStringLiteral("1999"));
    EXPECT_LT(table->Model().rowCount(), 2000);  // still on demand
    // The help text stays empty while rows remain to be loaded.
    EXPECT_EQ(table->HelpText(), QString());

    // "load" fetches every remaining row before returning, in the sorted order, so the last row
    // holds the smallest value.
    table->Button(QStringLiteral("load"))->trigger();
    EXPECT_EQ(table->Model().rowCount(), 2000);
    EXPECT_EQ(Cell(*table, 1999, QStringLiteral("VALUE")), QStringLiteral("0"));
    EXPECT_EQ(table->HelpText(), GetText(1035));
    EXPECT_EQ(table->StatusText(), GetText(1033, 2000, 2000));
}

TEST_F(TableWindowTest, EscStopsLoadingTheWholeTable) {
    // More rows than one loading step, so that Esc arrives in the middle.
    ASSERT_NE(AddPoints(QStringLiteral("many"), Numbered(70000)), nullptr);
    frmTaulaV* table = OpenTable();
    ASSERT_NE(table, nullptr);
    table->activateWindow();
    table->Grid().setFocus();
    // The zero-delay timer delivers Esc only once the event loop runs, which happens during the
    // load; the test therefore needs the load to process events between steps.
    QTimer::singleShot(0, table, [table] { QTest::keyClick(&table->Grid(), Qt::Key_Escape); });
    table->Button(QStringLiteral("load"))->trigger();
    const int rows = table->Model().rowCount();
    // At least one step finished before Esc stopped the load, and the status text reports the
    // partial count against the total.
    EXPECT_GT(rows, TableModel::kBatch);
    EXPECT_LT(rows, 70000);
    EXPECT_NE(table->HelpText(), GetText(1035));
    EXPECT_EQ(table->StatusText(), GetText(1033, rows, 70000));
    // The rows loaded stay, and loading again goes on to the end.
    table->Button(QStringLiteral("load"))->trigger();
    EXPECT_EQ(table->Model().rowCount(), 70000);
    EXPECT_EQ(table->HelpText(), GetText(1035));
}

TEST_F(TableWindowTest, ClickThenShiftClickSelectsTheRangeOnTheMap) {
    LayerRecord* layer = AddPoints(QStringLiteral("pts"), Numbered(10));
    ASSERT_NE(layer, nullptr);
    frmTaulaV* table = OpenTable();
    ASSERT_NE(table, nullptr);
    // Row indices here count from 0.
    ClickRow(*table, 1);  // rows 2 to 5 as the user counts them
    ClickRow(*table, 4, Qt::ShiftModifier);
    EXPECT_EQ(SelectedRows(), (std::vector<std::uint32_t>{1, 2, 3, 4}));
    // Text 57 takes the number of selected features and the layer's name.
    EXPECT_EQ(window->StatusMessage(), GetText(57, 4, layer->displayName));
    EXPECT_EQ(MarkedRows(*table), (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(window->Selection().Layer(), layer);

    // Shift again from the same anchor, upwards: the range replaces the selection.
    ClickRow(*table, 0, Qt::ShiftModifier);
    EXPECT_EQ(SelectedRows(), (std::vector<std::uint32_t>{0, 1}));

    // Ctrl toggles one row only.
    ClickRow(*table, 7, Qt::ControlModifier);
    EXPECT_EQ(SelectedRows(), (std::vector<std::uint32_t>{0, 1, 7}));
    ClickRow(*table, 0, Qt::ControlModifier);
    EXPECT_EQ(SelectedRows(), (std::vector<std::uint32_t>{1, 7}));
    EXPECT_EQ(MarkedRows(*table), (QList<int>{1, 7}));
    EXPECT_EQ(window->StatusMessage(), GetText(57, 2, layer->displayName));

    // A plain click starts afresh.
    ClickRow(*table, 5);
    EXPECT_EQ(SelectedRows(), (std::vector<std::uint32_t>{5}));
}

// Clicks go by the row shown: after a descending sort, shown rows 0 to 2 hold features 9, 8 and 7,
// so the selection holds those features while the marks stay on shown rows 0 to 2.
TEST_F(TableWindowTest, ClicksOnASortedTableSelectTheRowsShown) {
    LayerRecord* layer = AddPoints(QStringLiteral("pts"), Numbered(10));
    ASSERT_NE(layer, nullptr);
    frmTaulaV* table = OpenTable();
    ASSERT_NE(table, nullptr);
    ClickHeader(*table, QStringLiteral("VALUE"));  // 9, 8, 7, ...
    ClickRow(*table, 0);
    ClickRow(*table, 2, Qt::ShiftModifier);
    EXPECT_EQ(SelectedRows(), (std::vector<std::uint32_t>{7, 8, 9}));
    EXPECT_EQ(MarkedRows(*table), (QList<int>{0, 1, 2}));
}

TEST_F(TableWindowTest, ClickingRowsMakesTheLayerActive) {
    LayerRecord* first = AddPoints(QStringLiteral("first"), Numbered(4));
    ASSERT_NE(first, nullptr);
    frmTaulaV* table = OpenTable();
    ASSERT_NE(table, nullptr);
    // Adding the second layer makes it active, so the click below has to switch the active layer
    // back to the first.
    LayerRecord* second = AddPoints(QStringLiteral("second"), Numbered(4));
    ASSERT_EQ(window->Document().ActiveLayer(), second);
    ClickRow(*table, 2);
    EXPECT_EQ(window->Document().ActiveLayer(), first);
    EXPECT_EQ(window->Selection().Layer(), first);
}

TEST_F(TableWindowTest, AMapSelectionMarksTheLoadedRows) {
    LayerRecord* layer = AddPoints(QStringLiteral("pts"), Numbered(10));
    ASSERT_NE(layer, nullptr);
    frmTaulaV* table = OpenTable();
    ASSERT_NE(table, nullptr);
    // Zooming to the extent first places all ten points, at x = 0 to 900, inside the map view.
    window->RunCommand(QStringLiteral("zoomextension"));
    Redraw();
    window->RunCommand(QStringLiteral("selpunt"));
    // The point at (300, 0) is feature 3, because point i lies at x = 100 i.
    const QPointF pixel = window->Mapa()->MapToPixel({300.0, 0.0});
    QTest::mouseClick(window->Mapa(), Qt::LeftButton, {}, pixel.toPoint());
    Redraw();
    ASSERT_EQ(SelectedRows(), (std::vector<std::uint32_t>{3}));
    EXPECT_EQ(MarkedRows(*table), (QList<int>{3}));

    // The grid paints the row in the selection colour.
    const QImage shown = table->Grid().viewport()->grab().toImage();
    const QRect cell = table->Grid().visualRect(table->Model().index(3, 1));
    // The sample is taken two pixels inside the cell's left edge so that it avoids the grid line.
    EXPECT_EQ(shown.pixelColor(cell.left() + 2, cell.center().y()),
              engine::ToQColor(AppSettings().ColorSeleccio));
    const QRect other = table->Grid().visualRect(table->Model().index(4, 1));
    EXPECT_EQ(shown.pixelColor(other.left() + 2, other.center().y()), QColor(Qt::white));

    // "order": selected rows first.
    table->Button(QStringLiteral("order"))->trigger();
    EXPECT_EQ(Cell(*table, 0, QStringLiteral("NAME")), QStringLiteral("p3"));
    EXPECT_EQ(table->Grid().currentIndex(), table->Model().index(0, 1));
    EXPECT_EQ(MarkedRows(*table), (QList<int>{0}));

    // A selection on another layer leaves no row marked; an empty one neither.
    window->Selection().Clear();
    EXPECT_TRUE(MarkedRows(*table).isEmpty());
}

TEST_F(TableWindowTest, ClosingHidesAndReopeningShowsTheSameWindow) {
    LayerRecord* layer = AddPoints(QStringLiteral("pts"), Numbered(1000));
    ASSERT_NE(layer, nullptr);
    frmTaulaV* table = OpenTable();
    ASSERT_NE(table, nullptr);
    // The window is fully loaded first, so that reopening can be shown to keep its rows instead of
    // loading them again.
    table->Button(QStringLiteral("load"))->trigger();
    ASSERT_EQ(table->Model().rowCount(), 1000);
    // Closing only hides the window: the same object comes back and it is still the only table
    // window.
    table->close();
    QApplication::processEvents();
    EXPECT_FALSE(table->isVisible());
    EXPECT_EQ(OpenTable(), table);
    EXPECT_TRUE(table->isVisible());
    EXPECT_EQ(table->Model().rowCount(), 1000);
    EXPECT_EQ(window->findChildren<frmTaulaV*>().size(), 1);
}

TEST_F(TableWindowTest, ReopeningBringsBackAMinimisedWindow) {
    ASSERT_NE(AddPoints(QStringLiteral("pts"), Numbered(3)), nullptr);
    frmTaulaV* table = OpenTable();
    ASSERT_NE(table, nullptr);
    // Showing the window again must also restore it from the minimised state.
    table->showMinimized();
    QApplication::processEvents();
    ASSERT_TRUE(table->isMinimized());
    EXPECT_EQ(OpenTable(), table);
    EXPECT_FALSE(table->isMinimized());
}

TEST_F(TableWindowTest, WindowsGoWithTheirLayerAndTheProject) {
    LayerRecord* first = AddPoints(QStringLiteral("first"), Numbered(5));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(OpenTable(), nullptr);
    LayerRecord* second = AddPoints(QStringLiteral("second"), Numbered(5));
    ASSERT_NE(OpenTable(), nullptr);
    // This table belongs to the second layer, which is now active; a click on it gives that layer
    // a selection before the layer is removed.
    ClickRow(*OpenTable(), 1);
    EXPECT_EQ(window->findChildren<frmTaulaV*>().size(), 2);

    window->Document().RemoveLayer(*second, true);
    // Windows are deleted through deferred deletion, so posted delete events must run before the
    // windows are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window->findChildren<frmTaulaV*>().size(), 1);
    // Closing the project removes the remaining layer's window as well.
    window->RunCommand(QStringLiteral("close"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window->findChildren<frmTaulaV*>().isEmpty());
}

TEST_F(TableWindowTest, NoTableWithoutAnActiveVectorLayer) {
    // With no layer there is no active vector layer, so no window is created.
    window->RunCommand(QStringLiteral("table"));
    EXPECT_TRUE(window->findChildren<frmTaulaV*>().isEmpty());
    EXPECT_EQ(notAvailable, 0);
}

}  // namespace
}  // namespace korvalen
