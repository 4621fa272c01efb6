/*
 * Tests the main window (frmPpal) as built by the ShellTest fixture, driving it through RunCommand
 * keys, popup commands, simulated mouse and key events and direct signal emission. Results are
 * read back from the tool state in Tools().View(), the map control, menu and button state, the
 * status bar, and the shared Session(), RecentProjects() and Resources() singletons. The fixture
 * fields that the tests use hold either canned answers that the tests set (input, answer,
 * fileAnswer) or records that they read back (notAvailable, notices, dialogsRun, asked,
 * projectFilesAsked). MapToolsTest adds one square layer and zooms to its extent before each test,
 * so pixel-to-map conversions give fixed results.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <cmath>

#include "ShellFixture.h"
#include "core/clsMRU.h"
#include "core/frmPres.h"
#include "engine/Layer.h"
#include "engine/Map.h"
#include "foundation/AppShell.h"
#include "foundation/Messages.h"
#include "foundation/SessionState.h"
#include "foundation/Settings.h"
#include "foundation/Texts.h"
#include "lexvel/clsRecursos.h"
#include "mapview/MapController.h"
#include "mapview/clsZooms.h"
#include "mapview/queries/SpatialQuery.h"
#include "mapview/selection/SelectionModel.h"
#include "mapview/tips/TipCommands.h"
#include "mapview/tips/clsMapTip.h"
#include "project/ProjectDocument.h"
#include "project/grdGestor.h"
#include "project/properties/frmPropietats.h"
#include "symbology/frmEtiquetes.h"

namespace korvalen {
namespace {

// Finds a descendant widget of type T by object name. findChild returns null when no descendant
// has that name or when it is not a T, so callers compare the result with nullptr or assert on it.
template <class T>
T* Child(QWidget* parent, const char* name) {
    return parent->findChild<T*>(QString::fromLatin1(name));
}

// Checks the state of a freshly built window: caption, named controls, starting tool, pointer and
// pressed buttons, before any command has run.
TEST_F(ShellTest, StartsWithTheProgramCaptionAndNamedControls) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Korvalen 1.0 LT"));
    // Each name must resolve to a QWidget descendant. Streaming the name into the expectation
    // shows which one is missing when the check fails.
    for (const char* name : {"Mapa", "mapVista", "grdGestor", "stBar", "cboEscala", "picSplitV",
                             "picVista", "picLogoCont", "picLogo", "picFons", "pbPpal", "btnCancel",
                             "rbPpal", "tlbMenu", "tlbEines", "tlbEines2", "tlbEscala"}) {
        EXPECT_NE(Child<QWidget>(window.get(), name), nullptr) << name;
    }
    // The window carries a dynamic Qt property under this name, read back here as an int.
    EXPECT_EQ(window->property("VALMORA_KORVALEN_APLICACIO").toInt(), 1);
    // Tool 0 with pointer 1 is the starting pair, and "arrow" in the tool table below returns to
    // it.
    EXPECT_EQ(window->Tools().View().CurrentTool, 0);
    EXPECT_EQ(window->Mapa()->MousePointer(), 1);
    EXPECT_TRUE(window->ButtonPressed(QStringLiteral("showlayers")));
    EXPECT_FALSE(Child<QWidget>(window.get(), "pbPpal")->isVisible());
    EXPECT_FALSE(window->MenuItem(QStringLiteral("import71"))->isEnabled());
    // The scale combo box starts with 15 preset entries.
    EXPECT_EQ(window->ScaleBox()->count(), 15);
}

// Before any layer is loaded, the project commands stay off while "add" stays on. Adding the first
// layer shows the second tool bar and the scale bar and enables saving and zooming.
TEST_F(ShellTest, ProjectCommandsWaitForTheFirstLayer) {
    EXPECT_FALSE(Child<QWidget>(window.get(), "tlbEines2")->isVisible());
    EXPECT_FALSE(Child<QWidget>(window.get(), "tlbEscala")->isVisible());
    EXPECT_FALSE(window->Button(QStringLiteral("save"))->isEnabled());
    EXPECT_FALSE(window->Button(QStringLiteral("print"))->isEnabled());
    EXPECT_FALSE(window->MenuItem(QStringLiteral("zoomin"))->isEnabled());
    EXPECT_TRUE(window->Button(QStringLiteral("add"))->isEnabled());
    // AddSquareLayer returns the new layer's id, and an empty id would mean the layer was not
    // added.
    ASSERT_FALSE(AddSquareLayer().isEmpty());
    EXPECT_TRUE(Child<QWidget>(window.get(), "tlbEines2")->isVisible());
    EXPECT_TRUE(Child<QWidget>(window.get(), "tlbEscala")->isVisible());
    EXPECT_TRUE(window->Button(QStringLiteral("save"))->isEnabled());
    EXPECT_TRUE(window->MenuItem(QStringLiteral("zoomin"))->isEnabled());
    // With a layer loaded, a positive current scale is computed and its text fills the scale box.
    EXPECT_GT(window->Tools().CurrentScale(), 0.0);
    EXPECT_FALSE(window->ScaleBox()->currentText().isEmpty());
}

// Keys that the dispatcher cannot map raise the fixture's notAvailable count, but a key that
// matches a known pattern with no entry behind it does not.
TEST_F(ShellTest, UnknownKeysAreNotAvailable) {
    window->RunCommand(QStringLiteral("xyz"));
    // "mru" followed by two digits is outside the accepted pattern, so this is the second unknown
    // key, which gives the count of 2.
    window->RunCommand(QStringLiteral("mru10"));  // "mru" and one digit only
    EXPECT_EQ(notAvailable, 2);
    // "selmode3" matches the selection-mode pattern but has no menu entry. Neither the count nor
    // SearchMethod changes, and SearchMethod keeps its starting value of 6.
    window->RunCommand(QStringLiteral("selmode3"));  // in the range, no entry
    EXPECT_EQ(notAvailable, 2);
    EXPECT_EQ(window->Tools().View().SearchMethod, 6);
}

// Commands that no feature has registered yet count as not available. Commands that a built
// feature registers run their own handler instead.
TEST_F(ShellTest, LaterFeaturesRegisterTheirOwnCommands) {
    for (const char* key : {"print", "options", "ecw"}) {
        window->RunCommand(QString::fromLatin1(key));
    }
    // print, options and ecw have no handler at this point, so each adds one, which gives 3.
    EXPECT_EQ(notAvailable, 3);
    // The queries are built: their dialogs open.
    window->RunCommand(QStringLiteral("find"));
    window->RunCommand(QStringLiteral("selbylayer"));
    // "find" and "selbylayer" open their query dialogs, which the fixture records by name in the
    // order run, without touching the count.
    EXPECT_EQ(dialogsRun,
              (QStringList{QStringLiteral("frmBuscarMO"), QStringLiteral("frmEspacials")}));
    EXPECT_EQ(notAvailable, 3);
    int printed = 0;
    // Registering "print" now routes the key to this lambda, so the next run increments printed
    // and adds no notAvailable.
    window->Commands().Register(QStringLiteral("print"), [&] { ++printed; });
    window->RunCommand(QStringLiteral("print"));
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(notAvailable, 3);
    // The selection registers its own: clearing nothing is no notice.
    window->RunCommand(QStringLiteral("restore"));
    EXPECT_EQ(notAvailable, 3);
    // Commands that need an active layer do nothing without one.
    for (const char* key : {"properties", "layers", "labels", "table", "visible"}) {
        window->RunCommand(QString::fromLatin1(key));
    }
    EXPECT_EQ(notAvailable, 3);
    EXPECT_TRUE(notices.isEmpty());
}

// Some keys reach the dispatcher but answer with a notice text, collected in the order the
// commands ran.
TEST_F(ShellTest, NoticesOfTheDispatcher) {
    window->RunCommand(QStringLiteral("selall"));
    window->RunCommand(QStringLiteral("sincr"));
    window->RunCommand(QStringLiteral("import71"));
    ASSERT_EQ(notices.size(), 3);
    EXPECT_EQ(notices[0], GetText(1711));
    EXPECT_EQ(notices[1], GetText(1713));
    EXPECT_EQ(notices[2], GetText(1703));
}

// The "name" command asks for the project name through the fixture's input answer and applies it
// to the caption and the document.
TEST_F(ShellTest, ProjectNameQuestion) {
    // A cancelled input box leaves the caption untouched.
    input = InputCancelled();
    window->RunCommand(QStringLiteral("name"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Korvalen 1.0 LT"));
    input = QString();
    // An accepted empty name still rebuilds the caption, so the separator appears before the
    // program caption.
    window->RunCommand(QStringLiteral("name"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral(" - Korvalen 1.0 LT"));
    input = QStringLiteral("Roads");
    QStringList told;
    // TellCopies is captured to show that renaming announces itself exactly once, with the verb
    // "HOLA".
    QObject::connect(window.get(), &frmPpal::TellCopies,
                     [&](const QString& verb) { told << verb; });
    window->RunCommand(QStringLiteral("name"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Roads - Korvalen 1.0 LT"));
    EXPECT_EQ(window->Document().Name(), QStringLiteral("Roads"));
    EXPECT_EQ(told, QStringList{QStringLiteral("HOLA")});
}

// The menu mark (an icon) sits on one selection-mode item at a time. The key's index maps to
// SearchMethod as 0→9, 1→6, 2→2.
TEST_F(ShellTest, SelectionModesMoveTheMark) {
    // At start selmode1 carries the mark, which matches the starting SearchMethod of 6.
    EXPECT_FALSE(window->MenuItem(QStringLiteral("selmode1"))->icon().isNull());
    window->RunCommand(QStringLiteral("selmode0"));
    EXPECT_EQ(window->Tools().View().SearchMethod, 9);
    EXPECT_FALSE(window->MenuItem(QStringLiteral("selmode0"))->icon().isNull());
    EXPECT_TRUE(window->MenuItem(QStringLiteral("selmode1"))->icon().isNull());
    window->RunCommand(QStringLiteral("selmode2"));
    EXPECT_EQ(window->Tools().View().SearchMethod, 2);
    EXPECT_TRUE(window->MenuItem(QStringLiteral("selmode0"))->icon().isNull());
    window->RunCommand(QStringLiteral("selmode1"));
    EXPECT_EQ(window->Tools().View().SearchMethod, 6);
}

// Each tool key sets a tool number and a mouse pointer number on the map control, and tool buttons
// behave as a group where one pressed button releases the previous one.
TEST_F(ShellTest, ToolCommandsSetToolPointerAndButtons) {
    struct Case {
        const char* key;
        int tool;
        int pointer;
    };
    // The pairs are those the dispatcher assigns. For example "pan" gives tool 3 and pointer 53,
    // and "arrow" gives back tool 0 and pointer 1.
    for (const Case& c : {Case{"zoomin", 1, 51}, Case{"zoomout", 2, 52}, Case{"pan", 3, 53},
                          Case{"rule", 4, 2}, Case{"area", 5, 2}, Case{"arrow", 0, 1}}) {
        window->RunCommand(QString::fromLatin1(c.key));
        EXPECT_EQ(window->Tools().View().CurrentTool, c.tool) << c.key;
        EXPECT_EQ(window->Mapa()->MousePointer(), c.pointer) << c.key;
    }
    window->RunCommand(QStringLiteral("zoomin"));
    EXPECT_TRUE(window->ButtonPressed(QStringLiteral("zoomin")));
    window->RunCommand(QStringLiteral("pan"));
    EXPECT_FALSE(window->ButtonPressed(QStringLiteral("zoomin")));
    EXPECT_TRUE(window->ButtonPressed(QStringLiteral("pan")));

    // "selcirc" picks tool 7 with pointer 55 and presses the shared "select" button, which
    // releases "pan".
    window->RunCommand(QStringLiteral("selcirc"));
    EXPECT_EQ(window->Tools().View().CurrentTool, 7);
    EXPECT_EQ(window->Mapa()->MousePointer(), 55);
    EXPECT_TRUE(window->ButtonPressed(QStringLiteral("select")));
    EXPECT_FALSE(window->ButtonPressed(QStringLiteral("pan")));
    // Releasing "select" goes back to centring.
    window->SetButtonPressed(QStringLiteral("select"), false);
    window->RunCommand(QStringLiteral("select"));
    EXPECT_EQ(window->Tools().View().CurrentTool, 0);
    EXPECT_TRUE(window->ButtonPressed(QStringLiteral("arrow")));
    // "select_menu" presses it and takes the tool its picture shows.
    window->RunCommand(QStringLiteral("select_menu"));
    EXPECT_EQ(window->Tools().View().CurrentTool, 7);

    // The "hotlink" command follows its button: pressed, it gives tool 12 and pointer 57 and
    // releases "select"; released, it goes back to tool 0.
    window->SetButtonPressed(QStringLiteral("hotlink"), true);
    window->RunCommand(QStringLiteral("hotlink"));
    EXPECT_EQ(window->Tools().View().CurrentTool, 12);
    EXPECT_EQ(window->Mapa()->MousePointer(), 57);
    EXPECT_FALSE(window->ButtonPressed(QStringLiteral("select")));
    window->SetButtonPressed(QStringLiteral("hotlink"), false);
    window->RunCommand(QStringLiteral("hotlink"));
    EXPECT_EQ(window->Tools().View().CurrentTool, 0);
}

// "tip" opens the frmTip dialog. When the dialog does not confirm, the map tip stays off, its
// button stays up, and no notAvailable is counted.
TEST_F(ShellTest, TipsStayOffWhenTheirDialogIsCancelled) {
    window->RunCommand(QStringLiteral("tip"));
    EXPECT_EQ(dialogsRun, QStringList{QStringLiteral("frmTip")});
    EXPECT_EQ(notAvailable, 0);
    EXPECT_FALSE(window->Tips().Tip().On());
    EXPECT_FALSE(window->ButtonPressed(QStringLiteral("tip")));
}

// Switching the layer manager off hides the grid and the split bar, releases the button, and moves
// the map to the left border.
TEST_F(ShellTest, LayerManagerSwitchLaysTheWindowOut) {
    QWidget* grid = Child<QWidget>(window.get(), "grdGestor");
    EXPECT_TRUE(grid->isVisible());
    const int managerMapLeft = window->Mapa()->x();
    window->RunCommand(QStringLiteral("showlayers"));
    EXPECT_FALSE(Session().LayerManagerOn);
    EXPECT_FALSE(grid->isVisible());
    EXPECT_FALSE(Child<QWidget>(window.get(), "picSplitV")->isVisible());
    EXPECT_FALSE(window->ButtonPressed(QStringLiteral("showlayers")));
    // The border is 60 twips converted to pixels and rounded. For example, at 15 twips per pixel
    // the map moves to x = 4.
    EXPECT_EQ(window->Mapa()->x(), static_cast<int>(std::lround(60 / window->TwipsPerPixel())));
    window->RunCommand(QStringLiteral("showlayers"));
    // Switching the manager back on restores the map's left edge exactly, so that position must be
    // kept across the toggle.
    EXPECT_EQ(window->Mapa()->x(), managerMapLeft);
}

// Dragging the vertical split bar past the client's left edge clamps it to the 60-twip border
// rather than to zero.
TEST_F(ShellTest, SplitBarDraggedToTheEdgeStopsAtTheBorder) {
    QWidget* bar = Child<QWidget>(window.get(), "picSplitV");
    QWidget* client = bar->parentWidget();
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(2, 10));
    // QTest's mouseMove sends no held buttons, so the move is built by hand with LeftButton in the
    // button state to count as a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 10), bar->mapToGlobal(QPointF(2, 10)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    // The release point is the client's x = 0 mapped into the bar's own coordinates, which is as
    // far left as the drag can go.
    const QPoint farLeft = bar->mapFrom(client, QPoint(0, 10));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, farLeft);
    const int border = static_cast<int>(std::lround(60 / window->TwipsPerPixel()));
    EXPECT_EQ(bar->x(), border);
    // SplitLeft reports in twips, while bar->x() is in pixels after conversion.
    EXPECT_EQ(window->SplitLeft(), 60);
}

// Runs a spatial query between two loaded layers and checks the busy UI during the run, the result
// count and status text, and cancellation at the start.
TEST_F(ShellTest, SpatialQueryRunsWithTheBarAndStopsAtItsCancel) {
    std::vector<std::array<double, 3>> many;
    for (int i = 0; i < 50; ++i) {
        // Fifty squares spaced 30 units apart along x, with a size of 20. Per the note below,
        // those reaching into 0..1000 are i = 0..33, which is 34 squares.
        many.push_back({i * 30.0, 0.0, 20.0});
    }
    LayerRecord* squares = window->Document().FindLayer(AddLayer(WriteSquares("many", many)));
    LayerRecord* area = window->Document().FindLayer(AddSquareLayer(QStringLiteral("area")));
    ASSERT_TRUE(squares != nullptr && area != nullptr);
    auto* cancel = Child<QPushButton>(window.get(), "btnCancel");
    auto* bar = Child<QProgressBar>(window.get(), "pbPpal");
    QAction* query = window->MenuItem(QStringLiteral("selbylayer"));
    ASSERT_TRUE(query->isEnabled());

    // While the query runs, the window shows the bar and Cancel and refuses a second query.
    bool barShown = false, queryOff = false;
    // A zero-delay timer fires inside the event processing that the query does while running, so
    // it samples the UI mid-run rather than before or after it.
    QTimer::singleShot(0, window.get(), [&] {
        // The progress bar runs with a maximum of 1 here, and Cancel is shown with it.
        barShown = bar->isVisible() && cancel->isVisible() && bar->maximum() == 1;
        // While the query runs, Session().Busy is set and the menu item is disabled, so a second
        // query cannot start.
        queryOff = !query->isEnabled() && Session().Busy;
    });
    EXPECT_EQ(RunSpatialQuery({squares, area, 6, 0.0}, window->Selection(), *window), 34);
    EXPECT_TRUE(barShown);
    EXPECT_TRUE(queryOff);
    // Once the query returns, the bar, Cancel and the busy flag are all cleared, and the query
    // item is enabled again.
    EXPECT_FALSE(bar->isVisible() || cancel->isVisible() || Session().Busy);
    EXPECT_TRUE(query->isEnabled());
    EXPECT_EQ(window->Selection().Count(), 34);  // the squares reaching into 0..1000
    // The status text is built from the found count and the layer's display name.
    EXPECT_EQ(window->StatusMessage(), GetText(57, 34, squares->displayName));

    // Cancel pressed as the query starts: nothing found yet, and that replaces the selection.
    QTimer::singleShot(0, cancel, [cancel] { cancel->click(); });
    EXPECT_EQ(RunSpatialQuery({squares, area, 6, 0.0}, window->Selection(), *window), 0);
    EXPECT_TRUE(window->Selection().Empty());
    // Both the busy flag and the cancel request are reset after a cancelled run, so the next query
    // starts clean.
    EXPECT_FALSE(Session().Busy || Session().CancelRequested);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(window->StatusMessage(), GetText(64));
    // Nothing found again: the selection does not change, the panel still leaves the count.
    QTimer::singleShot(0, cancel, [cancel] { cancel->click(); });
    // With the selection already empty, a second empty result leaves the same status text.
    EXPECT_EQ(RunSpatialQuery({squares, area, 6, 0.0}, window->Selection(), *window), 0);
    EXPECT_EQ(window->StatusMessage(), GetText(64));
}

// Cancel only raises Session().CancelRequested while the window is busy, and leaving the busy
// state clears both flags.
TEST_F(ShellTest, ProgressCancelAndBusy) {
    auto* cancel = Child<QPushButton>(window.get(), "btnCancel");
    auto* progress = Child<QProgressBar>(window.get(), "pbPpal");
    window->ShowProgress(0, 10);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_TRUE(cancel->isVisible());
    EXPECT_EQ(progress->maximum(), 10);
    // No operation is running, so the click is ignored.
    cancel->click();
    EXPECT_FALSE(Session().CancelRequested);  // nothing runs
    window->SetBusy(true);
    // Entering the busy state disables the spatial query.
    EXPECT_FALSE(window->MenuItem(QStringLiteral("selbylayer"))->isEnabled());
    cancel->click();
    EXPECT_TRUE(Session().CancelRequested);
    window->SetBusy(false);
    EXPECT_FALSE(Session().Busy);
    EXPECT_FALSE(Session().CancelRequested);
    // No project: the spatial query stays off after the busy state too.
    EXPECT_FALSE(window->MenuItem(QStringLiteral("selbylayer"))->isEnabled());
    // After the busy state has ended, the same ShowProgress call no longer shows the bar or
    // Cancel.
    window->ShowProgress(0, 10);
    EXPECT_FALSE(progress->isVisible());
    EXPECT_FALSE(cancel->isVisible());
    // Closing while busy stops the operation; the window goes once it has.
    window->SetBusy(true);
    // Closing while busy is refused. The refusal turns into a cancel request, and the window stays
    // open.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(Session().CancelRequested);
    window->SetBusy(false);
    // The close is completed after the busy state ends and pending events are processed, so the
    // window is hidden only after processEvents.
    QApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
}

// ShowSelectionMessage with no arguments shows the text for nothing selected plus the "info"
// image, and disables the dbase export.
TEST_F(ShellTest, SelectionMessage) {
    window->ShowSelectionMessage();
    EXPECT_EQ(window->StatusMessage(), GetText(64));
    EXPECT_EQ(window->StatusImageKey(), QStringLiteral("info"));
    EXPECT_FALSE(window->MenuItem(QStringLiteral("dbase"))->isEnabled());
    const QString id = AddSquareLayer(QStringLiteral("roads"));
    // With a count and a layer id, the text is built from the count and the layer's display name,
    // no image is shown, and the export is enabled.
    window->ShowSelectionMessage(3, id);
    EXPECT_EQ(window->StatusMessage(),
              GetText(57, 3, window->Document().FindLayer(id)->displayName));
    EXPECT_EQ(window->StatusImageKey(), QString());
    EXPECT_TRUE(window->MenuItem(QStringLiteral("dbase"))->isEnabled());
}

// The dbase export asks for the output file before checking the selection.
TEST_F(ShellTest, DbaseExportAsksForTheFileFirst) {
    // The fixture treats a cleared fileAnswer as a cancelled file dialog, and the command then
    // stops with no notice.
    fileAnswer.clear();  // cancelled: no message at all
    window->RunCommand(QStringLiteral("dbase"));
    EXPECT_TRUE(notices.isEmpty());
    // Nothing selected: nothing to write.
    fileAnswer = dir.filePath(QStringLiteral("out"));
    window->RunCommand(QStringLiteral("dbase"));
    EXPECT_EQ(notices, QStringList{GetText(1716)});
    EXPECT_EQ(notAvailable, 0);
}

// RetranslateBars re-reads every text source after a language switch: menu items, tool tips, popup
// items with their shortcut suffix, submenu titles, labels, empty recent entries and the Cancel
// button.
TEST_F(ShellTest, RetranslateBarsSwitchesEveryText) {
    const QString englishOpen = window->MenuItem(QStringLiteral("open"))->text();
    Resources().Language(0);
    window->RetranslateBars();
    EXPECT_EQ(window->MenuItem(QStringLiteral("open"))->text(), GetText(102));
    EXPECT_NE(window->MenuItem(QStringLiteral("open"))->text(), englishOpen);
    EXPECT_EQ(window->Button(QStringLiteral("zoomin"))->toolTip(), GetText(321));
    EXPECT_EQ(window->PopupItem(QStringLiteral("mapa"), QStringLiteral("zoomin"))->text(),
              GetText(252) + QStringLiteral("\t+"));
    EXPECT_EQ(window->SubMenu(QStringLiteral("mnuFile"))->title(), GetText(100));
    EXPECT_EQ(Child<QLabel>(window.get(), "lblEscala")->text(), GetText(350));
    EXPECT_EQ(window->MenuItem(QStringLiteral("mru0"))->text(), GetText(115));
    EXPECT_EQ(Child<QPushButton>(window.get(), "btnCancel")->text(), GetText(52));
    // Language 3 brings back the text captured before the first switch, so the bars can switch in
    // both directions.
    Resources().Language(3);
    window->RetranslateBars();
    EXPECT_EQ(window->MenuItem(QStringLiteral("open"))->text(), englishOpen);
}

// A modified project makes close ask whether to save. The answer decides whether the window stays,
// writes a file first, or goes.
TEST_F(ShellTest, CloseAsksToSaveAChangedProject) {
    QStringList told;
    QObject::connect(window.get(), &frmPpal::TellCopies,
                     [&](const QString& verb) { told << verb; });
    window->Document().SetModified(true);
    // Cancel refuses the close, and the question is asked once.
    answer = QMessageBox::Cancel;
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    // The close announces "ADEU" before asking. When the window stays, it announces "HOLA" again.
    EXPECT_EQ(asked, QStringList{GetText(1680)});
    // Goodbye first; the window stays, so it greets the other copies again.
    EXPECT_EQ(told, (QStringList{QStringLiteral("ADEU"), QStringLiteral("HOLA")}));
    // Yes asks where to save a project that has no file yet; when that is
    // cancelled nothing is written and the window stays.
    ASSERT_FALSE(AddSquareLayer().isEmpty());
    window->Document().SetModified(true);
    answer = QMessageBox::Yes;
    // Yes on a project with no file asks for a save path. The recorded flag is true here, while
    // the open ask in RecentProjectsMenu records false. A cancelled path writes nothing and
    // refuses the close.
    EXPECT_FALSE(window->close());
    EXPECT_EQ(projectFilesAsked, QList<bool>{true});
    // Written: the window closes.
    fileAnswer = dir.filePath(QStringLiteral("kept.pjk"));
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(QFileInfo::exists(fileAnswer));
}

// Answering No discards the changes: the window hides, the map's layers are removed, and the
// modified flag is cleared.
TEST_F(ShellTest, CloseWithoutSavingDiscards) {
    AddSquareLayer();
    window->Document().SetModified(true);
    answer = QMessageBox::No;
    window->RunCommand(QStringLiteral("quit"));
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->Mapa()->Layers().Count(), 0u);
    EXPECT_FALSE(window->Document().Modified());
}

// The recent-projects menu lists the latest addition first. It disables empty slots, and an entry
// that fails to open is dropped from the list.
TEST_F(ShellTest, RecentProjectsMenu) {
    QStringList files;
    // The files exist but are empty, so they are listed but cannot be opened as projects.
    for (const char* name : {"a.pjk", "b.pjk"}) {
        files << dir.filePath(QString::fromLatin1(name));
        QFile f(files.last());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    RecentProjects().Add(files[0]);
    RecentProjects().Add(files[1]);
    window->RefreshRecentMenu();
    EXPECT_TRUE(window->MenuItem(QStringLiteral("mru0"))->isEnabled());
    // b.pjk was added last and appears first as mru0.
    EXPECT_TRUE(window->MenuItem(QStringLiteral("mru0"))->text().endsWith(QStringLiteral("b.pjk")));
    EXPECT_FALSE(window->MenuItem(QStringLiteral("mru2"))->isEnabled());
    // With two entries, slots mru2 and mru3 stay disabled with the empty-entry text, and no mru4
    // item exists, so the menu has four slots here.
    EXPECT_EQ(window->MenuItem(QStringLiteral("mru3"))->text(), GetText(115));
    EXPECT_EQ(window->MenuItem(QStringLiteral("mru4")), nullptr);
    // A project that cannot be opened leaves the list.
    window->RunCommand(QStringLiteral("mru1"));
    EXPECT_EQ(RecentProjects().Count(), 1);
    EXPECT_EQ(RecentProjects().Item(1), files[1]);
    EXPECT_FALSE(window->MenuItem(QStringLiteral("mru1"))->isEnabled());
    // An entry past the end hands an empty path to the open-project
    // operation, which asks for the file; cancelled, it removes nothing.
    window->RunCommand(QStringLiteral("mru3"));
    EXPECT_EQ(projectFilesAsked, QList<bool>{false});
    EXPECT_EQ(RecentProjects().Count(), 1);
}

// The number of recent-entry menu items is fixed when the window is built, from RecentProjects'
// maximum at that time.
TEST(ShellMenuTest, RecentEntriesFollowTheSetting) {
    // The shared session, settings and recent list are reset by hand because this test builds its
    // own window without the fixture.
    Session() = SessionState();
    AppSettings() = Settings();
    RecentProjects().Clear();
    RecentProjects().SetMaxMRUs(6);
    frmPpal window;
    for (int i = 0; i < 6; ++i) {
        EXPECT_NE(window.MenuItem(QStringLiteral("mru") + QString::number(i)), nullptr);
    }
    // With a maximum of 6 the items run from mru0 to mru5. MenuItem returns null for mru6 and for
    // any unknown key.
    EXPECT_EQ(window.MenuItem(QStringLiteral("mru6")), nullptr);
    EXPECT_EQ(window.MenuItem(QStringLiteral("zjk")), nullptr);
    // The shared list is restored to a maximum of 4 and emptied, which the other tests in this
    // file expect.
    RecentProjects().SetMaxMRUs(4);
    RecentProjects().Clear();
}

// --- map tools at control positions ---

class MapToolsTest : public ShellTest {
protected:
    // The layer must exist and the view must be zoomed to its extent and redrawn before the tests
    // read the extent, scale or pixel mapping.
    void SetUp() override {
        ShellTest::SetUp();
        id = AddSquareLayer();
        ASSERT_FALSE(id.isEmpty());
        map = window->Mapa();
        window->RunCommand(QStringLiteral("zoomextension"));
        Redraw();
    }
    // Converts a pixel position on the map control to map coordinates through the control's
    // current view.
    engine::Point At(QPoint pixel) const { return map->PixelToMap(QPointF(pixel)); }
    // The map length of a run of pixels.
    double Units(int pixels) const { return At(QPoint(pixels, 0)).X - At(QPoint(0, 0)).X; }
    QString id;
    engine::Map* map = nullptr;
};

// The starting arrow tool re-centres the view on the clicked point without changing the extent
// width.
TEST_F(MapToolsTest, CentreToolCentresOnTheClick) {
    const QPoint click(map->width() / 4, map->height() / 3);
    const engine::Point p = At(click);
    const double width = map->Extent().Width();
    QTest::mouseClick(map, Qt::LeftButton, {}, click);
    const engine::Point centre = map->Extent().Center();
    // The tolerance is 1% of the view width, which allows for pixel rounding of the click.
    EXPECT_NEAR(centre.X, p.X, width / 100);
    EXPECT_NEAR(centre.Y, p.Y, width / 100);
    EXPECT_NEAR(map->Extent().Width(), width, 1e-6 * width);
}

// With zoomin, a click halves the extent width and the scale and centres on the click. zoomout at
// the same pixel doubles it back. For example, a width of 1000 goes to 500 and back to 1000.
TEST_F(MapToolsTest, ZoomInClickAndZoomOutClick) {
    window->RunCommand(QStringLiteral("zoomin"));
    const double width = map->Extent().Width();
    const double scale = window->Tools().CurrentScale();
    const QPoint click(map->width() / 3, map->height() / 2);
    const engine::Point p = At(click);
    QTest::mouseClick(map, Qt::LeftButton, {}, click);
    EXPECT_NEAR(map->Extent().Width(), width / 2, width * 1e-6);
    // The scale is compared within 1 unit because it is derived from the extent and the control's
    // pixel size.
    EXPECT_NEAR(window->Tools().CurrentScale(), scale / 2, 1.0);
    EXPECT_NEAR(map->Extent().Center().X, p.X, width / 100);

    window->RunCommand(QStringLiteral("zoomout"));
    QTest::mouseClick(map, Qt::LeftButton, {}, click);
    EXPECT_NEAR(map->Extent().Width(), width, width * 1e-6);
}

// Dragging with zoomin zooms to the dragged rectangle instead of halving around a point.
TEST_F(MapToolsTest, ZoomInDragZoomsToTheRectangle) {
    window->RunCommand(QStringLiteral("zoomin"));
    const QPoint from(map->width() / 4, map->height() / 4);
    const QPoint to(map->width() / 2, map->height() / 2);
    const engine::Point a = At(from);
    const engine::Point b = At(to);
    QTest::mousePress(map, Qt::LeftButton, {}, from);
    // The move carries LeftButton in its button state so the control treats it as a drag between
    // press and release.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), map->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(map, &move);
    QTest::mouseRelease(map, Qt::LeftButton, {}, to);
    const engine::Rectangle extent = map->Extent();
    // The control widens the rectangle to its own proportions.
    EXPECT_LE(extent.Left, std::min(a.X, b.X) + 1.0);
    EXPECT_GE(extent.Right, std::max(a.X, b.X) - 1.0);
    EXPECT_LT(extent.Width(), 1000.0);
}

// With the current scale forced to 0, a zoomin click leaves the extent exactly as it was.
TEST_F(MapToolsTest, ZoomInDoesNothingWithoutAScale) {
    window->RunCommand(QStringLiteral("zoomin"));
    window->Tools().View().CurrentScale = 0.0;
    const engine::Rectangle before = map->Extent();
    QTest::mouseClick(map, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(map->Extent(), before);
}

TEST_F(MapToolsTest, MouseMoveShowsFlooredCoordinates) {
    // CoordinateText floors both values: -0.5 becomes -1 and 2.9 becomes 2.
    EXPECT_EQ(MapController::CoordinateText(-0.5, 2.9), GetText(1303, -1, 2));
    const QPoint at(map->width() / 2, map->height() / 2);
    QTest::mouseMove(map, at);
    const engine::Point p = At(at);
    EXPECT_EQ(window->CoordinatesText(), MapController::CoordinateText(p.X, p.Y));
}

// Selection tools only emit shapeDrawn with the shape, the tool number and the keyboard modifiers
// held; nothing is searched in this test.
TEST_F(MapToolsTest, SelectionToolsHandOnTheirShape) {
    // Nothing searches yet: the shape and the keys held go out for the selection to come.
    std::vector<std::tuple<std::size_t, int, Qt::KeyboardModifiers>> drawn;
    QObject::connect(&window->Tools(), &MapController::shapeDrawn,
                     [&](const engine::Shape& shape, int tool, Qt::KeyboardModifiers keys) {
                         // Only the shape's variant index is kept, so the check is on which kind
                         // of shape was drawn, not on its coordinates.
                         drawn.emplace_back(shape.index(), tool, keys);
                     });
    window->RunCommand(QStringLiteral("selrect"));
    QTest::mouseClick(map, Qt::LeftButton, Qt::ShiftModifier, QPoint(20, 20));
    // A click without a drag still yields a rectangle for tool 8. The modifiers are passed through
    // unchanged, and Shift plus Control is kept as is.
    QTest::mouseClick(map, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, QPoint(20, 20));
    window->SetButtonPressed(QStringLiteral("hotlink"), true);
    // The hotlink button is pressed before its command, so the command picks tool 12 rather than
    // falling back to tool 0.
    window->RunCommand(QStringLiteral("hotlink"));
    QTest::mouseClick(map, Qt::LeftButton, {}, QPoint(20, 20));
    // Default-constructed shapes give the variant indices to compare against.
    const std::size_t rectangle = engine::Shape(engine::Rectangle()).index();
    const std::size_t point = engine::Shape(engine::Point()).index();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0], std::make_tuple(rectangle, 8, Qt::KeyboardModifiers(Qt::ShiftModifier)));
    EXPECT_EQ(drawn[1], std::make_tuple(rectangle, 8, Qt::ShiftModifier | Qt::ControlModifier));
    EXPECT_EQ(drawn[2], std::make_tuple(point, 12, Qt::KeyboardModifiers()));
}

// A right click on the map opens the "mapa" popup, and that popup's zoomin acts around the point
// that was right-clicked.
TEST_F(MapToolsTest, RightButtonShowsTheMapMenu) {
    QMenu* menu = window->Popup(QStringLiteral("mapa"));
    QTest::mouseClick(map, Qt::RightButton, {}, QPoint(30, 30));
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
    // Its "zoomin" acts at the clicked point.
    const double width = map->Extent().Width();
    window->RunPopupCommand(QStringLiteral("mapa"), QStringLiteral("zoomin"));
    EXPECT_NEAR(map->Extent().Width(), width / 2, width * 1e-6);
}

// Keypad + divides the width by 1.2, keypad − multiplies it back, and Control with keypad + halves
// it. For example, 1200 goes to 1000, back to 1200, then to 600.
TEST_F(MapToolsTest, KeypadZoom) {
    const double width = map->Extent().Width();
    QTest::keyClick(map, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_NEAR(map->Extent().Width(), width / 1.2, width * 1e-6);
    QTest::keyClick(map, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_NEAR(map->Extent().Width(), width, width * 1e-6);
    QTest::keyClick(map, Qt::Key_Plus, Qt::KeypadModifier | Qt::ControlModifier);
    EXPECT_NEAR(map->Extent().Width(), width / 2, width * 1e-6);
    // Elsewhere in the window only the keypad zooms; on the map the main keyboard's "+" does too.
    QTest::keyClick(window->ScaleBox()->lineEdit(), Qt::Key_Plus);
    EXPECT_NEAR(map->Extent().Width(), width / 2, width * 1e-6);
    // A plain + on the map does zoom, dividing the half width by 1.2 again, to width/2.4.
    QTest::keyClick(map, Qt::Key_Plus);
    EXPECT_NEAR(map->Extent().Width(), width / 2 / 1.2, width * 1e-6);
}

// Text typed into the scale box is parsed on Return, with a dot read as a thousands separator, so
// "1:50.000" zooms to a scale of 50000.
TEST_F(MapToolsTest, ScaleBoxZoomsToTheTypedScale) {
    QComboBox* box = window->ScaleBox();
    box->lineEdit()->setText(QStringLiteral("1:50.000"));
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    EXPECT_NEAR(window->Tools().CurrentScale(), 50000, 2);
    EXPECT_EQ(box->currentText(), QStringLiteral("1:50.000"));
    const double scale = window->Tools().CurrentScale();
    // Text that is not a number, zero, negative, or has no number after the colon is rejected, and
    // the scale stays exactly as it was.
    for (const char* text : {"abc", "0", "-5", "1:"}) {
        box->lineEdit()->setText(QString::fromLatin1(text));
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(window->Tools().CurrentScale(), scale) << text;
    }
    // The activated signal is emitted directly with the preset's index to simulate choosing it
    // from the list.
    box->activated(box->findText(QStringLiteral("1:10.000")));
    EXPECT_NEAR(window->Tools().CurrentScale(), 10000, 2);
}

// The map control's layer visibility is recomputed on each ZoomToScale from the record's visible
// flag and its scale range.
TEST_F(MapToolsTest, ScaleRangeRuleHidesLayersOutsideTheirRange) {
    LayerRecord* record = window->Document().FindLayer(id);
    ASSERT_NE(record, nullptr);
    record->visible = true;
    record->minScale = 50000;
    record->maxScale = -1;
    window->Tools().ZoomToScale(25000);
    EXPECT_FALSE(map->Layers().Item(0)->Visible);
    // A scale exactly equal to minScale counts as inside the range, so the layer shows at 50000.
    window->Tools().ZoomToScale(50000);
    EXPECT_TRUE(map->Layers().Item(0)->Visible);
    // With the record's own flag off, the layer stays hidden at 60000 whatever the range says.
    record->visible = false;
    window->Tools().ZoomToScale(60000);
    EXPECT_FALSE(map->Layers().Item(0)->Visible);
}

// clsZooms keeps a 1-based history of extents with a current position that drives zoomprevious and
// zoomnext.
TEST_F(MapToolsTest, ExtentHistoryEnablesItsCommands) {
    clsZooms& zooms = window->Zooms();
    zooms.Clear();
    window->RunCommand(QStringLiteral("zoomextension"));
    Redraw();
    // Four halvings, each redrawn. After them the history holds 4 steps and the position is at the
    // last, so zoomnext is disabled.
    for (double factor : {0.5, 0.5, 0.5, 0.5}) {
        window->Tools().ZoomBy(factor);
        Redraw();
    }
    EXPECT_EQ(zooms.Count(), 4);
    EXPECT_EQ(zooms.Position(), 4);
    EXPECT_FALSE(window->Button(QStringLiteral("zoomnext"))->isEnabled());
    EXPECT_TRUE(window->Button(QStringLiteral("zoomprevious"))->isEnabled());
    const engine::Rectangle third = zooms.Item(3);
    // Stepping back moves the position to 3 and restores that extent without appending a new step.
    window->RunCommand(QStringLiteral("zoomprevious"));
    Redraw();
    EXPECT_EQ(zooms.Position(), 3);
    EXPECT_EQ(zooms.Count(), 4);  // the step back is not recorded again
    EXPECT_NEAR(map->Extent().Width(), third.Width(), third.Width() * 1e-9);
    EXPECT_TRUE(window->Button(QStringLiteral("zoomnext"))->isEnabled());
    EXPECT_TRUE(window->MenuItem(QStringLiteral("zoomnext"))->isEnabled());
    // A later redraw of the same view (new symbols) keeps the steps ahead.
    window->RunCommand(QStringLiteral("refresh"));
    Redraw();
    EXPECT_EQ(zooms.Position(), 3);
    EXPECT_EQ(zooms.Count(), 4);
    window->RunCommand(QStringLiteral("zoomprevious"));
    Redraw();
    // Position goes back to 2. A new zoom from there drops steps 3 and 4 and appends one, which
    // gives count 3 at position 3 with nothing ahead.
    window->Tools().ZoomBy(3.0);
    Redraw();
    EXPECT_EQ(zooms.Count(), 3);
    EXPECT_EQ(zooms.Position(), 3);
    EXPECT_FALSE(window->Button(QStringLiteral("zoomnext"))->isEnabled());
}

// "fullview" shows the overview with the active layer alone. Running it again with the same layer
// switches it off, and a right click on the overview also switches it off and clears its layer.
TEST_F(MapToolsTest, OverviewShowsTheActiveLayerAndSwitchesOff) {
    window->Document().SetActiveLayer(window->Document().FindLayer(id));
    window->RunCommand(QStringLiteral("fullview"));
    EXPECT_TRUE(window->Tools().View().OverviewOn);
    EXPECT_EQ(window->Tools().OverviewLayer(), id);
    EXPECT_TRUE(window->MapVista()->isVisible());
    EXPECT_EQ(window->MapVista()->Layers().Count(), 1u);
    // The frame of the main view is drawn in red on the overview.
    const QImage picture = window->MapVista()->Picture();
    // The overview picture is scanned for one strongly red pixel (red above 200, green and blue
    // below 60) as evidence that the main view's frame was drawn.
    bool red = false;
    for (int y = 0; y < picture.height() && !red; ++y) {
        for (int x = 0; x < picture.width() && !red; ++x) {
            const QColor c = picture.pixelColor(x, y);
            red = c.red() > 200 && c.green() < 60 && c.blue() < 60;
        }
    }
    EXPECT_TRUE(red);
    window->RunCommand(QStringLiteral("fullview"));  // the same layer: off
    EXPECT_FALSE(window->Tools().View().OverviewOn);
    EXPECT_FALSE(window->MapVista()->isVisible());
    window->RunCommand(QStringLiteral("fullview"));
    EXPECT_TRUE(window->Tools().View().OverviewOn);
    QTest::mouseClick(window->MapVista(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_FALSE(window->Tools().View().OverviewOn);
    EXPECT_EQ(window->Tools().OverviewLayer(), QString());
}

// Dropping a folder walks it and its sub-folders and adds every layer file found. The two new
// layers join the one from SetUp, which makes 3.
TEST_F(MapToolsTest, DroppedFolderAddsItsLayers) {
    QDir(dir.path()).mkpath(QStringLiteral("drop/sub"));
    const QString top = WriteSquares(QStringLiteral("drop/top"), {{0, 0, 10}});
    const QString inner = WriteSquares(QStringLiteral("drop/sub/inner"), {{5, 5, 10}});
    ASSERT_FALSE(top.isEmpty());
    ASSERT_FALSE(inner.isEmpty());
    bool accept = false;
    // DragOver reports through the pointer whether the drop would be accepted: a folder is
    // accepted, and an empty list is not.
    emit map->DragOver(QStringList{dir.filePath(QStringLiteral("drop"))}, &accept);
    EXPECT_TRUE(accept);
    emit map->DragOver(QStringList{}, &accept);
    EXPECT_FALSE(accept);
    emit map->DragDrop(QStringList{dir.filePath(QStringLiteral("drop"))});
    ASSERT_EQ(map->Layers().Count(), 3u);
    // The sub-folder comes after the files of its parent, so it lies on top.
    EXPECT_EQ(QString::fromStdString(map->Layers().Item(0)->Name), QStringLiteral("inner (1)"));
    EXPECT_EQ(QString::fromStdString(map->Layers().Item(1)->Name), QStringLiteral("top (1)"));
}

// Length and area measuring run on clicks, Return finishes the shape, and a right click abandons
// it without opening the map menu.
TEST_F(MapToolsTest, MeasuringToolsReportLengthAndArea) {
    const QPoint a(100, 100);
    const QPoint b(200, 100);
    const QPoint c(200, 200);
    const double length = Units(100);
    window->RunCommand(QStringLiteral("rule"));
    QTest::mouseClick(map, Qt::LeftButton, {}, a);
    QTest::mouseClick(map, Qt::LeftButton, {}, b);
    QTest::keyClick(map, Qt::Key_Return);
    // For one 100-pixel segment the rounded map length fills both places in the status text.
    const QString whole = QString::number(static_cast<qint64>(std::nearbyint(length)));
    EXPECT_EQ(window->StatusMessage(), GetText(1302, whole, whole));
    EXPECT_EQ(window->StatusImageKey(), QStringLiteral("rule"));

    window->RunCommand(QStringLiteral("area"));
    for (const QPoint& p : {a, b, c}) {
        QTest::mouseClick(map, Qt::LeftButton, {}, p);
    }
    QTest::keyClick(map, Qt::Key_Return);
    EXPECT_EQ(window->StatusImageKey(), QStringLiteral("area"));
    // The three points form a right triangle with both legs Units(100), so the area is length²/2,
    // divided by 10000 as the status shows it.
    const double hectares = length * length / 2.0 / 10000.0;
    const QString shown = window->StatusMessage();
    // Only the first five characters of the template are compared, because the rest depends on the
    // formatted number.
    EXPECT_TRUE(shown.startsWith(GetText(2053, QString()).left(5))) << shown.toStdString();
    QString number = shown;
    // Everything except digits and separators is stripped, and the rest is parsed in the current
    // locale, which also handles a comma decimal separator.
    number.remove(QRegularExpression(QStringLiteral("[^0-9.,]")));
    EXPECT_NEAR(QLocale().toDouble(number), hectares, 0.001);

    // Abandoned with the right button: nothing changes.
    window->ShowStatusMessage(QStringLiteral("before"));
    window->RunCommand(QStringLiteral("rule"));
    QTest::mouseClick(map, Qt::LeftButton, {}, a);
    QTest::mouseClick(map, Qt::RightButton, {}, b);
    QTest::keyClick(map, Qt::Key_Return);
    EXPECT_EQ(window->StatusMessage(), QStringLiteral("before"));
    // The right button only abandoned the line: the map menu stays closed.
    EXPECT_FALSE(window->Popup(QStringLiteral("mapa"))->isVisible());
}

// Panning shows pointer 54 while the button is held and 53 after release. A 50-pixel drag to the
// right moves the extent left by Units(50) and keeps its width.
TEST_F(MapToolsTest, PanToolDragsTheMap) {
    window->RunCommand(QStringLiteral("pan"));
    const engine::Rectangle before = map->Extent();
    const QPoint from(100, 100);
    const QPoint to(150, 100);
    QTest::mousePress(map, Qt::LeftButton, {}, from);
    EXPECT_EQ(map->MousePointer(), 54);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), map->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(map, &move);
    QTest::mouseRelease(map, Qt::LeftButton, {}, to);
    EXPECT_EQ(map->MousePointer(), 53);
    const double moved = Units(50);
    // The tolerance is 1/50 of the move, about one pixel's worth of map units.
    EXPECT_NEAR(map->Extent().Left, before.Left - moved, moved / 50);
    EXPECT_NEAR(map->Extent().Width(), before.Width(), before.Width() * 1e-9);
}

// While a rectangle selection is dragged, the status shows its width and height in map units,
// truncated to integers.
TEST_F(MapToolsTest, RectangleSelectionShowsItsSizeWhileDragging) {
    window->RunCommand(QStringLiteral("selrect"));
    QTest::mousePress(map, Qt::LeftButton, {}, QPoint(100, 100));
    QMouseEvent move(QEvent::MouseMove, QPointF(130, 120), map->mapToGlobal(QPointF(130, 120)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(map, &move);
    const engine::Point a = At(QPoint(100, 100));
    const engine::Point b = At(QPoint(130, 120));
    EXPECT_EQ(window->StatusMessage(), GetText(1301, static_cast<qint64>(std::fabs(b.X - a.X)),
                                               static_cast<qint64>(std::fabs(b.Y - a.Y))));
    QTest::mouseRelease(map, Qt::LeftButton, {}, QPoint(130, 120));
    window->ShowStatusMessage(QString());
    // After the release, a move that still carries LeftButton in its state does not count as a
    // drag, so no size is shown.
    QApplication::sendEvent(map, &move);  // no press held: no size
    EXPECT_EQ(window->StatusMessage(), QString());
}

// The information mode presses both the info and select buttons and sets tool 6. It is switched
// off by the same key or by any tool that does not select.
TEST_F(ShellTest, InformationToolPressesTheSelectionTool) {
    window->RunCommand(QStringLiteral("info_menu"));
    EXPECT_TRUE(Session().InfoOn);
    EXPECT_TRUE(window->ButtonPressed(QStringLiteral("info")));
    EXPECT_TRUE(window->ButtonPressed(QStringLiteral("select")));
    EXPECT_EQ(window->Tools().View().CurrentTool, 6);
    // Nothing selected, nothing to show: no window is loaded.
    EXPECT_EQ(notAvailable, 0);
    EXPECT_FALSE(Session().InfoWindowOpen);
    window->RunCommand(QStringLiteral("info_menu"));
    EXPECT_FALSE(Session().InfoOn);
    // Popup "info" toggles the button first.
    window->RunPopupCommand(QStringLiteral("mapa"), QStringLiteral("info"));
    EXPECT_TRUE(Session().InfoOn);
    // A tool that is not a selection tool switches the information off.
    Session().InfoWindowOpen = true;
    window->RunCommand(QStringLiteral("zoomin"));
    EXPECT_FALSE(Session().InfoOn);
    EXPECT_FALSE(window->ButtonPressed(QStringLiteral("info")));
}

// The grid's layer menu shows item texts that match the layer's state. Its commands act on the
// active layer, and hiding a layer also turns the map tips off.
TEST_F(ShellTest, ManagerPopupFitsTheLayer) {
    const QString id = AddSquareLayer();
    LayerRecord* record = window->Document().FindLayer(id);
    ASSERT_NE(record, nullptr);
    record->visible = true;
    record->expanded = false;
    auto* manager = window->findChild<grdGestor*>(QStringLiteral("grdGestor"));
    ASSERT_NE(manager, nullptr);
    // Emitting the grid's signal directly opens the "gestor" popup for this record at the given
    // point.
    emit manager->LayerMenuRequested(record, QPoint(10, 10));
    QMenu* menu = window->Popup(QStringLiteral("gestor"));
    EXPECT_TRUE(menu->isVisible());
    // With the layer visible and collapsed, the two items show the texts for switching it off and
    // for expanding it.
    EXPECT_EQ(window->PopupItem(QStringLiteral("gestor"), QStringLiteral("visible"))->text(),
              GetText(266));
    EXPECT_EQ(window->PopupItem(QStringLiteral("gestor"), QStringLiteral("expand"))->text(),
              GetText(272));
    menu->hide();
    // The popup's commands act on the active layer, so the layer is made active before "expand"
    // runs.
    window->Document().SetActiveLayer(window->Document().FindLayer(id));
    window->RunPopupCommand(QStringLiteral("gestor"), QStringLiteral("expand"));
    EXPECT_TRUE(record->expanded);
    // Switching a layer off also switches the map tips off.
    window->Tips().Tip().SetOn(true);
    window->SetButtonPressed(QStringLiteral("tip"), true);
    window->RunPopupCommand(QStringLiteral("gestor"), QStringLiteral("visible"));
    EXPECT_FALSE(record->visible);
    EXPECT_TRUE(window->Document().Modified());
    EXPECT_FALSE(window->Tips().Tip().On());
    EXPECT_FALSE(window->ButtonPressed(QStringLiteral("tip")));
}

// frmPres built with true hides the close button; built with false it shows it with its text, the
// product label with the version, and an underlined mail label.
TEST(frmPresTest, SplashHasNoCloseButtonAboutBoxHasOne) {
    frmPres splash(true);
    EXPECT_FALSE(splash.btnTancar()->isVisibleTo(&splash));
    frmPres about(false);
    EXPECT_TRUE(about.btnTancar()->isVisibleTo(&about));
    EXPECT_EQ(about.btnTancar()->text(), GetText(1312));
    auto* product = about.findChild<QLabel*>(QStringLiteral("lblProductName"));
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->text(), GetText(4, VersionMajor(), VersionMinor()) + QStringLiteral(" LT"));
    auto* mail = about.findChild<QLabel*>(QStringLiteral("lblMailTo"));
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(mail->text(), GetText(8));
    EXPECT_TRUE(mail->font().underline());
}

// The labels and properties dialogs open on the active layer, stay open alongside the window, and
// re-read their texts through RetranslateBars.
TEST_F(ShellTest, LabelsAndPropertiesOpenOnTheActiveLayerAndFollowTheLanguage) {
    AddSquareLayer();
    LayerRecord* active = window->Document().ActiveLayer();
    ASSERT_NE(active, nullptr);
    window->RunCommand(QStringLiteral("labels"));
    auto* labels = window->findChild<frmEtiquetes*>(QStringLiteral("frmEtiquetes"));
    ASSERT_NE(labels, nullptr);
    EXPECT_TRUE(labels->isVisible());
    EXPECT_EQ(labels->Record(), active);
    window->RunCommand(QStringLiteral("properties"));
    auto* properties = window->findChild<frmPropietats*>(QStringLiteral("frmPropietats"));
    ASSERT_NE(properties, nullptr);
    EXPECT_TRUE(properties->isVisible());
    EXPECT_EQ(properties->Record(), active);
    // "Modify rendering" opens the rendering dialog through the command registry.
    properties->findChild<QPushButton*>(QStringLiteral("btnRender"))->click();
    EXPECT_NE(window->findChild<QDialog*>(QStringLiteral("frmRepresentacio")), nullptr);
    // Both languages are checked, so the texts must be refreshed on each switch rather than only
    // at construction.
    for (const int language : {0, 3}) {
        Resources().Language(language);
        window->RetranslateBars();
        EXPECT_EQ(labels->windowTitle(), GetText(1070));
        EXPECT_EQ(properties->findChild<QPushButton*>(QStringLiteral("btnDJK"))->text(),
                  GetText(1415));
    }
    // None of these commands fell through to the not-available count.
    EXPECT_EQ(notAvailable, 0);
}

}  // namespace
}  // namespace korvalen
