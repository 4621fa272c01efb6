/*
 * A non-modal labelling dialog for one vector layer record. It loads the layer's current label
 * renderer into its controls. On apply, it replaces the layer's renderer with either a dynamic
 * LabelPlacer (first tab) or a static LabelRenderer (second tab) built from the controls. The
 * renderer that was on the layer before labelling is kept in background_, so that removing labels,
 * or a placer drawing underneath its labels, can bring it back. Etiquetar must bind a record
 * before Apply, Unlabel or field lookups can do anything. Each change refreshes the map, notifies
 * the document and marks it modified.
 */
#include "symbology/frmEtiquetes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "engine/LabelPlacer.h"
#include "engine/LabelRenderer.h"
#include "engine/Map.h"
#include "engine/MapColor.h"
#include "engine/MapLayer.h"
#include "foundation/Texts.h"
#include "foundation/TranslateForm.h"
#include "foundation/UserInteraction.h"
#include "project/LabelScaling.h"
#include "project/LayerDialog.h"
#include "project/LayerLists.h"
#include "project/ProjectDocument.h"
#include "symbology/LabelPositions.h"

namespace korvalen {

namespace {

// Layers whose ShapeType equals this value count as polygon layers in this dialog.
constexpr int kPolygon = 23;
// Both font conversions keep point sizes within 2 … 128.
constexpr double kMinFontSize = 2.0;
constexpr double kMaxFontSize = 128.0;
// Index of the dynamic placer tab; tab 1 is static labels.
constexpr int kDynamicTab = 0;

// Gives a widget its object name and its text id as a "Tag" string property, as the constructor
// does for the dialog itself. The widget is returned so construction can be chained.
template <typename Widget>
Widget* Tagged(Widget* widget, const char* name, int textId) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setProperty("Tag", QString::number(textId));
    return widget;
}

// A non-finite or non-positive size becomes 10 before clamping; QFont reports -1 points for
// pixel-sized fonts. A 200-point font becomes 128.
engine::Font EngineFont(const QFont& font) {
    engine::Font result;
    result.Name = font.family().toStdString();
    const double size = font.pointSizeF();
    result.Size =
        std::clamp(std::isfinite(size) && size > 0 ? size : 10.0, kMinFontSize, kMaxFontSize);
    result.Bold = font.bold();
    result.Italic = font.italic();
    return result;
}

// The reverse conversion follows the same size rules.
QFont QtFont(const engine::Font& font) {
    QFont result(QString::fromStdString(font.Name));
    const double size = std::isfinite(font.Size) && font.Size > 0 ? font.Size : 10.0;
    result.setPointSizeF(std::clamp(size, kMinFontSize, kMaxFontSize));
    result.setBold(font.Bold);
    result.setItalic(font.Italic);
    return result;
}

}  // namespace

frmEtiquetes::frmEtiquetes(ProjectDocument& document, UserInteraction& interaction, QWidget* parent)
    : QDialog(parent, Qt::Window), document_(document), interaction_(interaction) {
    setObjectName(QStringLiteral("frmEtiquetes"));
    setProperty("Tag", QStringLiteral("1070"));
    setModal(false);
    // Starts from the engine's default font, passed through QtFont so its size lies in range.
    font_ = QtFont(engine::Font{});
    BuildControls();
    CloseWithLayer(*this, document_, record_);
    // Translation runs after every tagged control has been built.
    TranslateForm(this);
}

frmEtiquetes::~frmEtiquetes() = default;

