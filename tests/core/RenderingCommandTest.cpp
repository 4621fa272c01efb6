// The rendering dialog in the main window: "layers" opens it on the active
// layer as a window of its own beside the main window, and it follows the
// window's language.
#include <QComboBox>

#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "core/frmPpal.h"
#include "foundation/Texts.h"
#include "lexvel/clsRecursos.h"
#include "project/ProjectDocument.h"
#include "symbology/frmRepresentacio.h"

namespace korvalen {
namespace {

TEST_F(ShellTest, LayersOpensTheRenderingDialogOfTheActiveLayer) {
    const QString id = AddSquareLayer();
    ProjectDocument& document = window->Document();
    document.SetActiveLayer(document.FindLayer(id));
    window->RunCommand(QStringLiteral("layers"));
    const auto dialogs = window->findChildren<frmRepresentacio*>();
    ASSERT_EQ(dialogs.size(), 1);
    frmRepresentacio* dialog = dialogs.front();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->isWindow());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->Record(), document.FindLayer(id));
    EXPECT_EQ(notAvailable, 0);

    const int language = Resources().Language();
    for (int shown : {0, 3}) {
        Resources().Language(shown);
        window->RetranslateBars();
        EXPECT_EQ(dialog->findChild<QComboBox*>(QStringLiteral("cboRender"))->itemText(0),
                  GetText(1510));
    }
    Resources().Language(language);
}

}  // namespace
}  // namespace korvalen
