#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <gdal.h>
#include <ogr_api.h>

#include <functional>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "engine/Map.h"
#include "foundation/FormUtils.h"
#include "foundation/SessionState.h"
#include "foundation/Texts.h"
#include "lexvel/clsRecursos.h"
#include "mapview/info/InfoIdModel.h"
#include "mapview/info/frmInfo.h"
#include "mapview/selection/SelectionModel.h"
#include "project/LayerRecord.h"
#include "project/ProjectDocument.h"

namespace korvalen {
namespace {

// A square feature of a test layer: its lower-left corner, its side and its values in field
// order.
struct Square {
    double x = 0.0;
    double y = 0.0;
    double side = 1000.0;
    std::vector<std::string> values;
};

// Writes a polygon shapefile of squares; every field is a text but "VALUE", a real.
QString WriteLayer(const QString& path, const std::vector<std::string>& fields,
                   const std::vector<Square>& squares) {
    GDALAllRegister();
    GDALDatasetH ds = GDALCreate(GDALGetDriverByName("ESRI Shapefile"), path.toUtf8().constData(),
                                 0, 0, 0, GDT_Unknown, nullptr);
    if (ds == nullptr) {
        return QString();
    }
    OGRLayerH layer = GDALDatasetCreateLayer(ds, "layer", nullptr, wkbPolygon, nullptr);
    for (const std::string& name : fields) {
        OGRFieldDefnH field = OGR_Fld_Create(name.c_str(), name == "VALUE" ? OFTReal : OFTString);
        OGR_L_CreateField(layer, field, 1);
        OGR_Fld_Destroy(field);
    }
    for (const Square& s : squares) {
        OGRFeatureH feature = OGR_F_Create(OGR_L_GetLayerDefn(layer));
        for (std::size_t i = 0; i < s.values.size() && i < fields.size(); ++i) {
            const int index = static_cast<int>(i);
            if (fields[i] == "VALUE") {
                OGR_F_SetFieldDouble(feature, index, std::stod(s.values[i]));
            } else {
                OGR_F_SetFieldString(feature, index, s.values[i].c_str());
            }
        }
        OGRGeometryH ring = OGR_G_CreateGeometry(wkbLinearRing);
        OGR_G_AddPoint_2D(ring, s.x, s.y);
        OGR_G_AddPoint_2D(ring, s.x + s.side, s.y);
        OGR_G_AddPoint_2D(ring, s.x + s.side, s.y + s.side);
        OGR_G_AddPoint_2D(ring, s.x, s.y + s.side);
        OGR_G_AddPoint_2D(ring, s.x, s.y);
        OGRGeometryH polygon = OGR_G_CreateGeometry(wkbPolygon);
        OGR_G_AddGeometryDirectly(polygon, ring);
        OGR_F_SetGeometryDirectly(feature, polygon);
        if (OGR_L_CreateFeature(layer, feature) != OGRERR_NONE) {
            ADD_FAILURE() << "feature not written";
        }
        OGR_F_Destroy(feature);
    }
    GDALClose(ds);
    return path;
}

// The information window as a user meets it in the main window, over a layer of four squares
// side by side (features 0 to 3 from the left) whose LINK values are a web address, a file
// beside the layer, a folder beside the layer and nothing.
class InfoWindowTest : public ShellTest {
public:
    void SetUp() override {
        ShellTest::SetUp();
        QFile notes(dir.filePath(QStringLiteral("notes.txt")));
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("docs")));
        const QString path = WriteLayer(
            dir.filePath(QStringLiteral("parcels.shp")), {"NAME", "LINK", "VALUE", "NOTE"},
            {{0.0, 0.0, 1000.0, {"Cedar", "http://example.org/cedar", "3", "n0"}},
             {1200.0, 0.0, 1000.0, {"alder", "notes.txt", "10", "n1"}},
             {2400.0, 0.0, 1000.0, {"Birch", "docs", "2", "n2"}},
             {3600.0, 0.0, 1000.0, {"Zelkova", "", "20", "n3"}}});
        layer = window->Document().FindLayer(AddLayer(path));
        ASSERT_NE(layer, nullptr);
        window->Document().SwitchVisibility(*layer);  // added layers start hidden
        ASSERT_NE(layer->fields.Item(QStringLiteral("NAME")), nullptr);
        layer->fields.Item(QStringLiteral("NAME"))->Alias(QStringLiteral("Tree"));
        layer->fields.Item(QStringLiteral("NOTE"))->Visible = false;
        window->Mapa()->SetExtent(engine::Rectangle(-200.0, 4800.0, 1200.0, -200.0));
        Redraw();
    }

