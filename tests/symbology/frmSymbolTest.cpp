// The symbol editor driven as a user would: controls set, Apply or Cancel,
// the symbol checked afterwards.
#include <QComboBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "SymbologyFixture.h"
#include "engine/LegendPicture.h"
#include "engine/MapColor.h"
#include "engine/SymbolCompare.h"
#include "foundation/Texts.h"
#include "lexvel/clsRecursos.h"
#include "symbology/frmSymbol.h"

namespace symbologytest {
namespace {

using namespace korvalen;

// SymbolType numbers for markers, lines and fills, used by MakeSymbol and the case tables.
constexpr int kMarker = 0;
constexpr int kLine = 1;
constexpr int kFill = 2;

// Each symbol starts with fixed colours, so a test can show that a colour was kept or replaced.
// 0x00FF00 reads as green in either byte order.
engine::Symbol MakeSymbol(int type, int style, int size) {
    engine::Symbol symbol;
    symbol.SymbolType = type;
    symbol.Style = style;
    symbol.Size = size;
    symbol.Color = 0x00FF00;
    symbol.OutlineColor = 0x000080;
    return symbol;
}

template <typename T>
T* Control(QWidget& form, const char* name) {
    T* control = form.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

void Click(QWidget& form, const char* name) {
    Control<QPushButton>(form, name)->click();
}

// One typed outline width, with the size and outline flag expected after Apply.
struct OutlineCase {
    const char* typed;
    int size;
    bool outline;
};

TEST(frmSymbolTest, AFillsOutlineFollowsItsWidth) {
    // Typed text is read as a number and rounded, so "2.7 px" gives 3. Text that is not a number
    // gives 0. A huge value is capped at engine::MaxSymbolSize. The outline is on only for a size
    // above 0, so 0 and -2 leave it off.
    const OutlineCase cases[] = {
        {"0", 0, false},   {"3", 3, true},    {"2.7 px", 3, true},
        {"abc", 0, false}, {"-2", -2, false}, {"1e9", engine::MaxSymbolSize, true},
    };
    for (const OutlineCase& c : cases) {
        engine::Symbol symbol = MakeSymbol(kFill, 0, 1);
        // The flag starts as the opposite of what is expected, so each case shows that the editor
        // sets it.
        symbol.Outline = !c.outline;
        DialogInteraction ui;
        frmSymbol editor(symbol, ui, QString());
        Control<QLineEdit>(editor, "txtTamVores")->setText(QString::fromLatin1(c.typed));
        Click(editor, "btnAplicar");
        EXPECT_EQ(editor.result(), QDialog::Accepted);
        EXPECT_EQ(symbol.Size, c.size) << c.typed;
        EXPECT_EQ(symbol.Outline, c.outline) << c.typed;
    }
}

// A stored rotation and character index, with the list entries the editor must show for them.
struct CharacterCase {
    double rotation;
    int characterIndex;
    int rotationEntry;
    int characterEntry;
};

TEST(frmSymbolTest, CharacterMarkersShowTheirRotationAndCharacter) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Rotation entries go in steps of 15 degrees, up to entry 6 at 90. 83 / 15 = 5.5 rounds to 6.
    // Negative and NaN rotations show entry 0. Character entries are the index less 32, so 65
    // gives 33. Unlisted indexes show entry 10, which is index 42.
    const CharacterCase cases[] = {
        {40, 65, 3, 33},    // 40 / 15 rounds to 3: 45 degrees; "A"
        {7, 32, 0, 0},      // the first character
        {83, 255, 6, 223},  // the last character
        {400, 20, 6, 10},   // past the list: the last rotation; an unlisted character: "*"
        {-30, 256, 0, 10}, {nan, 42, 0, 10},
    };
    for (const CharacterCase& c : cases) {
        engine::Symbol symbol = MakeSymbol(kMarker, 4, 12);
        symbol.Rotation = c.rotation;
        symbol.CharacterIndex = c.characterIndex;
        DialogInteraction ui;
        frmSymbol editor(symbol, ui, QString());
        EXPECT_EQ(Control<QComboBox>(editor, "cboRotacio")->currentIndex(), c.rotationEntry)
            << c.rotation;
        EXPECT_EQ(Control<QComboBox>(editor, "cboCaracter")->currentIndex(), c.characterEntry)
            << c.characterIndex;
    }
}

TEST(frmSymbolTest, ApplyingACharacterMarkerTakesFontCharacterAndRotation) {
    engine::Symbol symbol = MakeSymbol(kMarker, 0, 4);
    DialogInteraction ui;
    frmSymbol editor(symbol, ui, QString());
    // Style 4 is the character marker.
    Control<QComboBox>(editor, "cboEstil")->setCurrentIndex(4);
    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPointSize(18);
    chosen.setBold(true);
    // The step runs inside the font dialog opened by the lblFont click. It checks the title, sets
    // the font and accepts.
    ui.steps.push_back([&](QDialog& dialog) {
        auto& fonts = dynamic_cast<QFontDialog&>(dialog);
        EXPECT_EQ(fonts.windowTitle(), GetText(91));
        fonts.setCurrentFont(chosen);
        fonts.accept();
    });
    Click(editor, "lblFont");
    // Entry 33 is index 65. Rotation entry 2 is 2 × 15 = 30 degrees.
    Control<QComboBox>(editor, "cboCaracter")->setCurrentIndex(33);
    Control<QComboBox>(editor, "cboRotacio")->setCurrentIndex(2);
    Click(editor, "btnAplicar");
    EXPECT_EQ(symbol.Style, 4);
    EXPECT_EQ(symbol.CharacterIndex, 65);
    EXPECT_EQ(symbol.Rotation, 30.0);
    // QFontInfo gives the family the chosen font resolves to on this system, which may differ from
    // the requested name.
    EXPECT_EQ(QString::fromStdString(symbol.Font.Name), QFontInfo(chosen).family());
    EXPECT_TRUE(symbol.Font.Bold);
    // A character marker is as large as its font.
    EXPECT_EQ(symbol.Size, 18);
    EXPECT_EQ(symbol.Font.Size, 18.0);
}

TEST(frmSymbolTest, CancelLeavesTheSymbolAsItWasAlthoughThePreviewChanged) {
    engine::Symbol symbol = MakeSymbol(kFill, 2, 1);
    symbol.Outline = false;
    const engine::Symbol before = symbol;
    DialogInteraction ui;
    // The red is queued before the editor exists. The first colour dialog, opened from picColor_0,
    // takes it.
    ui.PushColor(QColor(Qt::red));
    frmSymbol editor(symbol, ui, QString());
    auto* preview = Control<QLabel>(editor, "picPreview");
    const auto shown = [&] {
        return preview->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage first = shown();
    Click(editor, "picColor_0");
    Control<QComboBox>(editor, "cboEstil")->setCurrentIndex(0);
    Control<QLineEdit>(editor, "txtTamVores")->setText(QStringLiteral("4"));
    const QImage changed = shown();
    EXPECT_NE(first, changed);
    // The preview always equals the legend picture of the symbol the editor describes, while the
    // original symbol waits for Apply.
    EXPECT_EQ(changed,
              engine::LegendPicture(editor.Described()).convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(engine::ToQColor(editor.Described().Color), QColor(Qt::red));
    Click(editor, "btnCancelar");
    EXPECT_EQ(editor.result(), QDialog::Rejected);
    EXPECT_TRUE(engine::SameSymbol(symbol, before));
    // The outline flag is also checked on its own.
    EXPECT_EQ(symbol.Outline, before.Outline);
}

TEST(frmSymbolTest, ACancelledColourDialogChangesNothing) {
    engine::Symbol symbol = MakeSymbol(kMarker, 0, 5);
    DialogInteraction ui;
    // std::nullopt stands for a colour dialog the user cancels. The first click takes it, and the
    // second takes the real colour.
    ui.PushColor(std::nullopt);
    ui.PushColor(QColor(0x12, 0x34, 0x56));
    frmSymbol editor(symbol, ui, QString());
    Click(editor, "picColor_0");
    EXPECT_EQ(editor.Described().Color, 0x00FF00u);
    Click(editor, "picColor_1");
    Click(editor, "btnAplicar");
    EXPECT_EQ(symbol.Color, 0x00FF00u);
    // QColor(0x12, 0x34, 0x56) is stored as 0x563412, so an engine colour number keeps red in its
    // lowest byte.
    EXPECT_EQ(symbol.OutlineColor, 0x563412u);
    EXPECT_EQ(ui.Prompts(), (QStringList{GetText(90), GetText(90)}));
}

// For one symbol type and style: which frames are shown and which size boxes can be edited.
struct PanelCase {
    int type;
    int style;
    bool outline;
    bool character;
    bool styleSize;
    bool outlineSize;
};

TEST(frmSymbolTest, PanelsByKindAndStyle) {
    const PanelCase cases[] = {
        {kMarker, 0, true, false, true, false},
        {kMarker, 4, false, true, false, false},
        {kLine, 2, false, false, true, false},
        {kFill, 5, true, false, false, true},
    };
    for (const PanelCase& c : cases) {
        engine::Symbol symbol = MakeSymbol(c.type, c.style, 2);
        DialogInteraction ui;
        frmSymbol editor(symbol, ui, QString());
        // The editor is never shown, so isVisibleTo, which ignores whether the editor itself is
        // visible, tells the panels apart.
        EXPECT_EQ(Control<QGroupBox>(editor, "fraVores")->isVisibleTo(&editor), c.outline);
        EXPECT_EQ(Control<QGroupBox>(editor, "fraCaracter")->isVisibleTo(&editor), c.character);
        EXPECT_EQ(Control<QLineEdit>(editor, "txtTamEstil")->isEnabled(), c.styleSize);
        EXPECT_EQ(Control<QLineEdit>(editor, "txtTamVores")->isEnabled(), c.outlineSize);
    }
    // Changing the style shows the panels again.
    engine::Symbol marker = MakeSymbol(kMarker, 0, 2);
    DialogInteraction ui;
    frmSymbol editor(marker, ui, QString());
    Control<QComboBox>(editor, "cboEstil")->setCurrentIndex(4);
    EXPECT_TRUE(Control<QGroupBox>(editor, "fraCaracter")->isVisibleTo(&editor));
    EXPECT_FALSE(Control<QGroupBox>(editor, "fraVores")->isVisibleTo(&editor));
}

struct StyleCase {
    int type;
    int firstText;
    int count;
};

TEST(frmSymbolTest, StyleListsByKindAndTheirNumbers) {
    // Style texts are consecutive text numbers from the first one given: five for markers and
    // lines, eleven for fills.
    const StyleCase cases[] = {{kMarker, 1810, 5}, {kLine, 1820, 5}, {kFill, 1830, 11}};
    for (const StyleCase& c : cases) {
        engine::Symbol symbol = MakeSymbol(c.type, 0, 2);
        DialogInteraction ui;
        frmSymbol editor(symbol, ui, QString());
        auto* styles = Control<QComboBox>(editor, "cboEstil");
        ASSERT_EQ(styles->count(), c.count);
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(styles->itemText(i), GetText(c.firstText + i));
        }
        // The last entry's position is stored as the style, and the symbol type stays as it was.
        styles->setCurrentIndex(c.count - 1);
        Click(editor, "btnAplicar");
        EXPECT_EQ(symbol.Style, c.count - 1);
        EXPECT_EQ(symbol.SymbolType, c.type);
    }
    // A stored style past the list opens at the first entry.
    engine::Symbol odd = MakeSymbol(kLine, 9, 2);
    DialogInteraction ui;
    frmSymbol editor(odd, ui, QString());
    EXPECT_EQ(Control<QComboBox>(editor, "cboEstil")->currentIndex(), 0);
}

TEST(frmSymbolTest, ChangeSymbolAnswersWhetherTheUserApplied) {
    engine::Symbol symbol = MakeSymbol(kLine, 0, 1);
    DialogInteraction ui;
    // Steps drive the dialog that ChangeSymbol opens. The title is the given name, " - ", and the
    // editor's own title.
    ui.steps.push_back([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("rivers - ") + GetText(1550));
        dialog.findChild<QLineEdit*>(QStringLiteral("txtTamEstil"))->setText(QStringLiteral("5"));
        dialog.findChild<QPushButton*>(QStringLiteral("btnAplicar"))->click();
    });
    EXPECT_TRUE(frmSymbol::ChangeSymbol(symbol, ui, nullptr, QStringLiteral("rivers")));
    EXPECT_EQ(symbol.Size, 5);
    // Closed without a step: cancelled, nothing changes.
    EXPECT_FALSE(frmSymbol::ChangeSymbol(symbol, ui, nullptr));
    EXPECT_EQ(symbol.Size, 5);
}

TEST(frmSymbolTest, TextsFollowTheLanguage) {
    const int language = Resources().Language();
    engine::Symbol symbol = MakeSymbol(kFill, 3, 2);
    DialogInteraction ui;
    frmSymbol editor(symbol, ui, QString());
    // The style list is rebuilt in each language but keeps its current entry, 3.
    for (int shown : {3, 0}) {
        Resources().Language(shown);
        editor.Retranslate();
        EXPECT_EQ(editor.windowTitle(), GetText(1550));
        EXPECT_EQ(Control<QComboBox>(editor, "cboEstil")->itemText(3), GetText(1833));
        EXPECT_EQ(Control<QComboBox>(editor, "cboEstil")->currentIndex(), 3);
        EXPECT_EQ(Control<QPushButton>(editor, "btnAplicar")->text(), GetText(60));
        EXPECT_EQ(Control<QGroupBox>(editor, "fraVores")->title(), GetText(1555));
    }
    // The two languages do differ, so the checks above saw a change.
    const QString catalan = GetText(1833);
    Resources().Language(3);
    EXPECT_NE(GetText(1833), catalan);
    // The language read at the start is set back, since it is shared beyond this test.
    Resources().Language(language);
}

}  // namespace
}  // namespace symbologytest
