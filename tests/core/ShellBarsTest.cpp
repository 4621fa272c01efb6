/*
 * Checks the parts of the main-window shell that can be called directly. These are the bar table
 * built by BarsTable and its icon keys, the twip arithmetic of ComputeLayout,
 * ComputeStatusPlacement and the splitter helpers, clsDock keeping a window inside a box, the
 * clsMRU recent-project list, and ParseCommandLine turning an argument into a full project path.
 * Most tests call free functions with fixed inputs and compare exact numbers. The clsDock and
 * clsMRU tests use a real widget and real files in temporary folders.
 */
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QSet>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include "core/BarsTable.h"
#include "core/Icons.h"
#include "core/MainLayout.h"
#include "core/clsMRU.h"
#include "core/frmPpal.h"
#include "foundation/PathUtils.h"
#include "foundation/clsDock.h"

namespace korvalen {
namespace {

// Collects the non-empty keys of the entries on one bar; entries with an empty key are skipped,
// and the toolbar-order test below shows them as separators.
QSet<QString> Keys(const std::vector<BarEntry>& table, Bar bar) {
    QSet<QString> keys;
    for (const BarEntry& entry : table) {
        if (entry.bar == bar && !entry.key.isEmpty()) {
            keys.insert(entry.key);
        }
    }
    return keys;
}

// IconIndex numbers the icon keys: 0 for "inforaster", 83 for "+raster" (one past the 83 list
// keys), and -1 for an unknown key.
TEST(BarsTableTest, EveryIconKeyHasAPicture) {
    QStringList all = IconListKeys();
    all += ManagerIconKeys();
    EXPECT_EQ(IconListKeys().size(), 83);
    EXPECT_EQ(ManagerIconKeys().size(), 11);
    for (const QString& key : all) {
        const QIcon icon = KeyIcon(key);
        EXPECT_FALSE(icon.isNull()) << key.toStdString();
        // A null 16×16 pixmap would mean the icon has no image at that size even though the QIcon
        // itself isn't null.
        EXPECT_FALSE(icon.pixmap(16, 16).isNull()) << key.toStdString();
        EXPECT_GE(IconIndex(key), 0) << key.toStdString();
    }
    EXPECT_EQ(IconIndex(QStringLiteral("nothing")), -1);
    EXPECT_EQ(IconIndex(QStringLiteral("inforaster")), 0);
    EXPECT_EQ(IconIndex(QStringLiteral("+raster")), 83);
}

TEST(BarsTableTest, EveryEntryIconIsAKnownKey) {
    // The first argument of BarsTable switches the zjk entry on, and the second sets the
    // recent-list length.
    for (const BarEntry& entry : BarsTable(true, 4)) {
        if (!entry.icon.isEmpty()) {
            EXPECT_GE(IconIndex(entry.icon), 0) << entry.icon.toStdString();
        }
    }
}

TEST(BarsTableTest, ZipEntryOnlyWithTheSetting) {
    EXPECT_FALSE(Keys(BarsTable(false, 4), Bar::Menu).contains(QStringLiteral("zjk")));
    EXPECT_TRUE(Keys(BarsTable(true, 4), Bar::Menu).contains(QStringLiteral("zjk")));
}

// A length of 6 gives exactly six entries under "mru", keyed mru0 to mru5, all with text 115 and
// disabled.
TEST(BarsTableTest, RecentEntriesFollowTheListLength) {
    const auto table = BarsTable(false, 6);
    int recent = 0;
    for (const BarEntry& entry : table) {
        if (entry.parent == QLatin1String("mru")) {
            EXPECT_EQ(entry.key, QStringLiteral("mru") + QString::number(recent));
            EXPECT_EQ(entry.textId, 115);
            EXPECT_FALSE(entry.enabled);
            ++recent;
        }
    }
    EXPECT_EQ(recent, 6);
}

// Every ProjectMenuKeys key must be on the menu bar and every ProjectButtonKeys key on the main
// toolbar, so renaming an entry without its list fails here.
TEST(BarsTableTest, ProjectKeysExistInTheBars) {
    const auto table = BarsTable(false, 4);
    const QSet<QString> menu = Keys(table, Bar::Menu);
    const QSet<QString> buttons = Keys(table, Bar::MainToolbar);
    for (const QString& key : ProjectMenuKeys()) {
        EXPECT_TRUE(menu.contains(key)) << key.toStdString();
    }
    for (const QString& key : ProjectButtonKeys()) {
        EXPECT_TRUE(buttons.contains(key)) << key.toStdString();
    }
}

// Separators show as "|", so the string fixes both the order of the tools and where each group
// breaks.
TEST(BarsTableTest, ToolbarsInTheirOrder) {
    QStringList tools;
    for (const BarEntry& entry : BarsTable(false, 4)) {
        if (entry.bar == Bar::ToolsToolbar) {
            tools << (entry.key.isEmpty() ? QStringLiteral("|") : entry.key);
        }
    }
    EXPECT_EQ(tools.join(QLatin1Char(' ')),
              QStringLiteral("arrow zoomin zoomout pan | zoomextension zoomactive zoomselection "
                             "panto zoomprevious zoomnext refresh | select info hotlink restore | "
                             "find rule tip"));
}

// --- layout arithmetic (twips; 15 twips to the pixel) ---

LayoutInput Window(int width, int height) {
    // A window of the given inner size in twips with fixed bar, panel and border sizes; at 15
    // twips per pixel the 50 px rebar is 750 twips.
    LayoutInput in;
    in.innerWidth = width;
    in.innerHeight = height;
    in.rebarHeightPx = 50;
    in.twipsPerPixel = 15.0;
    in.statusBarHeight = 300;
    in.splitLeft = 2200;
    in.overviewHeight = 2500;
    in.logoBoxHeight = 900;
    in.renderColumnPx = 18;
    in.scrollThumbPx = 16;
    return in;
}

TEST(MainLayoutTest, ManagerOnWithoutOverview) {
    const LayoutResult r = ComputeLayout(Window(15000, 10000));
    EXPECT_EQ(r.top, 810);      // 50 px × 15 + 60
    EXPECT_EQ(r.height, 8860);  // 10000 − 300 − 810 − 30
    // The grid sits one 60-twip border in and is 2140 wide (the split at 2200 less that border);
    // below it stay the 900-twip logo box and a border: 8860 − 900 − 60 = 7900 high.
    EXPECT_EQ(r.grid, (TwipsRect{60, 810, 2140, 8860 - 900 - 60}));
    EXPECT_EQ(r.split, (TwipsRect{2200, 810, 60, 8860}));
    // The map starts right after the 60-wide split bar, at 2260, and stops one border short of the
    // right edge.
    EXPECT_EQ(r.map, (TwipsRect{2260, 810, 15000 - 2260 - 60, 8860}));
    EXPECT_EQ(r.logoBox.top, 810 + 7900 + 60);
    // The name column is the grid width in pixels (2140 / 15 = 142 in integer division) less the
    // render column, the scroll thumb and 8 px: 142 − 18 − 16 − 8 = 100.
    EXPECT_EQ(r.nameColumnPx, 2140 / 15 - 18 - 16 - 8);
    EXPECT_TRUE(r.layerManagerVisible);
    EXPECT_FALSE(r.overviewVisible);
}

TEST(MainLayoutTest, OverviewShortensTheManager) {
    LayoutInput in = Window(15000, 10000);
    in.overviewOn = true;
    const LayoutResult r = ComputeLayout(in);
    // With the overview on, the grid also loses the 2500-high overview plus a border: 8860 − 2560
    // − 900 − 60 = 5340; the overview box is 2620 high, the overview plus two borders.
    const int g = 8860 - (2500 + 60) - 900 - 60;
    EXPECT_EQ(r.grid.height, g);
    EXPECT_EQ(r.vistaBox, (TwipsRect{0, 810 + g, 2260, 2620}));
    EXPECT_EQ(r.vista, (TwipsRect{60, 810 + g + 60, 2140, 2500}));
    EXPECT_EQ(r.logoBox.top, 810 + g + 2500 + 120);  // under the overview
}

// Without the manager the map takes the full width less a border on each side: 15000 − 120 = 14880
// wide, starting at x = 60.
TEST(MainLayoutTest, ManagerHiddenMapStartsAtTheEdge) {
    LayoutInput in = Window(15000, 10000);
    in.layerManagerOn = false;
    const LayoutResult r = ComputeLayout(in);
    EXPECT_FALSE(r.layerManagerVisible);
    EXPECT_EQ(r.map.left, 60);
    EXPECT_EQ(r.map.width, 15000 - 120);
}

// splitLeft is clamped to the range 60 to width − 120: 10 becomes 60, and 20000 becomes 14880.
TEST(MainLayoutTest, SplitBarIsKeptInsideTheWindow) {
    LayoutInput in = Window(15000, 10000);
    in.splitLeft = 10;
    EXPECT_EQ(ComputeLayout(in).splitLeft, 60);
    in.splitLeft = 20000;
    EXPECT_EQ(ComputeLayout(in).splitLeft, 15000 - 120);
    // A window narrower than its borders keeps the bar at 60 and gives no
    // negative sizes.
    in = Window(100, 200);
    const LayoutResult tiny = ComputeLayout(in);
    EXPECT_EQ(tiny.splitLeft, 60);
    EXPECT_GE(tiny.grid.width, 0);
    EXPECT_GE(tiny.grid.height, 0);
    EXPECT_GE(tiny.map.width, 0);
    EXPECT_GE(tiny.map.height, 0);
    EXPECT_EQ(tiny.nameColumnPx, 60);
}

TEST(MainLayoutTest, StatusBarControls) {
    // For 9000, 15000 and 1200, the cancel button is 1200 wide at 15000 − 1380, and the progress
    // bar runs from 9290 to 60 twips before the button; both are 240 high at 9050.
    const StatusPlacement p = ComputeStatusPlacement(9000, 15000, 1200);
    EXPECT_EQ(p.progress, (TwipsRect{9290, 9050, 15000 - 1380 - 60 - 9290, 240}));
    EXPECT_EQ(p.cancel, (TwipsRect{15000 - 1380, 9050, 1200, 240}));
    EXPECT_EQ(ComputeStatusPlacement(0, 5000, 1200).progress.width, 0);
}

TEST(MainLayoutTest, SplitterDrag) {
    // SplitterDropLeft gives the drop position less the grab offset (500 − 2 = 498), kept between
    // a lower limit (3 here) and 1000 − 4 = 996; SplitterCanFollow is false at 4 and at 996 and
    // true at 5.
    EXPECT_EQ(SplitterDropLeft(2, 1, 1000, 4), 3);  // limited to the border
    EXPECT_EQ(SplitterDropLeft(500, 2, 1000, 4), 498);
    EXPECT_EQ(SplitterDropLeft(999, 0, 1000, 4), 996);
    EXPECT_FALSE(SplitterCanFollow(4, 1000, 4));
    EXPECT_TRUE(SplitterCanFollow(5, 1000, 4));
    EXPECT_FALSE(SplitterCanFollow(996, 1000, 4));
}

// KeepInside moves a frame back into a 1000×800 box without resizing it: the right edge is pulled
// back to 1000 (950 → 900), the bottom to 800 (780 → 750), negative coordinates go to 0, and a
// frame wider than the box goes to x = 0.
TEST(clsDockTest, KeepsTheFrameInsideTheBox) {
    struct Case {
        QRect frame;
        QPoint placed;
    };
    const Case cases[] = {
        {QRect(10, 20, 100, 50), QPoint(10, 20)},    // inside: stays
        {QRect(950, 20, 100, 50), QPoint(900, 20)},  // past the right edge
        {QRect(10, 780, 100, 50), QPoint(10, 750)},  // past the bottom
        {QRect(-30, -5, 100, 50), QPoint(0, 0)},     // before the origin
        {QRect(5, 5, 1200, 50), QPoint(0, 5)},       // wider than the box: left edge wins
    };
    for (const Case& c : cases) {
        const QRect placed = clsDock::KeepInside(c.frame, 1000, 800);
        EXPECT_EQ(placed.topLeft(), c.placed) << c.frame.x() << "," << c.frame.y();
        EXPECT_EQ(placed.size(), c.frame.size());
    }
}

// The QRect overload clamps against the box's own origin, so (10, 20) goes to (300, 200), and the
// right limit is 1300: 1250 → 1200.
TEST(clsDockTest, KeepsTheFrameInsideABoxAwayFromTheOrigin) {
    // The box of a main window whose client area starts at (300, 200) on the screen.
    const QRect box(300, 200, 1000, 800);
    struct Case {
        QRect frame;
        QPoint placed;
    };
    const Case cases[] = {
        {QRect(310, 220, 100, 50), QPoint(310, 220)},    // inside: stays
        {QRect(10, 20, 100, 50), QPoint(300, 200)},      // inside the screen box, not this one
        {QRect(1250, 220, 100, 50), QPoint(1200, 220)},  // past the right edge
        {QRect(310, 990, 100, 50), QPoint(310, 950)},    // past the bottom
    };
    for (const Case& c : cases) {
        const QRect placed = clsDock::KeepInside(c.frame, box);
        EXPECT_EQ(placed.topLeft(), c.placed) << c.frame.x() << "," << c.frame.y();
        EXPECT_EQ(placed.size(), c.frame.size());
    }
}

// While attached, a window moved past the dock's lWidth × lHeight area is moved back so its frame
// ends at 600 × 400; after Detach the same move stays where it was put.
TEST(clsDockTest, AttachedWindowIsMovedBackUntilDetached) {
    QWidget window;
    window.resize(200, 100);
    window.show();
    clsDock dock;
    dock.lWidth = 600;
    dock.lHeight = 400;
    dock.Attach(&window);
    window.move(500, 350);
    EXPECT_EQ(window.frameGeometry().right() + 1, 600);
    EXPECT_EQ(window.frameGeometry().bottom() + 1, 400);
    dock.Detach();
    window.move(500, 350);
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(500, 350));
}

// --- recent projects ---

class clsMRUTest : public ::testing::Test {
protected:
    // Creates an empty file and returns its path, because Add refuses paths that don't name an
    // existing file.
    QString File(const QString& name) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    }
    QTemporaryDir dir;
    clsMRU list;
};