    void ClickAt(double x, double y, Qt::KeyboardModifiers keys = {}) {
        const QPointF pixel = window->Mapa()->MapToPixel({x, y});
        QTest::mouseClick(window->Mapa(), Qt::LeftButton, keys, pixel.toPoint());
        Redraw();
    }
    // The centre of square n.
    void ClickSquare(int n, Qt::KeyboardModifiers keys = {}) {
        ClickAt(500.0 + 1200.0 * n, 500.0, keys);
    }

    // The information tool on, then features 2, 0 and 1 picked with the point tool.
    void SelectThree() {
        window->RunCommand(QStringLiteral("info_menu"));
        ClickSquare(2);
        ClickSquare(0, Qt::ShiftModifier);
        ClickSquare(1, Qt::ShiftModifier);
    }

    frmInfo* Info() const { return window->findChild<frmInfo*>(QStringLiteral("frmInfo")); }
    SelectionModel& Selection() const { return window->Selection(); }

    static QStringList Labels(const frmInfo& info) {
        QStringList labels;
        const QAbstractItemModel* model = info.IdList()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            labels << model->index(row, InfoIdModel::ValueColumn).data().toString();
        }
        return labels;
    }
    // The data grid as "alias=value" lines.
    static QStringList Data(const frmInfo& info) {
        QStringList lines;
        const QTableWidget* grid = info.DataGrid();
        for (int row = 0; row < grid->rowCount(); ++row) {
            lines << grid->item(row, 0)->text() + QLatin1Char('=') + grid->item(row, 1)->text();
        }
        return lines;
    }
    static QAction* FieldItem(const frmInfo& info, const char* name) {
        for (QAction* item : info.FieldMenu()->actions()) {
            if (item->data().toString() == QLatin1String(name)) {
                return item;
            }
        }
        return nullptr;
    }
    // Names of the field menu's items that show the check mark.
    static QStringList Checked(const frmInfo& info) {
        QStringList names;
        for (const QAction* item : info.FieldMenu()->actions()) {
            if (!item->icon().isNull()) {
                names << item->data().toString();
            }
        }
        return names;
    }
    static void ClickCell(QAbstractItemView* view, int row, int column,
                          Qt::MouseButton button = Qt::LeftButton) {
        const QRect cell = view->visualRect(view->model()->index(row, column));
        QTest::mouseClick(view->viewport(), button, {}, cell.center());
    }
    static void MoveOverCell(QTableWidget* grid, int row, int column) {
        const QPoint at = grid->visualRect(grid->model()->index(row, column)).center();
        QMouseEvent move(QEvent::MouseMove, at, grid->viewport()->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &move);
    }
    // Pixels of the colour in a 9 × 9 box around the map point.
    int PixelsNear(double x, double y, const QColor& colour) const {
        const QImage picture = window->Mapa()->Picture();
        const QPoint at = window->Mapa()->MapToPixel({x, y}).toPoint();
        int count = 0;
        for (int dx = -4; dx <= 4; ++dx) {
            for (int dy = -4; dy <= 4; ++dy) {
                count += picture.pixelColor(at.x() + dx, at.y() + dy) == colour;
            }
        }
        return count;
    }
    static void DeleteLeftWindows() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    LayerRecord* layer = nullptr;
};

