// The attribute query dialog driven as a user drives it: layer, field, operator, value, and
// the four buttons that combine the result with the selection.

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "QueryFixture.h"
#include "foundation/Texts.h"
#include "mapview/queries/frmBuscarMO.h"

namespace queriestest {
namespace {

using korvalen::frmBuscarMO;

class FindDialogTest : public QueryTest {
protected:
    void SetUp() override {
        QueryTest::SetUp();
        towns = Add("towns", {{"POINT(1 1)", "Sant Pere", 10},
                              {"POINT(2 2)", "l'Hospitalet", 20},
                              {"POINT(3 3)", "Sant Joan", 30},
                              {"POINT(4 4)", "Olot", 5},
                              {"POINT(5 5)", "Sant Pere", 40}});
        Add("hidden", {{"POINT(1 1)", "x", 1}}, false);
    }

    // Opens the dialog and chooses the layer.
    std::unique_ptr<frmBuscarMO> Open() {
        auto dialog = std::make_unique<frmBuscarMO>(*doc, *selection, ui);
        dialog->Buscar();  // the scripted interaction answers at once; the dialog stays open
        dialog->show();
        EXPECT_TRUE(Choose(dialog->cboCapa, QStringLiteral("towns")));
        return dialog;
    }

    // A whole query: field, operator button, typed value, then the button of `mode`.
    void Find(const QString& field, int op, const QString& value, int mode) {
        auto dialog = Open();
        ASSERT_TRUE(ClickItem(dialog->lstCamps, field));
        dialog->btnOpcio[op]->click();
        dialog->txtValor->clear();
        QTest::keyClicks(dialog->txtValor, value);
        QTest::mouseClick(dialog->btnAceptar[mode], Qt::LeftButton);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
    }