// Add puts a path at position 1; a path already listed is moved there, not repeated, so a, b, c
// and then a again gives a, c, b with a count of 3.
TEST_F(clsMRUTest, AddPutsOnTopAndMovesUp) {
    const QString a = File("a.pjk"), b = File("b.pjk"), c = File("c.pjk");
    EXPECT_TRUE(list.Add(a));
    EXPECT_TRUE(list.Add(b));
    EXPECT_TRUE(list.Add(c));
    EXPECT_TRUE(list.Add(a));  // a was third
    EXPECT_EQ(list.Item(1), a);
    EXPECT_EQ(list.Item(2), c);
    EXPECT_EQ(list.Item(3), b);
    EXPECT_EQ(list.Count(), 3);
}

// For a missing file, an empty path or a folder, Add returns false and the list stays as it was.
TEST_F(clsMRUTest, MissingFileOrEmptyPathChangesNothing) {
    list.Add(File("a.pjk"));
    EXPECT_FALSE(list.Add(dir.filePath("none.pjk")));
    EXPECT_FALSE(list.Add(QString()));
    EXPECT_FALSE(list.Add(dir.path()));  // a folder is no project file
    EXPECT_EQ(list.Count(), 1);
}

// The maximum is 4, so of five files the oldest (files[0]) drops off; SetMaxMRUs(0) is refused and
// 4 stays, and lowering the maximum to 2 trims from the oldest end, leaving files[4] and files[3].
TEST_F(clsMRUTest, OldestDropsBeyondTheMaximum) {
    QStringList files;
    for (int i = 0; i < 5; ++i) {
        files << File(QStringLiteral("p%1.pjk").arg(i));
        list.Add(files.last());
    }
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Item(1), files[4]);
    EXPECT_EQ(list.Item(4), files[1]);
    list.SetMaxMRUs(0);
    EXPECT_EQ(list.MaxMRUs(), 4);
    list.SetMaxMRUs(2);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Item(2), files[3]);
}