TEST_F(InfoWindowTest, ListsTheSelectionSortedAndShowsTheFirstFeature) {
    SelectThree();
    frmInfo* info = Info();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->isVisible());
    EXPECT_TRUE(Session().InfoWindowOpen);
    EXPECT_EQ(info->windowTitle(), GetText(1200, layer->displayName));
    // Picked as 2, 0, 1; listed by FeatureID in ascending order, the id in the hidden column.
    EXPECT_EQ(Labels(*info), (QStringList{"0", "1", "2"}));
    EXPECT_EQ(info->DisplayField(), QStringLiteral("FeatureID"));
    EXPECT_TRUE(info->IdList()->isColumnHidden(InfoIdModel::IdColumn));
    EXPECT_EQ(info->IdList()->model()->index(2, InfoIdModel::IdColumn).data().toString(), "2");
    // The visible fields of feature 0 by alias, names in bold.
    EXPECT_EQ(Data(*info), (QStringList{"Tree=Cedar", "LINK=http://example.org/cedar", "VALUE=3"}));
    EXPECT_TRUE(info->DataGrid()->item(0, 0)->font().bold());
    EXPECT_FALSE(info->DataGrid()->item(0, 1)->font().bold());
    // Feature 0 is the current element, drawn in the current-element colour (magenta); the
    // other selected features keep the selection colour (yellow).
    EXPECT_EQ(Selection().CurrentElement(), std::optional<std::uint32_t>(0));
    EXPECT_GT(PixelsNear(500, 500, QColor(255, 0, 255)), 0);
    EXPECT_EQ(PixelsNear(1700, 500, QColor(255, 0, 255)), 0);
    EXPECT_GT(PixelsNear(1700, 500, QColor(255, 255, 0)), 0);

    // Picking the third row shows feature 2 and makes it current.
    ClickCell(info->IdList(), 2, 0);
    Redraw();
    EXPECT_EQ(Data(*info), (QStringList{"Tree=Birch", "LINK=docs", "VALUE=2"}));
    EXPECT_EQ(Selection().CurrentElement(), std::optional<std::uint32_t>(2));
    EXPECT_GT(PixelsNear(2900, 500, QColor(255, 0, 255)), 0);
    EXPECT_EQ(PixelsNear(500, 500, QColor(255, 0, 255)), 0);
}

TEST_F(InfoWindowTest, TheFieldMenuRelabelsTheListAndMovesTheCheckMark) {
    SelectThree();
    frmInfo* info = Info();
    ASSERT_NE(info, nullptr);
    // A right click on the list opens the menu: the heading, then the visible fields by alias.
    const QPoint at = info->IdList()->visualRect(info->IdList()->model()->index(0, 0)).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at,
                            info->IdList()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(info->IdList()->viewport(), &click);
    QMenu* menu = info->FieldMenu();
    EXPECT_TRUE(menu->isVisible());
    QStringList texts;
    for (const QAction* item : menu->actions()) {
        texts << item->text();
    }
    EXPECT_EQ(texts, (QStringList{GetText(1203), "Tree", "LINK", "VALUE"}));
    EXPECT_TRUE(Checked(*info).isEmpty());  // FeatureID has no item
    menu->hide();

    struct Step {
        const char* field;
        QStringList labels;
        QString first;  // the data grid's first line
        std::uint32_t current;
    };
    const Step steps[] = {
        {"NAME", {"alder", "Birch", "Cedar"}, "Tree=alder", 1},  // texts without regard to case
        {"VALUE", {"2", "3", "10"}, "Tree=Birch", 2},            // numbers by value
        {"LINK", {"docs", "http://example.org/cedar", "notes.txt"}, "Tree=Birch", 2},
    };
    for (const Step& step : steps) {
        QAction* item = FieldItem(*info, step.field);
        ASSERT_NE(item, nullptr) << step.field;
        item->trigger();
        Redraw();
        EXPECT_EQ(Labels(*info), step.labels) << step.field;
        EXPECT_EQ(Data(*info).value(0), step.first) << step.field;
        EXPECT_EQ(Selection().CurrentElement(), std::optional<std::uint32_t>(step.current));
        EXPECT_EQ(info->DisplayField(), QLatin1String(step.field));
        EXPECT_EQ(Checked(*info), QStringList{QLatin1String(step.field)});
    }
    // The field chosen stays for the next selection.
    ClickSquare(3, Qt::ShiftModifier);
    EXPECT_EQ(Labels(*info), (QStringList{"", "docs", "http://example.org/cedar", "notes.txt"}));
    EXPECT_EQ(Checked(*info), QStringList{"LINK"});
}

