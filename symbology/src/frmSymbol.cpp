/*
 * A modal dialog that edits an engine::Symbol in place. The constructor builds the style, outline
 * and character panels, fills the style lists, loads the symbol into the controls and only then
 * draws a preview. Each control change calls UpdatePreview, which renders a copy made by
 * DescribeInto, so the edited symbol stays untouched until Apply writes the controls into it and
 * accepts. The loading_ flag holds back previews while controls are being filled, because their
 * change signals would otherwise render a half-loaded state. ChangeSymbol runs the dialog through
 * UserInteraction and reports whether it was accepted.
 */
#include "symbology/frmSymbol.h"

#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "engine/LegendPicture.h"
#include "engine/MapColor.h"
#include "foundation/TextUtils.h"
#include "foundation/Texts.h"
#include "foundation/TranslateForm.h"
#include "foundation/UserInteraction.h"

namespace korvalen {

namespace {

constexpr int kMarker = static_cast<int>(engine::SymbolKind::Marker);
constexpr int kFill = static_cast<int>(engine::SymbolKind::Fill);
// Index in the marker style list whose entries draw a font character instead of a shape;
// IsCharacterMarker tests for it.
constexpr int kCharacterStyle = 4;
constexpr int kFirstCharacter = 32;
constexpr int kLastCharacter = 255;
// A character list entry is its code minus kFirstCharacter, so entry 10 holds code 42.
constexpr int kDefaultCharacterEntry = 10;  // code 42, "*"
constexpr int kRotationStep = 15;
constexpr int kRotationEntries = 7;  // 0 … 90 degrees

// The first text id of each kind's style list.
int FirstStyleText(int type) {
    // Text ids run consecutively from the returned id for StyleCount entries. Any kind other than
    // marker or fill uses the list at 1820, which FillStyleList also uses for the outline styles.
    switch (type) {
        case kMarker:
            return 1810;
        case kFill:
            return 1830;
        default:
            return 1820;
    }
}

// The label gets no caption here; its text id is carried in the Tag property, like the tagged
// group boxes and buttons.
QLabel* TaggedLabel(const char* name, int textId, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setProperty("Tag", QString::number(textId));
    return label;
}

// A size typed in a box: its leading number, whole and within the symbol limits.
int TypedSize(const QLineEdit* box) {
    // A non-finite number gives 0. Otherwise the value is clamped to ±MaxSymbolSize before
    // rounding, so the int cast cannot overflow; for example, 7.5 gives 8 and -3.2 gives -3.
    const double value = LeadingNumber(box->text());
    if (!std::isfinite(value)) {
        return 0;
    }
    return static_cast<int>(
        std::lround(std::clamp(value, -static_cast<double>(engine::MaxSymbolSize),
                               static_cast<double>(engine::MaxSymbolSize))));
}

engine::Font EngineFont(const QFont& font) {
    engine::Font result;
    result.Name = font.family().toStdString();
    // Only the size is bounded, by ClampedSize against MaxFontSize; the other attributes are
    // copied one to one.
    result.Size = engine::ClampedSize(font.pointSizeF(), engine::MaxFontSize);
    result.Bold = font.bold();
    result.Italic = font.italic();
    result.Underline = font.underline();
    result.Strikethrough = font.strikeOut();
    return result;
}

QFont QtFont(const engine::Font& font) {
    QFont result(QString::fromStdString(font.Name));
    // A non-positive size is not set, so the font keeps QFont's default point size.
    if (font.Size > 0.0) {
        result.setPointSizeF(font.Size);
    }
    result.setBold(font.Bold);
    result.setItalic(font.Italic);
    result.setUnderline(font.Underline);
    result.setStrikeOut(font.Strikethrough);
    return result;
}

}  // namespace

frmSymbol::frmSymbol(engine::Symbol& symbol, UserInteraction& interaction, const QString& title,
                     QWidget* parent)
    : QDialog(parent),
      symbol_(symbol),
      interaction_(interaction),
      title_(title),
      type_(std::clamp(symbol.SymbolType, kMarker, kFill)) {
    setObjectName(QStringLiteral("frmSymbol"));
    BuildControls();
    // The style list must exist before LoadSymbol selects an entry, and ShowProps depends on the
    // loaded style. loading_ stays true so that the signals these steps raise draw nothing until
    // the single UpdatePreview below.
    loading_ = true;
    FillStyleList();
    LoadSymbol();
    ShowProps();
    Retranslate();
    loading_ = false;
    UpdatePreview();
}

bool frmSymbol::ChangeSymbol(engine::Symbol& symbol, UserInteraction& interaction, QWidget* owner,
                             const QString& title) {
    // symbol is changed only if Apply runs, which writes the controls into it and accepts.
    frmSymbol editor(symbol, interaction, title, owner);
    return interaction.Exec(editor) == QDialog::Accepted;
}

int frmSymbol::StyleCount(int symbolType) {
    // Fill kinds list 11 styles and every other kind 5, matching the ids counted from
    // FirstStyleText.
    return symbolType == kFill ? 11 : 5;
}

void frmSymbol::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildStylePanel());
    layout->addWidget(BuildOutlinePanel());
    layout->addWidget(BuildCharacterPanel());
    auto* bottom = new QHBoxLayout;
    auto* preview = new QGroupBox(this);
    preview->setObjectName(QStringLiteral("fraPreview"));
    preview->setProperty("Tag", QStringLiteral("1562"));
    picPreview_ = new QLabel(preview);
    picPreview_->setObjectName(QStringLiteral("picPreview"));
    picPreview_->setFixedSize(engine::LegendPictureSize, engine::LegendPictureSize);
    (new QHBoxLayout(preview))->addWidget(picPreview_);
    bottom->addWidget(preview);
    bottom->addStretch();
    auto* apply = new QPushButton(this);
    apply->setObjectName(QStringLiteral("btnAplicar"));
    apply->setProperty("Tag", QStringLiteral("60"));
    // As the default button, Apply also answers the Enter key.
    apply->setDefault(true);
    auto* cancel = new QPushButton(this);
    cancel->setObjectName(QStringLiteral("btnCancelar"));
    cancel->setProperty("Tag", QStringLiteral("52"));
    bottom->addWidget(apply);
    bottom->addWidget(cancel);
    layout->addLayout(bottom);
    connect(apply, &QPushButton::clicked, this, &frmSymbol::Apply);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget* frmSymbol::BuildStylePanel() {
    auto* panel = new QGroupBox(this);
    panel->setObjectName(QStringLiteral("fraEstil"));
    panel->setProperty("Tag", QStringLiteral("1565"));
    auto* grid = new QGridLayout(panel);
    cboEstil_ = new QComboBox(panel);
    cboEstil_->setObjectName(QStringLiteral("cboEstil"));
    grid->addWidget(TaggedLabel("lblEstil", 1551, panel), 0, 0);
    grid->addWidget(cboEstil_, 0, 1);
    picColor_[0] = new QPushButton(panel);
    picColor_[0]->setObjectName(QStringLiteral("picColor_0"));
    grid->addWidget(TaggedLabel("lblColor", 1552, panel), 1, 0);
    grid->addWidget(picColor_[0], 1, 1);
    txtTamEstil_ = new QLineEdit(panel);
    txtTamEstil_->setObjectName(QStringLiteral("txtTamEstil"));
    grid->addWidget(TaggedLabel("lblTamEstil", 1553, panel), 2, 0);
    grid->addWidget(txtTamEstil_, 2, 1);
    // A style change can switch between shape and character markers, so panel visibility is
    // refreshed before the preview.
    connect(cboEstil_, &QComboBox::currentIndexChanged, this, [this] {
        ShowProps();
        UpdatePreview();
    });
    connect(picColor_[0], &QPushButton::clicked, this, [this] { ChooseColor(0); });
    connect(txtTamEstil_, &QLineEdit::textChanged, this, &frmSymbol::UpdatePreview);
    return panel;
}

