/*
 * Checks TranslateForm, which sets a form's captions from the library texts in the current
 * language, and the tag readers WholeNumber and LeadingDigits. A control's text id comes from its
 * Tag property; a tooltip's comes from ToolTipTag or from the tooltip text itself. Menu titles,
 * actions, tabs and tree headers are read from their own text. The fixture sets language 3 before
 * each test and 0 after. Running TranslateForm again in another language replaces the texts it
 * set.
 */
#include "foundation/TranslateForm.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "QtPrinters.h"

#include "foundation/Texts.h"
#include "lexvel/clsRecursos.h"

using namespace korvalen;

namespace {

class TranslateFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources().Language(3);
        ASSERT_EQ(Resources().Language(), 3);
    }
    void TearDown() override { Resources().Language(0); }
};

TEST(TagNumbers, WholeAndLeading) {
    // WholeNumber accepts only digits, with spaces around them allowed. A sign, a letter, empty
    // text, no value or a number as long as 99999999999999 give nullopt.
    EXPECT_EQ(WholeNumber(QVariant("1240")), 1240);
    EXPECT_EQ(WholeNumber(QVariant(52)), 52);
    EXPECT_EQ(WholeNumber(QVariant(" 52 ")), 52);
    EXPECT_EQ(WholeNumber(QVariant("52a")), std::nullopt);
    EXPECT_EQ(WholeNumber(QVariant("")), std::nullopt);
    EXPECT_EQ(WholeNumber(QVariant()), std::nullopt);
    EXPECT_EQ(WholeNumber(QVariant("-5")), std::nullopt);
    EXPECT_EQ(WholeNumber(QVariant("99999999999999")), std::nullopt);
    // LeadingDigits reads the digits at the start and answers 0 when there are none or when there
    // is no value.
    EXPECT_EQ(LeadingDigits(QVariant("52a")), 52);
    EXPECT_EQ(LeadingDigits(QVariant("a52")), 0);
    EXPECT_EQ(LeadingDigits(QVariant()), 0);
}

TEST_F(TranslateFormTest, FormAndControlsByKind) {
    QDialog form;
    form.setWindowTitle("Designed");
    auto* button = new QPushButton("designed", &form);
    // Tag 52 names the caption and ToolTipTag 51 the tooltip; in language 3 these are "&Cancel"
    // and "&Accept".
    button->setProperty("Tag", "52");
    button->setProperty("ToolTipTag", 51);
    auto* label = new QLabel("label", &form);
    label->setProperty("Tag", "9000");
    auto* loose = new QLabel("kept", &form);
    loose->setProperty("Tag", "9000x");  // a label needs a whole number
    auto* check = new QCheckBox("kept", &form);
    check->setProperty("Tag", "58abc");  // other controls read leading digits
    auto* group = new QGroupBox("kept", &form);
    group->setProperty("Tag", 59);
    // This line edit keeps its text despite its Tag, so typed content such as "1600" is not
    // swapped for a library text.
    auto* edit = new QLineEdit("1600", &form);
    edit->setProperty("Tag", 52);
    // This button has no Tag, but its tooltip is a number. The tooltip is taken as a text id,
    // while the caption "x" stays.
    auto* numericTip = new QPushButton("x", &form);
    numericTip->setToolTip("59");

    TranslateForm(&form);
    EXPECT_EQ(form.windowTitle(), "Designed");  // empty Tag: as designed
    EXPECT_EQ(button->text(), "&Cancel");
    EXPECT_EQ(button->toolTip(), "&Accept");
    EXPECT_EQ(label->text(), "Note...");
    EXPECT_EQ(loose->text(), "kept");
    EXPECT_EQ(check->text(), "This option hasn't been added yet...");
    EXPECT_EQ(group->title(), "Not available...");
    EXPECT_EQ(edit->text(), "1600");
    EXPECT_EQ(numericTip->text(), "x");
    EXPECT_EQ(numericTip->toolTip(), "Not available...");

    // The form's Tag is set only now, which shows it is read on every call and not kept from the
    // first one.
    form.setProperty("Tag", "9000");
    Resources().Language(0);
    TranslateForm(&form);  // again, in another language
    EXPECT_EQ(form.windowTitle(), "Nota...");
    EXPECT_EQ(button->text(), QString::fromUtf8("&Cancel·la"));
    EXPECT_EQ(numericTip->toolTip(), "No disponible...");
}