    korvalen::LayerRecord* towns = nullptr;
};

TEST_F(FindDialogTest, ListsAndPreviewFollowTheChoices) {
    towns->fields.Add(QStringLiteral("NAME"), QStringLiteral("Nom"));
    auto dialog = Open();
    EXPECT_EQ(Texts(dialog->cboCapa), QStringList{QStringLiteral("towns")});  // visible only
    EXPECT_EQ(Texts(dialog->lstCamps),
              (QStringList{QStringLiteral("Nom"), QStringLiteral("VALUE")}));

    ASSERT_TRUE(ClickItem(dialog->lstCamps, QStringLiteral("Nom")));
    // Each value once, sorted.
    EXPECT_EQ(Texts(dialog->lstValors),
              (QStringList{QStringLiteral("Olot"), QStringLiteral("Sant Joan"),
                           QStringLiteral("Sant Pere"), QStringLiteral("l'Hospitalet")}));
    // Right after the field: its table name; after an operator or a value: its alias.
    EXPECT_EQ(dialog->txtMostra->text(), QStringLiteral("NAME  "));
    dialog->btnOpcio[3]->click();
    EXPECT_EQ(dialog->txtMostra->text(), QStringLiteral("Nom <> "));
    ASSERT_TRUE(ClickItem(dialog->lstValors, QStringLiteral("Sant Joan")));
    EXPECT_EQ(dialog->txtValor->text(), QStringLiteral("Sant Joan"));
    EXPECT_EQ(dialog->txtMostra->text(), QStringLiteral("Nom <> Sant Joan"));
    ASSERT_TRUE(ClickItem(dialog->lstCamps, QStringLiteral("VALUE")));
    EXPECT_EQ(dialog->txtMostra->text(), QStringLiteral("VALUE <> Sant Joan"));
    EXPECT_EQ(Texts(dialog->lstValors),
              (QStringList{QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"),
                           QStringLiteral("40"), QStringLiteral("5")}));
}

// The field and value lists answer the arrow keys as they answer the mouse.
TEST_F(FindDialogTest, KeyboardChoosesFieldAndValueAsTheMouseDoes) {
    auto dialog = Open();
    dialog->lstCamps->setFocus();
    QTest::keyClick(dialog->lstCamps, Qt::Key_Home);
    QTest::keyClick(dialog->lstCamps, Qt::Key_Down);
    ASSERT_EQ(dialog->lstCamps->currentItem()->text(), QStringLiteral("VALUE"));
    EXPECT_EQ(dialog->txtMostra->text(), QStringLiteral("VALUE  "));
    EXPECT_EQ(dialog->lstValors->count(), 5);
    dialog->lstValors->setFocus();
    dialog->lstValors->setCurrentRow(2, QItemSelectionModel::NoUpdate);  // "30", not chosen
    EXPECT_EQ(dialog->txtValor->text(), QString());
    QTest::keyClick(dialog->lstValors, Qt::Key_Down);
    EXPECT_EQ(dialog->txtValor->text(), QStringLiteral("40"));
    dialog->btnOpcio[5]->click();
    QTest::mouseClick(dialog->btnAceptar[0], Qt::LeftButton);
    EXPECT_TRUE(ui.Notices().isEmpty());
    EXPECT_EQ(Selected(), (std::vector<std::uint32_t>{4}));

    // A click on the field or value already chosen counts again: the preview goes back to
    // the table name, the value box back to the value.
    towns->fields.Add(QStringLiteral("NAME"), QStringLiteral("Nom"));
    auto again = Open();
    ASSERT_TRUE(ClickItem(again->lstCamps, QStringLiteral("Nom")));
    again->btnOpcio[0]->click();
    ASSERT_EQ(again->txtMostra->text(), QStringLiteral("Nom = "));
    ASSERT_TRUE(ClickItem(again->lstCamps, QStringLiteral("Nom")));
    EXPECT_EQ(again->txtMostra->text(), QStringLiteral("NAME = "));
    ASSERT_TRUE(ClickItem(again->lstValors, QStringLiteral("Olot")));
    again->txtValor->setText(QStringLiteral("typed"));
    ASSERT_TRUE(ClickItem(again->lstValors, QStringLiteral("Olot")));
    EXPECT_EQ(again->txtValor->text(), QStringLiteral("Olot"));
}

TEST_F(FindDialogTest, MissingFieldOrOperatorKeepsTheDialogOpen) {
    auto dialog = Open();
    QTest::mouseClick(dialog->btnAceptar[0], Qt::LeftButton);
    EXPECT_EQ(ui.Notices(), QStringList{korvalen::GetText(1011)});
    ASSERT_TRUE(ClickItem(dialog->lstCamps, QStringLiteral("NAME")));
    QTest::mouseClick(dialog->btnAceptar[2], Qt::LeftButton);
    EXPECT_EQ(ui.Notices().value(1), korvalen::GetText(1012));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(selection->Empty());
}

TEST_F(FindDialogTest, WithoutVisibleLayersTheListIsEmptyAndAcceptingAsksForTheField) {
    for (int i = 0; i < doc->Count(); ++i) {
        doc->At(i)->visible = false;
    }
    frmBuscarMO dialog(*doc, *selection, ui);
    dialog.Buscar();
    EXPECT_EQ(dialog.cboCapa->count(), 0);
    QTest::mouseClick(dialog.btnAceptar[0], Qt::LeftButton);
    EXPECT_EQ(ui.Notices(), QStringList{korvalen::GetText(1011)});
}

struct FindStep {
    const char* field;
    int op;  // 0 "=", 1 "<", 2 "<=", 3 "<>", 4 ">", 5 ">="
    const char* value;
    int mode;  // 0 new, 1 and, 2 or, 3 xor
    std::vector<std::uint32_t> selected;
};

TEST_F(FindDialogTest, EachButtonCombinesTheResultWithTheSelection) {
    const FindStep steps[] = {
        {"NAME", 0, "Sant*", 0, {0, 2, 4}},      // like 'Sant%'
        {"VALUE", 4, "15", 1, {2, 4}},           // and: 20, 30, 40 among them
        {"VALUE", 1, "6,9", 2, {2, 3, 4}},       // or: the value read up to the comma
        {"VALUE", 5, "30", 3, {3}},              // xor: 30 and 40 leave
        {"NAME", 0, "l'Hospitalet", 0, {1}},     // the quote doubled
        {"NAME", 0, "Sant P?re", 2, {0, 1, 4}},  // ? is one character
        {"NAME", 3, "Sant Pere", 0, {1, 2, 3}},  // <> keeps the operator
    };
    for (const FindStep& s : steps) {
        Find(QString::fromLatin1(s.field), s.op, QString::fromLatin1(s.value), s.mode);
        EXPECT_EQ(Selected(), s.selected) << s.field << " op " << s.op << " " << s.value;
        EXPECT_EQ(selection->Layer(), towns);
    }
    EXPECT_TRUE(ui.Notices().isEmpty());
}

TEST_F(FindDialogTest, NothingFoundTellsSoAndKeepsTheSelection) {
    Find(QStringLiteral("VALUE"), 4, QStringLiteral("25"), 0);
    ASSERT_EQ(Selected(), (std::vector<std::uint32_t>{2, 4}));
    Find(QStringLiteral("NAME"), 0, QStringLiteral("Girona"), 1);
    EXPECT_EQ(ui.Notices(), QStringList{korvalen::GetText(1664)});
    EXPECT_EQ(Selected(), (std::vector<std::uint32_t>{2, 4}));
}

}  // namespace
}  // namespace queriestest