// Items are numbered 1 to Count(); outside that range Remove returns false and Item returns an
// empty string.
TEST_F(clsMRUTest, RemoveAndItemBounds) {
    list.Add(File("a.pjk"));
    list.Add(File("b.pjk"));
    EXPECT_FALSE(list.Remove(0));
    EXPECT_FALSE(list.Remove(3));
    EXPECT_EQ(list.Item(0), QString());
    EXPECT_EQ(list.Item(3), QString());
    EXPECT_TRUE(list.Remove(2));
    EXPECT_EQ(list.Count(), 1);
}

// Add stores the cleaned full path, so "/./a.pjk" equals the file's own path; MenuCaption drops
// the program folder only for paths inside it, so "/opt/KorvalenX" stays whole despite the shared
// prefix.
TEST_F(clsMRUTest, PathsAreFullAndCaptionsRelativeToTheProgram) {
    const QString a = File("a.pjk");
    list.Add(dir.path() + QStringLiteral("/./a.pjk"));
    EXPECT_EQ(list.Item(1), a);
    EXPECT_EQ(clsMRU::MenuCaption(QStringLiteral("/opt/Korvalen"),
                                  QStringLiteral("/opt/Korvalen/maps/A.pjk")),
              QStringLiteral("maps/A.pjk"));
    EXPECT_EQ(clsMRU::MenuCaption(QStringLiteral("/opt/Korvalen"),
                                  QStringLiteral("/opt/KorvalenX/a.pjk")),
              QStringLiteral("/opt/KorvalenX/a.pjk"));
}