QWidget* frmSymbol::BuildOutlinePanel() {
    // Kept as a member because ShowProps hides and shows the whole panel.
    fraVores_ = new QGroupBox(this);
    fraVores_->setObjectName(QStringLiteral("fraVores"));
    fraVores_->setProperty("Tag", QStringLiteral("1555"));
    auto* grid = new QGridLayout(fraVores_);
    picColor_[1] = new QPushButton(fraVores_);
    picColor_[1]->setObjectName(QStringLiteral("picColor_1"));
    grid->addWidget(TaggedLabel("lblColorVores", 1556, fraVores_), 0, 0);
    grid->addWidget(picColor_[1], 0, 1);
    cboEstilVores_ = new QComboBox(fraVores_);
    cboEstilVores_->setObjectName(QStringLiteral("cboEstilVores"));
    grid->addWidget(TaggedLabel("lblEstilVores", 1557, fraVores_), 1, 0);
    grid->addWidget(cboEstilVores_, 1, 1);
    txtTamVores_ = new QLineEdit(fraVores_);
    txtTamVores_->setObjectName(QStringLiteral("txtTamVores"));
    grid->addWidget(TaggedLabel("lblTamVores", 1558, fraVores_), 2, 0);
    grid->addWidget(txtTamVores_, 2, 1);
    connect(picColor_[1], &QPushButton::clicked, this, [this] { ChooseColor(1); });
    connect(txtTamVores_, &QLineEdit::textChanged, this, &frmSymbol::UpdatePreview);
    return fraVores_;
}

