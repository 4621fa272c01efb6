// The main window as a whole: its bars at a common desktop size.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QToolBar>

#include <cmath>

#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "ShellFixture.h"
#include "core/BarsTable.h"
#include "core/frmPres.h"
#include "engine/Map.h"
#include "foundation/AppShell.h"
#include "foundation/SessionState.h"
#include "foundation/Texts.h"
#include "lexvel/clsRecursos.h"
#include "project/frmCAD.h"

namespace korvalen {
namespace {

TEST_F(ShellTest, BarsFitACommonDesktopWidth) {
    window->resize(1366, 768);
    ASSERT_FALSE(AddSquareLayer().isEmpty());  // shows the map-tools bar and the scale box
    for (const char* name : {"tlbEines", "tlbEines2"}) {
        const auto* bar = window->findChild<QToolBar*>(QString::fromLatin1(name));
        ASSERT_NE(bar, nullptr) << name;
        ASSERT_TRUE(bar->isVisible()) << name;
        // A narrower bar hides its last buttons behind a chevron.
        EXPECT_GE(bar->width(), bar->sizeHint().width()) << name;
    }
    // The scale box shows its longest preset whole.
    const QLineEdit* text = window->ScaleBox()->lineEdit();
    EXPECT_GE(text->width(), text->fontMetrics().horizontalAdvance(QStringLiteral("1:3.000.000")));
    // Even when the window is too narrow for the toolbars.
    window->resize(800, 600);
    EXPECT_GE(text->width(), text->fontMetrics().horizontalAdvance(QStringLiteral("1:3.000.000")));
}

TEST_F(ShellTest, MinimumSizeAndMinimisedWindow) {
    const double tpp = window->TwipsPerPixel();
    const double mapTop = window->Mapa()->y() * tpp;
    EXPECT_EQ(window->minimumWidth(), std::lround(1000 / tpp));
    EXPECT_NEAR(window->minimumHeight(), (mapTop + 2500 + 1000) / tpp, 1.0);
    // A minimised window keeps its layout until it is shown again.
    const QRect map = window->Mapa()->geometry();
    window->showMinimized();
    window->resize(1300, 900);
    EXPECT_EQ(window->Mapa()->geometry(), map);
    window->showNormal();
    QApplication::processEvents();
    EXPECT_GT(window->Mapa()->width(), map.width());
}

// Every key of the menus, popups and toolbars has a command in the window's
// registry: none falls through to the "not available" notice of unknown keys.
TEST_F(ShellTest, EveryKeyOfTheBarsHasACommand) {
    QStringList keys;
    for (const BarEntry& entry : BarsTable(true, 4)) {
        const bool command = entry.style != EntryStyle::SubMenu &&
                             entry.style != EntryStyle::Separator &&
                             entry.style != EntryStyle::Heading;
        if (command && !keys.contains(entry.key)) {
            keys << entry.key;
        }
    }
    ASSERT_GT(keys.size(), 60);
    for (const QString& key : std::as_const(keys)) {
        EXPECT_TRUE(window->Commands().Has(key)) << key.toStdString();
    }
    EXPECT_FALSE(window->Commands().Has(QStringLiteral("xyz")));
}

// Switching the language reaches the windows that are open, not only the bars.
TEST_F(ShellTest, LanguageSwitchReachesOpenWindows) {
    frmCAD cad(window.get());
    cad.show();
    frmPres about(false, window.get());
    about.show();
    const auto* manager = window->findChild<QTableView*>(QStringLiteral("grdGestor"));
    ASSERT_NE(manager, nullptr);
    for (int language : {0, 1, 2, 3}) {
        Resources().Language(language);
        window->RetranslateBars();
        EXPECT_EQ(cad.windowTitle(), GetText(1970)) << language;
        EXPECT_EQ(cad.Option(1)->text(), GetText(1972)) << language;
        EXPECT_EQ(about.btnTancar()->text(), GetText(1312)) << language;
        EXPECT_EQ(manager->model()->headerData(1, Qt::Horizontal).toString(), GetText(351))
            << language;
        EXPECT_EQ(window->windowTitle(),
                  GetText(3, VersionMajor(), VersionMinor()) + QStringLiteral(" LT"))
            << language;
        EXPECT_EQ(window->Button(QStringLiteral("select"))->toolTip(), GetText(338)) << language;
        EXPECT_EQ(window->Popup(QStringLiteral("gestor"))->actions().value(0)->text(), GetText(260))
            << language;
    }
    // The four languages really differ here.
    Resources().Language(0);
    const QString catalan = GetText(1970);
    Resources().Language(3);
    EXPECT_NE(catalan, GetText(1970));
}

}  // namespace
}  // namespace korvalen