// --- command line ---

TEST(ParseCommandLineTest, QuotedBareAndRelative) {
    // ParseCommandLine strips blanks and surrounding quotes, turns backslashes into slashes and
    // makes a relative name absolute under the program folder; text after a closing quote is
    // dropped, and a blank quoted name gives an empty string.
    const QString program = QStringLiteral("/opt/korvalen");
    EXPECT_EQ(ParseCommandLine(QString(), program), QString());
    EXPECT_EQ(ParseCommandLine(QStringLiteral("\"/data/my maps/a b.pjk\""), program),
              QStringLiteral("/data/my maps/a b.pjk"));
    EXPECT_EQ(ParseCommandLine(QStringLiteral("a b.pjk"), program),
              QStringLiteral("/opt/korvalen/a b.pjk"));
    EXPECT_EQ(ParseCommandLine(QStringLiteral("  maps\\x.pjk  "), program),
              QStringLiteral("/opt/korvalen/maps/x.pjk"));
    EXPECT_EQ(ParseCommandLine(QStringLiteral("\"\"/abs/p.pjk\" ignored"), program),
              QStringLiteral("/abs/p.pjk"));
    EXPECT_EQ(ParseCommandLine(QStringLiteral("\"   \""), program), QString());
}

// A relative name is looked for first under the program folder and then in the current folder; if
// it is in neither, the program-folder path is returned.
TEST(ParseCommandLineTest, RelativePathFoundInTheCurrentFolderWhenNotUnderTheProgram) {
    QTemporaryDir program;
    QTemporaryDir current;
    for (const QString& file : {current.filePath(QStringLiteral("here.pjk")),
                                current.filePath(QStringLiteral("both.pjk")),
                                program.filePath(QStringLiteral("both.pjk")),
                                program.filePath(QStringLiteral("say \"hi\".pjk"))}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(current.path()));
    const QString here = ParseCommandLine(QStringLiteral("here.pjk"), program.path());
    const QString both = ParseCommandLine(QStringLiteral("both.pjk"), program.path());
    const QString nowhere = ParseCommandLine(QStringLiteral("gone.pjk"), program.path());
    // A name holding a double quote, as the shell hands it over.
    const QString quoted = ParseCommandLine(QStringLiteral("say \"hi\".pjk"), program.path());
    // The current folder is restored right after the calls so later tests in the process start
    // from the folder they expect.
    QDir::setCurrent(before);
    // A hit in the current folder comes back through canonicalPath, which resolves symbolic links
    // in the temporary path.
    EXPECT_EQ(here, QDir(current.path()).canonicalPath() + QStringLiteral("/here.pjk"));
    EXPECT_EQ(both, program.filePath(QStringLiteral("both.pjk")));  // the program's first
    EXPECT_EQ(nowhere, program.filePath(QStringLiteral("gone.pjk")));
    EXPECT_EQ(quoted, program.filePath(QStringLiteral("say \"hi\".pjk")));
}

}  // namespace
}  // namespace korvalen