QWidget* frmSymbol::BuildCharacterPanel() {
    fraCaracter_ = new QGroupBox(this);
    fraCaracter_->setObjectName(QStringLiteral("fraCaracter"));
    fraCaracter_->setProperty("Tag", QStringLiteral("1559"));
    auto* grid = new QGridLayout(fraCaracter_);
    lblFont_ = new QPushButton(fraCaracter_);
    lblFont_->setObjectName(QStringLiteral("lblFont"));
    lblFont_->setFlat(true);
    grid->addWidget(TaggedLabel("lblFontCaption", 1560, fraCaracter_), 0, 0);
    grid->addWidget(lblFont_, 0, 1);
    cboCaracter_ = new QComboBox(fraCaracter_);
    cboCaracter_->setObjectName(QStringLiteral("cboCaracter"));
    for (int code = kFirstCharacter; code <= kLastCharacter; ++code) {
        // Each entry's data is its character code, which DescribeInto reads back.
        cboCaracter_->addItem(QString(QChar(code)), code);
    }
    grid->addWidget(cboCaracter_, 1, 1);
    cboRotacio_ = new QComboBox(fraCaracter_);
    cboRotacio_->setObjectName(QStringLiteral("cboRotacio"));
    for (int i = 0; i < kRotationEntries; ++i) {
        // Each entry's data is the angle in degrees, which DescribeInto stores as Rotation.
        cboRotacio_->addItem(QString::number(i * kRotationStep), i * kRotationStep);
    }
    grid->addWidget(TaggedLabel("lblRotacio", 1561, fraCaracter_), 2, 0);
    grid->addWidget(cboRotacio_, 2, 1);
    connect(lblFont_, &QPushButton::clicked, this, &frmSymbol::ChooseFont);
    connect(cboCaracter_, &QComboBox::currentIndexChanged, this, &frmSymbol::UpdatePreview);
    connect(cboRotacio_, &QComboBox::currentIndexChanged, this, &frmSymbol::UpdatePreview);
    return fraCaracter_;
}