TEST_F(TranslateFormTest, MenusToolbarsTabsAndHeaders) {
    QMainWindow window;
    // The menu title, action text, tab text and tooltip, and header label here hold the ids
    // themselves.
    QMenu* menu = window.menuBar()->addMenu("59");
    QAction* entry = menu->addAction("58");
    QToolBar* toolbar = window.addToolBar("bar");
    QAction* tool = toolbar->addAction("icon");
    tool->setToolTip("51");
    tool->setStatusTip("52");
    auto* tabs = new QTabWidget;
    tabs->addTab(new QWidget, "9000");
    tabs->setTabToolTip(0, "51");
    auto* tree = new QTreeWidget;
    tree->setHeaderLabels({"1600", "Name"});
    auto* central = new QWidget;
    tabs->setParent(central);
    tree->setParent(central);
    window.setCentralWidget(central);

    TranslateForm(&window);
    EXPECT_EQ(menu->title(), "Not available...");
    EXPECT_EQ(entry->text(), "This option hasn't been added yet...");
    EXPECT_EQ(tool->toolTip(), "&Accept");
    EXPECT_EQ(tool->statusTip(), "&Cancel");
    EXPECT_EQ(tabs->tabText(0), "Note...");
    EXPECT_EQ(tabs->tabToolTip(0), "&Accept");
    EXPECT_EQ(tree->headerItem()->text(0), "File '@1' not found");
    // Text 1600 reaches the header with its @1 unfilled, since no argument is passed. "Name" is no
    // number and stays as it is.
    EXPECT_EQ(tree->headerItem()->text(1), "Name");

    Resources().Language(1);
    TranslateForm(&window);
    EXPECT_EQ(menu->title(), "No disponible...");
    EXPECT_EQ(entry->text(), QString::fromUtf8("Esta opción todavía no se ha añadido..."));
    EXPECT_EQ(tabs->tabText(0), "Nota...");
}

// Only a whole number above 0 is a text id; "0" would otherwise blank the
// caption with the library's answer for a missing text.
TEST_F(TranslateFormTest, ZeroAndNonNumbersKeepTheDesignedTexts) {
    QMainWindow window;
    window.setWindowTitle("Designed");
    window.setProperty("Tag", "0");
    QMenu* menu = window.menuBar()->addMenu("0");
    QAction* entry = menu->addAction("-3");
    auto* central = new QWidget;
    window.setCentralWidget(central);
    struct Case {
        QWidget* widget;
        const char* tag;
        const char* tip;
    };
    auto* label = new QLabel("label", central);
    auto* button = new QPushButton("button", central);
    auto* check = new QCheckBox("check", central);
    auto* tabs = new QTabWidget(central);
    tabs->addTab(new QWidget, "0");
    // Each case pairs a Tag with a tooltip that must both be refused: "0", a Tag whose leading
    // digits make 0, an empty Tag, and "x52", whose digits do not lead.
    const Case cases[] = {
        {label, "0", "0"},
        {button, "0abc", "0"},
        {check, "", "x52"},
    };
    for (const Case& c : cases) {
        c.widget->setProperty("Tag", c.tag);
        c.widget->setToolTip(c.tip);
    }

    TranslateForm(&window);
    EXPECT_EQ(window.windowTitle(), "Designed");
    EXPECT_EQ(menu->title(), "0");
    EXPECT_EQ(entry->text(), "-3");
    EXPECT_EQ(label->text(), "label");
    EXPECT_EQ(button->text(), "button");
    EXPECT_EQ(check->text(), "check");
    EXPECT_EQ(tabs->tabText(0), "0");
    for (const Case& c : cases) {
        EXPECT_EQ(c.widget->toolTip(), c.tip) << c.widget->metaObject()->className();
    }
}

TEST(TranslateFormNull, NullFormIsIgnored) {
    // Passes if TranslateForm returns without touching the null form.
    TranslateForm(nullptr);
}

}  // namespace