void frmEtiquetes::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    auto* fieldRow = new QHBoxLayout;
    fieldRow->addWidget(Tagged(new QLabel(this), "lblCamp", 1071));
    cboCamp_ = new QComboBox(this);
    cboCamp_->setObjectName(QStringLiteral("cboCamp"));
    fieldRow->addWidget(cboCamp_, 1);
    layout->addLayout(fieldRow);
    layout->addWidget(BuildOptions());
    tabTipus_ = new QTabBar(this);
    tabTipus_->setObjectName(QStringLiteral("tabTipus"));
    tabTipus_->addTab(QString());
    tabTipus_->addTab(QString());
    // Each tab's data holds a text id, in the same way the Tag property does for other controls.
    tabTipus_->setTabData(0, 1085);
    tabTipus_->setTabData(1, 1086);
    // Switching tabs rebuilds the position list for the chosen label kind.
    connect(tabTipus_, &QTabBar::currentChanged, this, [this] { SetUpPage(); });
    layout->addWidget(tabTipus_);
    layout->addWidget(BuildLook());

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* apply = Tagged(new QPushButton(this), "btnAplicar", 60);
    auto* unlabel = Tagged(new QPushButton(this), "btnTreure", 1079);
    auto* quit = Tagged(new QPushButton(this), "btnSortir", 61);
    apply->setDefault(true);
    buttons->addWidget(apply);
    buttons->addWidget(unlabel);
    buttons->addWidget(quit);
    layout->addLayout(buttons);
    connect(apply, &QPushButton::clicked, this, [this] { Apply(); });
    connect(unlabel, &QPushButton::clicked, this, [this] { Unlabel(); });
    connect(quit, &QPushButton::clicked, this, [this] { CloseToOwner(*this); });
}

QWidget* frmEtiquetes::BuildOptions() {
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    chkBackground_ = Tagged(new QCheckBox(box), "chkBackground", 1076);
    chkDuplicates_ = Tagged(new QCheckBox(box), "chkDuplicates", 1077);
    chkMask_ = Tagged(new QCheckBox(box), "chkMask", 1075);
    chkAutoScale_ = Tagged(new QCheckBox(box), "chkAutoScale", 1078);
    // Masking is the engine's to decide; the dialog only shows the setting.
    chkMask_->setEnabled(false);
    grid->addWidget(chkBackground_, 0, 0);
    grid->addWidget(chkDuplicates_, 0, 1);
    grid->addWidget(chkMask_, 1, 0);
    grid->addWidget(chkAutoScale_, 1, 1);
    return box;
}

QWidget* frmEtiquetes::BuildLook() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    grid->addWidget(Tagged(new QLabel(page), "lblColor", 1072), 0, 0);
    picColor_ = new QPushButton(page);
    picColor_->setObjectName(QStringLiteral("picColor"));
    picColor_->setFixedWidth(48);
    connect(picColor_, &QPushButton::clicked, this, [this] { ChooseColor(); });
    grid->addWidget(picColor_, 0, 1);
    grid->addWidget(Tagged(new QLabel(page), "lblFont", 1073), 1, 0);
    txtFont_ = new QPushButton(page);
    txtFont_->setObjectName(QStringLiteral("txtFont"));
    txtFont_->setFlat(true);
    connect(txtFont_, &QPushButton::clicked, this, [this] { ChooseFont(); });
    grid->addWidget(txtFont_, 1, 1, 1, 2);
    grid->addWidget(Tagged(new QLabel(page), "lblAlineacio", 1074), 2, 0);
    cboAlineacio_ = new QComboBox(page);
    cboAlineacio_->setObjectName(QStringLiteral("cboAlineacio"));
    grid->addWidget(cboAlineacio_, 2, 1, 1, 2);
    label1_ = Tagged(new QLabel(page), "Label1", 1083);
    grid->addWidget(label1_, 3, 0);
    txtMargin_ = new QSpinBox(page);
    txtMargin_->setObjectName(QStringLiteral("txtMargin"));
    txtMargin_->setRange(0, 20);
    grid->addWidget(txtMargin_, 3, 1);
    // The colour and font buttons get their first look once they exist.
    ShowColor();
    ShowFont();
    return page;
}

engine::MapLayer* frmEtiquetes::VectorLayer() const {
    // Returns null when no record is bound or its layer is not a map layer; the callers below
    // check for this.
    return record_ != nullptr ? dynamic_cast<engine::MapLayer*>(record_->layer) : nullptr;
}

bool frmEtiquetes::IsPolygonLayer() const {
    const engine::MapLayer* layer = VectorLayer();
    return layer != nullptr && layer->ShapeType() == kPolygon;
}