void frmSymbol::FillStyleList() {
    const int current = cboEstil_->currentIndex();
    // The blocker stops clear() and the refill from firing currentIndexChanged, which would run
    // ShowProps and the preview against an empty list. The earlier index is restored, so it stays
    // -1 on the first fill.
    const QSignalBlocker blockStyle(cboEstil_);
    cboEstil_->clear();
    for (int i = 0; i < StyleCount(type_); ++i) {
        cboEstil_->addItem(GetText(FirstStyleText(type_) + i));
    }
    cboEstil_->setCurrentIndex(current);
    // On the first fill the outline list has no selection (-1), so it starts at entry 0.
    const int outline = std::max(cboEstilVores_->currentIndex(), 0);
    cboEstilVores_->clear();
    for (int i = 0; i < 5; ++i) {
        cboEstilVores_->addItem(GetText(1820 + i));
    }
    cboEstilVores_->setCurrentIndex(outline);
    // The outline is drawn solid whatever the list says, so it only shows that.
    cboEstilVores_->setEnabled(false);
}

void frmSymbol::LoadSymbol() {
    const QSignalBlocker blockStyle(cboEstil_);
    const bool styleKnown = symbol_.Style >= 0 && symbol_.Style < StyleCount(type_);
    // A style outside the kind's list falls back to entry 0.
    cboEstil_->setCurrentIndex(styleKnown ? symbol_.Style : 0);
    SetBoxColor(0, symbol_.Color);
    SetBoxColor(1, symbol_.OutlineColor);
    (type_ == kFill ? txtTamVores_ : txtTamEstil_)->setText(QString::number(symbol_.Size));
    cboEstilVores_->setCurrentIndex(0);
    SetCharacterFont(QtFont(symbol_.Font));
    if (IsCharacterMarker()) {
        // For example, CharacterIndex 65 gives entry 33; codes outside 32..255 select the default
        // entry.
        const int entry = symbol_.CharacterIndex - kFirstCharacter;
        const bool listed = entry >= 0 && entry <= kLastCharacter - kFirstCharacter;
        cboCaracter_->setCurrentIndex(listed ? entry : kDefaultCharacterEntry);
        // The angle snaps to the nearest 15-degree step, limited to entries 0..6. For example, 40
        // degrees gives 2.67 steps and entry 3 (45); negative or NaN angles give entry 0.
        const double steps = symbol_.Rotation / kRotationStep;
        const long rotation = std::isfinite(steps) ? std::lround(steps) : 0;
        cboRotacio_->setCurrentIndex(
            static_cast<int>(std::clamp(rotation, 0L, static_cast<long>(kRotationEntries - 1))));
    } else {
        cboCaracter_->setCurrentIndex(kDefaultCharacterEntry);
        cboRotacio_->setCurrentIndex(0);
    }
}

bool frmSymbol::IsCharacterMarker() const {
    return type_ == kMarker && cboEstil_->currentIndex() == kCharacterStyle;
}

void frmSymbol::ShowProps() {
    const bool character = IsCharacterMarker();
    // The outline panel shows for shape markers and fills, and the character panel only for
    // character markers. The style size box is off for fills and character markers, whose size
    // comes from the outline box or the font.
    fraVores_->setVisible((type_ == kMarker && !character) || type_ == kFill);
    fraCaracter_->setVisible(character);
    txtTamEstil_->setEnabled(type_ != kFill && !character);
    txtTamVores_->setEnabled(type_ == kFill);
}