TEST_F(InfoWindowTest, LinksAreBlueShowTheHandAndOpenOnClick) {
    SelectThree();
    frmInfo* info = Info();
    ASSERT_NE(info, nullptr);
    QTableWidget* grid = info->DataGrid();
    const QColor blue(0, 0, 255);
    const int linkRow = 1;  // "LINK", after "Tree"
    struct Case {
        int listRow;
        QString opened;  // "" when the value is no link
    };
    const Case cases[] = {
        {0, QStringLiteral("http://example.org/cedar")},
        {1, QDir(dir.path()).filePath(QStringLiteral("notes.txt"))},
        {2, QString()},  // "docs" names a folder
    };
    for (const Case& c : cases) {
        ClickCell(info->IdList(), c.listRow, 0);
        ASSERT_EQ(grid->rowCount(), 3) << c.listRow;
        const bool link = !c.opened.isEmpty();
        EXPECT_EQ(grid->item(linkRow, 1)->foreground().color() == blue, link) << c.listRow;
        EXPECT_EQ(info->LinkAt(linkRow, 1), c.opened);
        MoveOverCell(grid, linkRow, 1);
        EXPECT_EQ(grid->viewport()->cursor().shape() == Qt::PointingHandCursor, link);
        // The value of another field is plain text: the hand goes, a click opens nothing.
        MoveOverCell(grid, 0, 1);
        EXPECT_NE(grid->viewport()->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_NE(grid->item(0, 1)->foreground().color(), blue);
        documentsOpened.clear();
        ClickCell(grid, 0, 1);
        ClickCell(grid, linkRow, 0);  // the field's name is no link either
        EXPECT_TRUE(documentsOpened.isEmpty()) << c.listRow;
        ClickCell(grid, linkRow, 1);
        EXPECT_EQ(documentsOpened, link ? QStringList{c.opened} : QStringList()) << c.listRow;
    }
}

TEST_F(InfoWindowTest, TheCloseButtonReleasesTheToolAndZoomInUnloads) {
    SelectThree();
    frmInfo* info = Info();
    ASSERT_NE(info, nullptr);
    const QPointer<frmInfo> watch(info);
    EXPECT_TRUE(window->ButtonPressed(QStringLiteral("info")));
    info->close();
    EXPECT_FALSE(info->isVisible());
    EXPECT_FALSE(Session().InfoOn);
    EXPECT_FALSE(window->ButtonPressed(QStringLiteral("info")));
    EXPECT_TRUE(Session().InfoWindowOpen);  // hidden, not unloaded

    // With the tool off a new selection does not bring the window back.
    ClickSquare(3, Qt::ShiftModifier);
    EXPECT_FALSE(info->isVisible());
    EXPECT_EQ(Labels(*info), (QStringList{"0", "1", "2"}));

    window->RunCommand(QStringLiteral("zoomin"));
    DeleteLeftWindows();
    EXPECT_TRUE(watch.isNull());
    EXPECT_FALSE(Session().InfoWindowOpen);

    // Switched on again, a new window shows the selection as it is now.
    window->RunCommand(QStringLiteral("info_menu"));
    ASSERT_NE(Info(), nullptr);
    EXPECT_TRUE(Info()->isVisible());
    EXPECT_EQ(Labels(*Info()), (QStringList{"0", "1", "2", "3"}));
    EXPECT_TRUE(window->ButtonPressed(QStringLiteral("select")));
}

TEST_F(InfoWindowTest, TheToolButtonHidesAndShowsTheSameWindow) {
    SelectThree();
    frmInfo* info = Info();
    ASSERT_NE(info, nullptr);
    const QPointer<frmInfo> watch(info);
    window->RunCommand(QStringLiteral("info_menu"));
    EXPECT_FALSE(Session().InfoOn);
    EXPECT_FALSE(info->isVisible());
    window->RunCommand(QStringLiteral("info_menu"));
    DeleteLeftWindows();
    ASSERT_FALSE(watch.isNull());
    EXPECT_TRUE(info->isVisible());
    EXPECT_EQ(Info(), info);
    EXPECT_EQ(Labels(*info), (QStringList{"0", "1", "2"}));
}

TEST_F(InfoWindowTest, ClearingTheSelectionEmptiesTheGrids) {
    SelectThree();
    frmInfo* info = Info();
    ASSERT_NE(info, nullptr);
    window->RunCommand(QStringLiteral("restore"));
    EXPECT_TRUE(info->isVisible());
    EXPECT_EQ(info->IdList()->model()->rowCount(), 0);
    EXPECT_EQ(info->DataGrid()->rowCount(), 0);
    EXPECT_EQ(Selection().CurrentElement(), std::nullopt);
    // A row picked after its feature left the selection shows nothing and clears the current
    // element.
    ClickSquare(1);
    EXPECT_EQ(Labels(*info), QStringList{"1"});
    info->close();
    ClickSquare(0, Qt::ShiftModifier);
    ClickSquare(1, Qt::ShiftModifier);  // the list still shows feature 1, no longer selected
    Selection().SetCurrentElement(0);
    info->ShowListRow(0);
    EXPECT_EQ(info->DataGrid()->rowCount(), 0);
    EXPECT_EQ(Selection().CurrentElement(), std::nullopt);
}

TEST_F(InfoWindowTest, ClosingTheProjectUnloadsTheWindow) {
    SelectThree();
    const QPointer<frmInfo> watch(Info());
    ASSERT_FALSE(watch.isNull());
    window->RunCommand(QStringLiteral("close"));
    DeleteLeftWindows();
    EXPECT_TRUE(watch.isNull());
    EXPECT_FALSE(Session().InfoWindowOpen);
}

TEST_F(InfoWindowTest, ADisplayFieldTheLayerLacksListsByFeatureID) {
    SelectThree();
    frmInfo* info = Info();
    ASSERT_NE(info, nullptr);
    FieldItem(*info, "NAME")->trigger();
    ASSERT_EQ(info->DisplayField(), QStringLiteral("NAME"));
    // Another layer, without NAME, all selected.
    const QString path = WriteLayer(dir.filePath(QStringLiteral("codes.shp")), {"CODE"},
                                    {{0.0, 2000.0, 500.0, {"b"}}, {600.0, 2000.0, 500.0, {"a"}}});
    LayerRecord* codes = window->Document().FindLayer(AddLayer(path));
    ASSERT_NE(codes, nullptr);
    window->Document().SetActiveLayer(codes);
    window->RunCommand(QStringLiteral("selall"));
    EXPECT_EQ(info->windowTitle(), GetText(1200, codes->displayName));
    EXPECT_EQ(Labels(*info), (QStringList{"0", "1"}));
    EXPECT_EQ(info->DisplayField(), QStringLiteral("FeatureID"));
    EXPECT_EQ(Data(*info), QStringList{"CODE=b"});
    EXPECT_NE(FieldItem(*info, "CODE"), nullptr);
    EXPECT_EQ(FieldItem(*info, "NAME"), nullptr);
    EXPECT_TRUE(Checked(*info).isEmpty());
}

TEST_F(InfoWindowTest, ALayerRemovedWhileTheWindowIsHiddenEmptiesIt) {
    SelectThree();
    frmInfo* info = Info();
    ASSERT_NE(info, nullptr);
    info->close();
    // The selection moves to another layer while the tool is off: the window still lists the
    // parcels, which then go.
    const QString path = WriteLayer(dir.filePath(QStringLiteral("codes.shp")), {"CODE"},
                                    {{0.0, 2000.0, 500.0, {"b"}}});
    LayerRecord* codes = window->Document().FindLayer(AddLayer(path));
    ASSERT_NE(codes, nullptr);
    window->Document().SetActiveLayer(codes);
    window->RunCommand(QStringLiteral("selall"));
    QAction* stale = FieldItem(*info, "NAME");
    ASSERT_NE(stale, nullptr);
    ASSERT_TRUE(window->Document().RemoveLayer(*layer, true));
    layer = nullptr;
    EXPECT_EQ(info->IdList()->model()->rowCount(), 0);
    EXPECT_EQ(info->DataGrid()->rowCount(), 0);
    // The menu of the layer that went relabels nothing.
    stale->trigger();
    EXPECT_EQ(info->IdList()->model()->rowCount(), 0);
    EXPECT_EQ(Selection().Count(), 1);
}

TEST_F(InfoWindowTest, EscStopsALongFillKeepingTheRowsListed) {
    std::vector<Square> many;
    for (int i = 0; i < 1000; ++i) {
        many.push_back({10.0 * (i % 40), 2000.0 + 10.0 * (i / 40), 8.0, {"m" + std::to_string(i)}});
    }
    LayerRecord* big = window->Document().FindLayer(
        AddLayer(WriteLayer(dir.filePath(QStringLiteral("many.shp")), {"NAME"}, many)));
    ASSERT_NE(big, nullptr);
    SelectThree();
    frmInfo* info = Info();
    ASSERT_NE(info, nullptr);
    // Esc reaches the window while it fills with the thousand features.
    window->Document().SetActiveLayer(big);
    QCoreApplication::postEvent(info->IdList(),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    window->RunCommand(QStringLiteral("selall"));
    EXPECT_EQ(Selection().Count(), 1000);
    EXPECT_TRUE(info->CancelRequested());
    EXPECT_EQ(Labels(*info), QStringList{"0"});
    EXPECT_EQ(Data(*info), QStringList{"NAME=m0"});
    // Relabelling fills the whole list again.
    FieldItem(*info, "NAME")->trigger();
    EXPECT_FALSE(info->CancelRequested());
    EXPECT_EQ(info->IdList()->model()->rowCount(), 1000);
    EXPECT_EQ(Labels(*info).value(999), QStringLiteral("m999"));  // digits read as numbers
}

// The layer being listed goes (removed, or hidden, which lets go of the selection) while the
// list fills and lets pending events run: the fill stops without reading the layer again and
// the window is left empty. Run at several points of the fill, from the first chance for events
// (before the list is read) to the middle of the list.
TEST_F(InfoWindowTest, TheLayerGoingWhileTheListFillsLeavesTheWindowEmpty) {
    std::vector<Square> many;
    for (int i = 0; i < 2000; ++i) {
        many.push_back({10.0 * (i % 40), 2000.0 + 10.0 * (i / 40), 8.0, {"m" + std::to_string(i)}});
    }
    const QString path = WriteLayer(dir.filePath(QStringLiteral("many.shp")), {"NAME"}, many);
    struct Case {
        bool remove;  // else hidden
        int chances;  // passes of pending events before it goes
    };
    const Case cases[] = {{true, 1}, {true, 3}, {false, 1}, {false, 3}};
    for (const Case& c : cases) {
        LayerRecord* big = window->Document().FindLayer(AddLayer(path));
        ASSERT_NE(big, nullptr);
        window->Document().SwitchVisibility(*big);  // added layers start hidden
        SelectThree();
        frmInfo* info = Info();
        ASSERT_NE(info, nullptr);
        FieldItem(*info, "NAME")->trigger();
        window->Document().SetActiveLayer(big);
        // Posted again at each pass, so that it runs at the pass wanted.
        int passes = 0;
        std::function<void()> step = [&] {
            if (++passes < c.chances) {
                QMetaObject::invokeMethod(window.get(), step, Qt::QueuedConnection);
            } else if (c.remove) {
                window->Document().RemoveLayer(*big, true);
            } else {
                window->Document().SwitchVisibility(*big);
            }
        };
        QMetaObject::invokeMethod(window.get(), step, Qt::QueuedConnection);
        window->RunCommand(QStringLiteral("selall"));
        EXPECT_EQ(passes, c.chances) << c.remove << c.chances;
        EXPECT_EQ(Selection().Count(), 0) << c.remove << c.chances;
        EXPECT_EQ(info->IdList()->model()->rowCount(), 0) << c.remove << c.chances;
        EXPECT_EQ(info->DataGrid()->rowCount(), 0) << c.remove << c.chances;
        EXPECT_TRUE(info->IdList()->updatesEnabled()) << c.remove << c.chances;
        if (!c.remove) {
            window->Document().RemoveLayer(*big, true);
        }
        window->Document().SetActiveLayer(layer);
        window->RunCommand(QStringLiteral("info_menu"));  // off, for the next case's SelectThree
    }
}

TEST_F(InfoWindowTest, RetranslatesWithTheMainWindow) {
    SelectThree();
    frmInfo* info = Info();
    ASSERT_NE(info, nullptr);
    Resources().Language(0);
    window->RetranslateBars();
    EXPECT_EQ(info->windowTitle(), GetText(1200, layer->displayName));
    EXPECT_TRUE(info->windowTitle().startsWith(QStringLiteral("Informació")));
    EXPECT_EQ(info->findChild<QLabel*>(QStringLiteral("Label1"))->text(), GetText(1201));
    EXPECT_EQ(info->findChild<QLabel*>(QStringLiteral("lblDades"))->text(), GetText(1202));
    EXPECT_EQ(info->FieldMenu()->actions().value(0)->text(), GetText(1203));
    Resources().Language(3);
    window->RetranslateBars();
}

TEST_F(InfoWindowTest, TheSplitterKeepsBothGridsAndTheWindowStaysOverTheMainWindow) {
    SelectThree();
    frmInfo* info = Info();
    ASSERT_NE(info, nullptr);
    const int dpi = info->logicalDpiX();
    EXPECT_GE(info->minimumWidth(), TwipsToPixels(1500, dpi));
    EXPECT_GE(info->minimumHeight(), TwipsToPixels(1000, dpi));
    info->resize(500, 300);
    QApplication::processEvents();
    QSplitter* splitter = info->Splitter();
    QWidget* handle = splitter->handle(1);
    const int nearest = TwipsToPixels(1000, dpi);
    const auto drag = [&](int dx) {
        const QPoint start = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, start);
        const QPoint to = start + QPoint(dx, 0);
        QMouseEvent move(QEvent::MouseMove, to, handle->mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &move);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
    };
    const int before = splitter->sizes().value(0);
    drag(-40);
    EXPECT_LT(splitter->sizes().value(0), before);  // the drag moves the splitter
    drag(-1000);
    EXPECT_GE(splitter->sizes().value(0), nearest);
    drag(2000);
    EXPECT_GE(splitter->sizes().value(1), nearest);
    EXPECT_GT(splitter->sizes().value(0), before);

    // Moved past the main window's corner, the window comes back inside its box.
    const QRect box = window->geometry();
    info->move(box.right() + 300, box.bottom() + 300);
    EXPECT_TRUE(box.contains(info->frameGeometry()))
        << info->frameGeometry().x() << "," << info->frameGeometry().y();
}

}  // namespace
}  // namespace korvalen