void frmEtiquetes::SetUpPage() {
    const bool dynamic = tabTipus_->currentIndex() == kDynamicTab;
    const int entry = cboAlineacio_->currentIndex();
    cboAlineacio_->clear();
    // Dynamic labels offer three positions from text 1080 on, static labels nine from text 2001. A
    // previous selection still in range is kept; otherwise entry 0 is chosen.
    const int first = dynamic ? 1080 : 2001;
    const int count = dynamic ? 3 : 9;
    for (int i = 0; i < count; ++i) {
        cboAlineacio_->addItem(GetText(first + i));
    }
    cboAlineacio_->setCurrentIndex(entry >= 0 && entry < count ? entry : 0);
    // On polygon layers the dynamic position cannot be chosen. The margin applies only to dynamic
    // labels.
    cboAlineacio_->setEnabled(!(dynamic && IsPolygonLayer()));
    label1_->setVisible(dynamic);
    txtMargin_->setVisible(dynamic);
}

void frmEtiquetes::Etiquetar(LayerRecord& record) {
    // background_ is cleared first, so a renderer from a previously loaded record never carries
    // over.
    record_ = &record;
    background_.reset();
    engine::MapLayer* layer = VectorLayer();
    cboCamp_->clear();
    FillFieldList(cboCamp_, record, false, false);
    // No field is selected until a loaded label renderer names one.
    cboCamp_->setCurrentIndex(-1);
    {
        // The signal is blocked so that only the SetUpPage call below rebuilds the list.
        const QSignalBlocker blocker(tabTipus_);
        tabTipus_->setCurrentIndex(record.labelDynamic ? 0 : 1);
    }
    SetUpPage();
    const engine::Renderer* renderer = layer != nullptr ? layer->Renderer.get() : nullptr;
    const auto* placer = dynamic_cast<const engine::LabelPlacer*>(renderer);
    const auto* labels = dynamic_cast<const engine::LabelRenderer*>(renderer);
    // Labels load only when the record is marked labelled and the renderer is one of the two label
    // kinds. Otherwise defaults are shown, and with a non-zero rendererKind the layer's renderer
    // becomes the background.
    if (record.labeled && (placer != nullptr || labels != nullptr)) {
        if (placer != nullptr) {
            LoadPlacer(*placer);
        } else {
            LoadLabelRenderer(*labels);
        }
        chkAutoScale_->setChecked(record.labelAutoScale);
        if (IsPolygonLayer()) {
            // Polygon layers always start at the below position, whatever was stored.
            cboAlineacio_->setCurrentIndex(PositionBelow);
        }
    } else {
        if (record.rendererKind != 0 && layer != nullptr) {
            background_ = layer->Renderer;
        }
        chkBackground_->setChecked(true);
        chkMask_->setChecked(false);
        chkDuplicates_->setChecked(false);
        cboAlineacio_->setCurrentIndex(PositionBelow);
    }
    // A non-zero rendererKind turns the background option off and locks it; otherwise the user may
    // toggle it.
    if (record.rendererKind != 0) {
        chkBackground_->setChecked(false);
        chkBackground_->setEnabled(false);
    } else {
        chkBackground_->setEnabled(true);
    }
    setWindowTitle(GetText(1070));
}

void frmEtiquetes::LoadPlacer(const engine::LabelPlacer& placer) {
    if (!placer.Field.empty()) {
        SelectField(placer.Field);
    }
    background_ = placer.BackgroundRenderer;
    chkBackground_->setChecked(placer.DrawBackground);
    chkMask_->setChecked(placer.MaskLabels);
    chkDuplicates_->setChecked(placer.AllowDuplicates);
    font_ = QtFont(placer.DefaultSymbol.Font);
    const double margin = placer.SymbolHeight;
    // The placer's SymbolHeight holds the margin. A non-finite value shows 0; other values are
    // clamped to 0 … 20 and truncated, so 7.9 shows 7.
    txtMargin_->setValue(std::isfinite(margin) ? static_cast<int>(std::clamp(margin, 0.0, 20.0))
                                               : 0);
    color_ = placer.DefaultSymbol.Color;
    // PlaceOn wins over PlaceBelow, and with neither set the entry is above.
    cboAlineacio_->setCurrentIndex(placer.PlaceOn      ? PositionOn
                                   : placer.PlaceBelow ? PositionBelow
                                                       : PositionAbove);
    ShowColor();
    ShowFont();
}