void frmSymbol::DescribeInto(engine::Symbol& target) const {
    const int style = cboEstil_->currentIndex();
    // Nothing is written while no style is selected (index -1).
    if (style < 0) {
        return;
    }
    target.SymbolType = type_;
    target.Style = style < StyleCount(type_) ? style : 0;
    target.Color = colors_[0];
    if (type_ == kFill) {
        target.Size = TypedSize(txtTamVores_);
        // A fill gets an outline only when its typed width is positive.
        target.Outline = target.Size > 0;
    } else {
        target.Size = TypedSize(txtTamEstil_);
    }
    if (type_ == kMarker || type_ == kFill) {
        target.OutlineColor = colors_[1];
    }
    if (IsCharacterMarker()) {
        target.Font = EngineFont(characterFont_);
        // A character marker's size follows the font point size, capped at MaxSymbolSize and
        // rounded, and it replaces the typed size.
        target.Size = static_cast<int>(
            std::lround(std::min(target.Font.Size, static_cast<double>(engine::MaxSymbolSize))));
        target.CharacterIndex = cboCaracter_->currentData().toInt();
        target.Rotation = cboRotacio_->currentData().toDouble();
    }
}

engine::Symbol frmSymbol::Described() const {
    // Fields the dialog does not edit are kept from the symbol being edited; only the copy is
    // changed.
    engine::Symbol described = symbol_;
    DescribeInto(described);
    return described;
}

void frmSymbol::UpdatePreview() {
    // This skips rendering while the constructor or Retranslate is filling controls.
    if (loading_) {
        return;
    }
    picPreview_->setPixmap(QPixmap::fromImage(engine::LegendPicture(Described())));
}

void frmSymbol::SetBoxColor(int box, std::uint32_t color) {
    // colors_ keeps only the low 24 bits, but the button shows the colour converted from the full
    // value.
    colors_[static_cast<std::size_t>(box)] = color & 0xFFFFFFu;
    const QColor shown = engine::ToQColor(color);
    QPushButton* button = picColor_[static_cast<std::size_t>(box)];
    button->setStyleSheet(QStringLiteral("background-color: %1;").arg(shown.name()));
    button->setToolTip(shown.name());
}

void frmSymbol::ChooseColor(int box) {
    const auto chosen = interaction_.ChooseColor(
        engine::ToQColor(colors_[static_cast<std::size_t>(box)]), GetText(90));
    // Nothing changes when no colour comes back or the returned colour is invalid.
    if (chosen && chosen->isValid()) {
        SetBoxColor(box, engine::FromQColor(*chosen));
        UpdatePreview();
    }
}

void frmSymbol::SetCharacterFont(const QFont& font) {
    characterFont_ = font;
    lblFont_->setText(font.family());
    lblFont_->setFont(font);
    cboCaracter_->setFont(font);
}

void frmSymbol::ChooseFont() {
    QFontDialog dialog(characterFont_, this);
    dialog.setObjectName(QStringLiteral("dlgFont"));
    dialog.setWindowTitle(GetText(91));
    // The starting font is given to both the constructor and setCurrentFont, and the dialog runs
    // through interaction_ like the editor itself.
    dialog.setCurrentFont(characterFont_);
    if (interaction_.Exec(dialog) != QDialog::Accepted) {
        return;
    }
    QFont chosen = dialog.selectedFont();
    // The point size is limited to 2..128; for example, 200 becomes 128.
    chosen.setPointSizeF(std::clamp(chosen.pointSizeF(), 2.0, 128.0));
    SetCharacterFont(chosen);
    UpdatePreview();
}

void frmSymbol::Apply() {
    // DescribeInto leaves symbol_ unchanged when no style is selected, but the dialog is accepted
    // anyway.
    DescribeInto(symbol_);
    accept();
}

void frmSymbol::Retranslate() {
    TranslateForm(this);
    const QString caption = GetText(1550);
    // For example, title "Roads" gives "Roads - " followed by the caption; an empty title shows
    // the caption alone.
    setWindowTitle(title_.isEmpty() ? caption : title_ + QStringLiteral(" - ") + caption);
    // Saving and restoring the flag lets this run inside the constructor, which is already
    // loading, and later without a preview per refilled list.
    const bool wasLoading = loading_;
    loading_ = true;
    FillStyleList();
    loading_ = wasLoading;
}

}  // namespace korvalen
