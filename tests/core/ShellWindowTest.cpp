// The main window as a whole: its bars at a common desktop size.
#include <QComboBox>
#include <QLineEdit>
#include <QToolBar>

#include "ShellFixture.h"
#include "core/SessionState.h"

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

}  // namespace
}  // namespace korvalen