void frmEtiquetes::LoadLabelRenderer(const engine::LabelRenderer& labels) {
    if (!labels.Field.empty()) {
        SelectField(labels.Field);
    }
    chkBackground_->setChecked(labels.DrawBackground);
    chkDuplicates_->setChecked(labels.AllowDuplicates);
    // Only the first text symbol of the renderer is read.
    const engine::TextSymbol& symbol = labels.Symbol(0);
    font_ = QtFont(symbol.Font);
    color_ = symbol.Color;
    cboAlineacio_->setCurrentIndex(
        EntryOfAlignment(symbol.VerticalAlignment, symbol.HorizontalAlignment));
    ShowColor();
    ShowFont();
}

void frmEtiquetes::SelectField(const std::string& name) {
    const engine::MapLayer* layer = VectorLayer();
    if (layer == nullptr) {
        return;
    }
    // The list shows aliases: the entry of the field's table position.
    const engine::TableDesc table = layer->TableDesc();
    // Field names match regardless of case. If the list holds no entry for that position, findData
    // gives -1 and the selection is cleared.
    for (int i = 0; i < table.FieldCount(); ++i) {
        if (QString::fromStdString(table.FieldName(i))
                .compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0) {
            cboCamp_->setCurrentIndex(cboCamp_->findData(i));
            return;
        }
    }
}

QString frmEtiquetes::ChosenField() const {
    const engine::MapLayer* layer = VectorLayer();
    if (layer == nullptr || cboCamp_->currentIndex() < 0) {
        return {};
    }
    bool ok = false;
    // Data that is not an integer gives an empty name, which Apply treats as no field chosen.
    const int index = cboCamp_->currentData().toInt(&ok);
    return ok ? QString::fromStdString(layer->TableDesc().FieldName(index)) : QString();
}

std::shared_ptr<engine::Renderer> frmEtiquetes::MakePlacer(const std::string& field,
                                                           double height) const {
    auto placer = std::make_shared<engine::LabelPlacer>();
    placer->Field = field;
    placer->UseDefault = true;
    placer->BackgroundRenderer = background_;
    placer->DrawBackground = chkBackground_->isChecked();
    placer->AllowDuplicates = chkDuplicates_->isChecked();
    const int entry = cboAlineacio_->currentIndex();
    // Any entry other than on or below counts as above, so exactly one of the three flags is set.
    placer->PlaceAbove = entry != PositionOn && entry != PositionBelow;
    placer->PlaceOn = entry == PositionOn;
    placer->PlaceBelow = entry == PositionBelow;
    placer->DefaultSymbol.Font = EngineFont(font_);
    placer->DefaultSymbol.Height = height;
    placer->DefaultSymbol.Color = color_;
    placer->MaskLabels = chkMask_->isChecked();
    const engine::Map* map = document_.Map();
    // Masks use the map's back colour, or 0xFFFFFF when there is no map.
    placer->MaskColor = map != nullptr ? map->BackColor() : 0xFFFFFF;
    // The margin value fills both the symbol height and width.
    placer->SymbolHeight = txtMargin_->value();
    placer->SymbolWidth = txtMargin_->value();
    return placer;
}

std::shared_ptr<engine::Renderer> frmEtiquetes::MakeLabelRenderer(const std::string& field,
                                                                  double height) const {
    auto labels = std::make_shared<engine::LabelRenderer>();
    labels->Field = field;
    labels->DrawBackground = chkBackground_->isChecked();
    labels->AllowDuplicates = chkDuplicates_->isChecked();
    engine::TextSymbol& symbol = labels->Symbol(0);
    symbol.Font = EngineFont(font_);
    symbol.Height = height;
    symbol.Color = color_;
    // An out-of-range index falls back to top-left through AlignmentOfEntry.
    const StaticAlignment alignment = AlignmentOfEntry(cboAlineacio_->currentIndex());
    symbol.VerticalAlignment = alignment.vertical;
    symbol.HorizontalAlignment = alignment.horizontal;
    return labels;
}

bool frmEtiquetes::Apply() {
    engine::MapLayer* layer = VectorLayer();
    const QString field = ChosenField();
    // Without a vector layer or a chosen field, Apply removes the labels instead and returns
    // false.
    if (layer == nullptr || field.isEmpty()) {
        Unlabel();
        return false;
    }
    // The background is read again from the layer before its renderer is replaced.
    TakeCurrentBackground();
    record_->labelDynamic = tabTipus_->currentIndex() == kDynamicTab;
    // The label height comes from the clamped font size at the document's scale when applying, not
    // when the map is later drawn.
    const double height = LabelHeightAtScale(EngineFont(font_).Size, document_.Scale());
    layer->Renderer = record_->labelDynamic ? MakePlacer(field.toStdString(), height)
                                            : MakeLabelRenderer(field.toStdString(), height);
    record_->labelAutoScale = chkAutoScale_->isChecked();
    record_->labeled = true;
    Changed();
    return true;
}

void frmEtiquetes::Unlabel() {
    engine::MapLayer* layer = VectorLayer();
    if (layer == nullptr) {
        return;
    }
    TakeCurrentBackground();
    // A non-zero rendererKind restores the background renderer; otherwise the layer is left with
    // no renderer.
    layer->Renderer = record_->rendererKind != 0 ? background_ : nullptr;
    record_->labeled = false;
    Changed();
}

// The rendering dialog may have replaced the layer's renderer (or the one under its dynamic
// labels) since this dialog opened; the renderer on the layer now is the one to keep.
void frmEtiquetes::TakeCurrentBackground() {
    const engine::MapLayer* layer = VectorLayer();
    const engine::Renderer* renderer = layer != nullptr ? layer->Renderer.get() : nullptr;
    // Under a placer, its own background is taken. A non-label renderer is taken as it is. A
    // static LabelRenderer leaves the background already held.
    if (const auto* placer = dynamic_cast<const engine::LabelPlacer*>(renderer)) {
        background_ = placer->BackgroundRenderer;
    } else if (layer != nullptr &&
               dynamic_cast<const engine::LabelRenderer*>(renderer) == nullptr &&
               record_->rendererKind != 0) {
        background_ = layer->Renderer;
    }
}

void frmEtiquetes::Changed() {
    if (engine::Map* map = document_.Map()) {
        map->Refresh();
    }
    document_.NotifyLayerChanged(*record_);
    document_.SetModified(true);
}

void frmEtiquetes::ChooseColor() {
    const auto chosen = interaction_.ChooseColor(engine::ToQColor(color_), GetText(90));
    // A cancelled or invalid choice leaves the colour unchanged.
    if (chosen && chosen->isValid()) {
        color_ = engine::FromQColor(*chosen);
        ShowColor();
    }
}

void frmEtiquetes::ChooseFont() {
    QFontDialog dialog(font_, this);
    dialog.setObjectName(QStringLiteral("dlgFont"));
    dialog.setWindowTitle(GetText(91));
    // Any result other than acceptance keeps the previous font.
    if (interaction_.Exec(dialog) != QDialog::Accepted) {
        return;
    }
    QFont chosen = dialog.currentFont();
    // Sizes outside 2 … 128 points are brought to the nearest end.
    chosen.setPointSizeF(EngineFont(chosen).Size);
    font_ = chosen;
    ShowFont();
}

void frmEtiquetes::ShowColor() {
    picColor_->setStyleSheet(
        QStringLiteral("background-color: %1;").arg(engine::ToQColor(color_).name()));
}

void frmEtiquetes::ShowFont() {
    // The name in its own font, at the dialog's size.
    QFont shown = font_;
    shown.setPointSizeF(QWidget::font().pointSizeF());
    txtFont_->setFont(shown);
    // font_ keeps the chosen size; only the copy shown on the button is resized.
    txtFont_->setText(font_.family());
}

void frmEtiquetes::Retranslate() {
    TranslateForm(this);
    setWindowTitle(GetText(1070));
    // SetUpPage refills the list with texts in the new language, and the saved entry is set again
    // afterwards.
    const int entry = cboAlineacio_->currentIndex();
    SetUpPage();
    cboAlineacio_->setCurrentIndex(entry);
}

}  // namespace korvalen
