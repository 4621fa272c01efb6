/*
 * Builds and drives a non-modal dialog that edits how one project layer is drawn: its display
 * name, its scale limits, and either an image layer's transparency or a vector layer's renderer
 * and legend. The widgets are created once in the constructor. Representacio then loads a layer
 * record: it resets every per-layer cache, fills the lists and selects the kind the loaded
 * renderer produced. Choosing a kind in cboRender_ switches the page of a stacked widget and
 * resizes the window, and the loading_ flag stops that reaction from regenerating renderers while
 * lists are filled in code. Colors live in colors_ and picColor_, both indexed by box number 1 to
 * 4.
 */
#include "symbology/frmRepresentacio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "engine/ImageLayer.h"
#include "engine/MapColor.h"
#include "engine/MapLayer.h"
#include "foundation/CommandRegistry.h"
#include "foundation/FormUtils.h"
#include "foundation/Texts.h"
#include "foundation/TranslateForm.h"
#include "foundation/UserInteraction.h"
#include "project/LayerDialog.h"
#include "project/LayerLists.h"
#include "project/LayerRecord.h"
#include "project/ProjectDocument.h"
#include "symbology/frmSymbol.h"

namespace korvalen {

namespace {

// Window heights by panel, in twips.
constexpr int kSingleHeight = 4875;
constexpr int kImageHeight = 3495;
constexpr int kLegendHeight = 7095;
// One width serves every kind; ShowKind changes only the height.
constexpr int kWindowWidth = 7500;

// Pages of the legend panel's stack, one per vector kind.
int PageOfKind(int kind) {
    // The page numbers follow the order in which BuildLegendPanel adds the four panels. Single
    // symbol and any unknown kind fall to page 0, the single-symbol panel.
    switch (kind) {
        case RenderUniqueValues:
            return 1;
        case RenderClassBreaks:
            return 2;
        case RenderDotDensity:
            return 3;
        default:
            return 0;
    }
}

QLabel* TaggedLabel(const QString& name, int textId, QWidget* parent) {
    // No text is set here; the label carries only its text id, stored as a string in the Tag
    // property.
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setProperty("Tag", QString::number(textId));
    return label;
}

QLineEdit* TextBox(const char* name, const QString& value, QWidget* parent) {
    auto* box = new QLineEdit(value, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QComboBox* List(const char* name, QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    return list;
}

}  // namespace

frmRepresentacio::frmRepresentacio(ProjectDocument& document, UserInteraction& interaction,
                                   CommandRegistry* commands, QWidget* parent)
    : QDialog(parent, Qt::Window),
      document_(document),
      interaction_(interaction),
      commands_(commands) {
    setObjectName(QStringLiteral("frmRepresentacio"));
    setModal(false);
    // The controls must exist before Retranslate translates them and sets the caption.
    BuildControls();
    Retranslate();
    CloseWithLayer(*this, document_, record_);
}

frmRepresentacio::~frmRepresentacio() = default;

void frmRepresentacio::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    // SetNoConstraint keeps the layout from fixing the window size, so ShowKind can set the height
    // for each kind.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(BuildNamePanel());
    // The legend and image panels share the stretch. ShowKind hides one of them, so the visible
    // one takes the spare height.
    layout->addWidget(BuildLegendPanel(), 1);
    layout->addWidget(BuildImagePanel(), 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* apply = new QPushButton(this);
    apply->setObjectName(QStringLiteral("btnAplicar"));
    apply->setProperty("Tag", QStringLiteral("60"));
    auto* quit = new QPushButton(this);
    quit->setObjectName(QStringLiteral("btnSortir"));
    quit->setProperty("Tag", QStringLiteral("61"));
    buttons->addWidget(apply);
    buttons->addWidget(quit);
    layout->addLayout(buttons);
    // Apply reports a kind mismatch itself; its return value is not used here.
    connect(apply, &QPushButton::clicked, this, [this] { Apply(); });
    connect(quit, &QPushButton::clicked, this, [this] { CloseToOwner(*this); });
}

QWidget* frmRepresentacio::BuildNamePanel() {
    auto* panel = new QGroupBox(this);
    panel->setObjectName(QStringLiteral("fraEscala"));
    panel->setProperty("Tag", QStringLiteral("1500"));
    auto* grid = new QGridLayout(panel);
    txtNom_ = TextBox("txtNom", QString(), panel);
    grid->addWidget(TaggedLabel(QStringLiteral("lblNom"), 1501, panel), 0, 0);
    grid->addWidget(txtNom_, 0, 1, 1, 3);
    cboMinScale_ = List("cboMinScale", panel);
    cboMaxScale_ = List("cboMaxScale", panel);
    grid->addWidget(TaggedLabel(QStringLiteral("lblMinScale"), 1502, panel), 1, 0);
    grid->addWidget(cboMinScale_, 1, 1);
    grid->addWidget(TaggedLabel(QStringLiteral("lblMaxScale"), 1503, panel), 1, 2);
    grid->addWidget(cboMaxScale_, 1, 3);
    cboRender_ = List("cboRender", panel);
    grid->addWidget(TaggedLabel(QStringLiteral("lblRender"), 1506, panel), 2, 0);
    grid->addWidget(cboRender_, 2, 1);
    btnEtiquetes_ = new QPushButton(panel);
    btnEtiquetes_->setObjectName(QStringLiteral("btnEtiquetes"));
    btnEtiquetes_->setProperty("Tag", QStringLiteral("273"));
    grid->addWidget(btnEtiquetes_, 2, 3);
    // The scale lists react to activated, which fires only when the user chooses, so refilling
    // them in FillScaleLists does not loop back here. The kind list uses currentIndexChanged,
    // which also fires on changes made in code, hence the loading_ guard in KindChosen and the
    // signal blocker in FillKindList.
    connect(cboMinScale_, &QComboBox::activated, this, [this] { ScaleChosen(true); });
    connect(cboMaxScale_, &QComboBox::activated, this, [this] { ScaleChosen(false); });
    connect(cboRender_, &QComboBox::currentIndexChanged, this, [this] { KindChosen(); });
    connect(btnEtiquetes_, &QPushButton::clicked, this, [this] {
        // Makes this dialog's layer the document's active layer, then runs the command named
        // labels. Representacio hides the button when there is no vector layer or no registry, and
        // this check covers the record and registry cases again.
        if (record_ != nullptr && commands_ != nullptr) {
            document_.SetActiveLayer(record_);
            commands_->Run(QStringLiteral("labels"));
        }
    });
    return panel;
}

QWidget* frmRepresentacio::BuildLegendPanel() {
    fraLlegenda_ = new QGroupBox(this);
    fraLlegenda_->setObjectName(QStringLiteral("fraLlegenda"));
    fraLlegenda_->setProperty("Tag", QStringLiteral("1507"));
    auto* layout = new QVBoxLayout(fraLlegenda_);
    // The pages are added in the order PageOfKind assumes: single, unique values, class breaks,
    // dot density.
    panels_ = new QStackedWidget(fraLlegenda_);
    panels_->addWidget(BuildSinglePanel());
    panels_->addWidget(BuildUniquePanel());
    panels_->addWidget(BuildBreaksPanel());
    panels_->addWidget(BuildDotsPanel());
    layout->addWidget(panels_);
    // Two columns: column 0 holds the legend picture at 30 pixels wide, and column 1 holds the
    // text stretched to fill. Rows are 18 pixels high and never edited in place; a double-click
    // opens the symbol or text editor instead.
    grdValors_ = new QTableWidget(0, 2, fraLlegenda_);
    grdValors_->setObjectName(QStringLiteral("grdValors"));
    grdValors_->horizontalHeader()->hide();
    grdValors_->verticalHeader()->hide();
    grdValors_->verticalHeader()->setDefaultSectionSize(18);
    grdValors_->horizontalHeader()->setStretchLastSection(true);
    grdValors_->setColumnWidth(0, 30);
    grdValors_->setShowGrid(true);
    grdValors_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdValors_->setBackgroundRole(QPalette::Button);
    layout->addWidget(grdValors_, 1);
    connect(grdValors_, &QTableWidget::cellDoubleClicked, this,
            &frmRepresentacio::LegendDoubleClicked);
    return fraLlegenda_;
}

QPushButton* frmRepresentacio::ColorBox(int box, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QStringLiteral("picColor_%1").arg(box));
    // The button is stored at its box number, so SetBoxColor works only for a box whose button has
    // been built. Boxes 1 and 2 are the ramp ends, 3 is the dot color and 4 the transparent color;
    // slot 0 stays unused.
    picColor_[static_cast<std::size_t>(box)] = button;
    connect(button, &QPushButton::clicked, this, [this, box] { ChooseColor(box); });
    return button;
}

QPushButton* frmRepresentacio::SymbolButton(int index, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QStringLiteral("btnSymbol_%1").arg(index));
    button->setProperty("Tag", QStringLiteral("1514"));
    // Every panel's symbol button edits the same defaultSymbol_, whatever its index.
    connect(button, &QPushButton::clicked, this, &frmRepresentacio::EditDefaultSymbol);
    return button;
}

QPushButton* frmRepresentacio::GenerateButton(int index, int kind, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QStringLiteral("btnRender_%1").arg(index));
    button->setProperty("Tag", QStringLiteral("1515"));
    // Each button captures its own kind, so it always generates that kind regardless of what
    // cboRender_ shows.
    connect(button, &QPushButton::clicked, this, [this, kind] { Generate(kind); });
    return button;
}

QWidget* frmRepresentacio::BuildSinglePanel() {
    auto* panel = new QWidget(panels_);
    panel->setObjectName(QStringLiteral("fraSingle"));
    auto* layout = new QHBoxLayout(panel);
    layout->addWidget(SymbolButton(0, panel));
    layout->addStretch();
    return panel;
}

QWidget* frmRepresentacio::BuildUniquePanel() {
    auto* panel = new QWidget(panels_);
    panel->setObjectName(QStringLiteral("fraUnique"));
    auto* grid = new QGridLayout(panel);
    cboVCamp_ = List("cboVCamp", panel);
    cboEscala_ = List("cboEscala", panel);
    cboRotacio_ = List("cboRotacio", panel);
    grid->addWidget(TaggedLabel(QStringLiteral("lblVCamp"), 1521, panel), 0, 0);
    grid->addWidget(cboVCamp_, 0, 1);
    grid->addWidget(TaggedLabel(QStringLiteral("lblEscala"), 1522, panel), 1, 0);
    grid->addWidget(cboEscala_, 1, 1);
    grid->addWidget(TaggedLabel(QStringLiteral("lblRotacio"), 1523, panel), 2, 0);
    grid->addWidget(cboRotacio_, 2, 1);
    chkDefault_ = new QCheckBox(panel);
    chkDefault_->setObjectName(QStringLiteral("chkDefault_0"));
    chkDefault_->setProperty("Tag", QStringLiteral("1530"));
    grid->addWidget(chkDefault_, 3, 0, 1, 2);
    grid->addWidget(SymbolButton(1, panel), 0, 2);
    grid->addWidget(GenerateButton(0, RenderUniqueValues, panel), 3, 2);
    return panel;
}

QWidget* frmRepresentacio::BuildBreaksPanel() {
    auto* panel = new QWidget(panels_);
    panel->setObjectName(QStringLiteral("fraBreaks"));
    auto* grid = new QGridLayout(panel);
    cboACamp_ = List("cboACamp", panel);
    // The defaults are five groups and sizes rising from 1 to 5. GenerateBreaks clamps what is
    // typed to 1…30 groups and sizes of 1…20.
    txtNumAgrup_ = TextBox("txtNumAgrup", QStringLiteral("5"), panel);
    txtSizeIni_ = TextBox("txtSizeIni", QStringLiteral("1"), panel);
    txtSizeFi_ = TextBox("txtSizeFi", QStringLiteral("5"), panel);
    grid->addWidget(TaggedLabel(QStringLiteral("lblACamp"), 1524, panel), 0, 0);
    grid->addWidget(cboACamp_, 0, 1);
    grid->addWidget(TaggedLabel(QStringLiteral("lblNumAgrup"), 1525, panel), 1, 0);
    grid->addWidget(txtNumAgrup_, 1, 1);
    grid->addWidget(TaggedLabel(QStringLiteral("lblColorIni"), 1516, panel), 2, 0);
    grid->addWidget(ColorBox(1, panel), 2, 1);
    grid->addWidget(TaggedLabel(QStringLiteral("lblColorFi"), 1517, panel), 3, 0);
    grid->addWidget(ColorBox(2, panel), 3, 1);
    grid->addWidget(TaggedLabel(QStringLiteral("lblSizeIni"), 1526, panel), 2, 2);
    grid->addWidget(txtSizeIni_, 2, 3);
    grid->addWidget(TaggedLabel(QStringLiteral("lblSizeFi"), 1527, panel), 3, 2);
    grid->addWidget(txtSizeFi_, 3, 3);
    grid->addWidget(SymbolButton(2, panel), 0, 3);
    grid->addWidget(GenerateButton(1, RenderClassBreaks, panel), 1, 3);
    return panel;
}

QWidget* frmRepresentacio::BuildDotsPanel() {
    auto* panel = new QWidget(panels_);
    panel->setObjectName(QStringLiteral("fraDots"));
    auto* grid = new QGridLayout(panel);
    cboPCamp_ = List("cboPCamp", panel);
    // The factor 100 matches the value GenerateDots falls back to when the typed one is not a
    // positive number.
    txtFactor_ = TextBox("txtFactor", QStringLiteral("100"), panel);
    txtPSize_ = TextBox("txtPSize", QStringLiteral("1"), panel);
    grid->addWidget(TaggedLabel(QStringLiteral("lblPCamp"), 1528, panel), 0, 0);
    grid->addWidget(cboPCamp_, 0, 1);
    grid->addWidget(TaggedLabel(QStringLiteral("lblFactor"), 1529, panel), 1, 0);
    grid->addWidget(txtFactor_, 1, 1);
    grid->addWidget(TaggedLabel(QStringLiteral("lblPColor"), 1531, panel), 2, 0);
    grid->addWidget(ColorBox(3, panel), 2, 1);
    grid->addWidget(TaggedLabel(QStringLiteral("lblPSize"), 1532, panel), 3, 0);
    grid->addWidget(txtPSize_, 3, 1);
    chkPDrawBackground_ = new QCheckBox(panel);
    chkPDrawBackground_->setObjectName(QStringLiteral("chkPDrawBackground"));
    chkPDrawBackground_->setProperty("Tag", QStringLiteral("1076"));
    grid->addWidget(chkPDrawBackground_, 4, 0, 1, 2);
    grid->addWidget(GenerateButton(2, RenderDotDensity, panel), 4, 2);
    return panel;
}

QWidget* frmRepresentacio::BuildImagePanel() {
    fraImatge_ = new QGroupBox(this);
    fraImatge_->setObjectName(QStringLiteral("fraImatge"));
    fraImatge_->setProperty("Tag", QStringLiteral("1547"));
    auto* grid = new QGridLayout(fraImatge_);
    chkTransparent_ = new QCheckBox(fraImatge_);
    chkTransparent_->setObjectName(QStringLiteral("chkTransparent"));
    chkTransparent_->setProperty("Tag", QStringLiteral("1504"));
    grid->addWidget(chkTransparent_, 0, 0, 1, 2);
    grid->addWidget(TaggedLabel(QStringLiteral("lblTransparentColor"), 1505, fraImatge_), 1, 0);
    grid->addWidget(ColorBox(4, fraImatge_), 1, 1);
    return fraImatge_;
}

engine::MapLayer* frmRepresentacio::VectorLayer() const {
    // Null when no record is loaded or its layer is not a MapLayer; this is how image layers are
    // told apart.
    return record_ != nullptr ? dynamic_cast<engine::MapLayer*>(record_->layer) : nullptr;
}

int frmRepresentacio::SymbolType() const {
    const engine::MapLayer* layer = VectorLayer();
    // With no vector layer, the shape type passed on is 0.
    return static_cast<int>(engine::SymbolKindForShape(layer != nullptr ? layer->ShapeType() : 0));
}

void frmRepresentacio::Representacio(LayerRecord& record) {
    record_ = &record;
    // Every per-layer cache is reset before loading, so nothing generated for the previous layer
    // can be applied to this one. loading_ stays true until the lists are filled, so KindChosen
    // ignores their signals.
    loading_ = true;
    generatedKind_ = -1;
    legend_.clear();
    kindLegends_ = {};
    ilsLlegenda_.Clear();
    valueMap_.reset();
    classBreaks_.reset();
    dotDensity_.reset();
    // A limit of zero or less in the record becomes -1. FillScaleLists shows -1 as the first
    // entry, and Apply writes it back as -1.
    limits_.minimum = record.minScale > 0 ? record.minScale : -1;
    limits_.maximum = record.maxScale > 0 ? record.maxScale : -1;
    txtNom_->setText(record.displayName);
    FillKindList();
    FillScaleLists();
    int kind = RenderImage;
    if (const auto* image = dynamic_cast<const engine::ImageLayer*>(record.layer)) {
        chkTransparent_->setChecked(image->Transparent);
        SetBoxColor(4, image->TransparentColor);
    } else {
        FillFieldLists();
        // Polygons are filled: their classes keep one outline width.
        const bool sized = VectorLayer()->ShapeType() != 23;
        txtSizeIni_->setEnabled(sized);
        txtSizeFi_->setEnabled(sized);
        // Boxes 1 and 3 start with one color and box 2 with another. LoadRenderer may then replace
        // boxes 1 to 3 from the layer's own renderer.
        for (int box = 1; box <= 3; ++box) {
            SetBoxColor(box, box == 2 ? 0xFF0000u : 0x0000FFu);
        }
        LoadRenderer();
        // Every load path ends in SetLegend or SetStockLegend, which sets generatedKind_, so the
        // list opens on the kind the layer was loaded as.
        kind = generatedKind_;
    }
    btnEtiquetes_->setVisible(VectorLayer() != nullptr && commands_ != nullptr);
    SelectByItemData(cboRender_, kind);
    // If the list does not offer that kind, the first entry is selected instead.
    if (cboRender_->currentIndex() < 0) {
        cboRender_->setCurrentIndex(0);
    }
    loading_ = false;
    // With loading_ cleared, ShowKind and ShowLegend are called directly, because the selection
    // above got no reaction from KindChosen.
    ShowKind(ChosenKind());
    ShowLegend();
    UpdateCaption();
}

void frmRepresentacio::FillKindList() {
    // Signals are blocked so that clearing and refilling the list does not reach KindChosen.
    const QSignalBlocker block(cboRender_);
    cboRender_->clear();
    if (VectorLayer() == nullptr) {
        cboRender_->addItem(GetText(1547), static_cast<int>(RenderImage));
        return;
    }
    cboRender_->addItem(GetText(1510), static_cast<int>(RenderSingleSymbol));
    // A layer with static labels is offered only a single symbol, since SetThematic leaves a
    // static-label renderer untouched.
    if (!record_->labeled || record_->labelDynamic) {
        cboRender_->addItem(GetText(1511), static_cast<int>(RenderClassBreaks));
        cboRender_->addItem(GetText(1512), static_cast<int>(RenderUniqueValues));
        // Dot density is offered only for shape type 23, the same type whose size boxes
        // Representacio disables.
        if (VectorLayer()->ShapeType() == 23) {
            cboRender_->addItem(GetText(1513), static_cast<int>(RenderDotDensity));
        }
    }
}

void frmRepresentacio::FillFieldLists() {
    for (QComboBox* list : {cboVCamp_, cboEscala_, cboRotacio_, cboACamp_, cboPCamp_}) {
        FillFieldList(list, *record_, false, false);
    }
    // The scale and rotation fields are optional.
    for (QComboBox* list : {cboEscala_, cboRotacio_}) {
        // A blank first entry with data -1 lets these fields stay unset; ChosenField turns -1 into
        // an empty name.
        list->insertItem(0, QString(), -1);
        list->setCurrentIndex(0);
    }
}

void frmRepresentacio::FillScaleLists() {
    const QStringList entries = ScaleLimitEntries();
    for (QComboBox* list : {cboMinScale_, cboMaxScale_}) {
        // limits_ holds -1 for no limit, which maps to the first entry.
        const int limit = list == cboMinScale_ ? limits_.minimum : limits_.maximum;
        list->clear();
        list->addItems(entries);
        if (limit == -1) {
            list->setCurrentIndex(0);
        } else if (const int at = list->findText(ScaleLimitText(limit)); at >= 0) {
            list->setCurrentIndex(at);
        } else {
            // A limit that is no preset is shown as typed in the project.
            list->addItem(ScaleLimitText(limit));
            list->setCurrentIndex(list->count() - 1);
        }
    }
}

void frmRepresentacio::ScaleChosen(bool minimum) {
    QComboBox* list = minimum ? cboMinScale_ : cboMaxScale_;
    const int entry = list->currentIndex();
    // An entry past the presets can only be the custom value that FillScaleLists appended, so it
    // keeps the current limit. With N presets, indexes 0 to N go through ScaleLimitOfEntry.
    const int limit = entry > static_cast<int>(ScaleLimitPresets.size())
                          ? (minimum ? limits_.minimum : limits_.maximum)
                          : ScaleLimitOfEntry(entry);
    const bool taken = minimum ? limits_.ChooseMinimum(limit) : limits_.ChooseMaximum(limit);
    // When limits_ refuses a limit, the stored limits stay unchanged, and refilling both lists
    // puts their selections back to them.
    if (!taken) {
        FillScaleLists();
    }
}

int frmRepresentacio::ChosenKind() const {
    // Returns -1 when the list is empty; otherwise the kind stored as the entry's data, not its
    // position.
    return cboRender_->currentIndex() < 0 ? -1 : cboRender_->currentData().toInt();
}

void frmRepresentacio::ShowKind(int kind) {
    const bool image = kind == RenderImage;
    fraLlegenda_->setVisible(!image);
    fraImatge_->setVisible(image);
    if (!image) {
        panels_->setCurrentIndex(PageOfKind(kind));
    }
    // Image layers get the short height, single symbol gets a middle height for its lone button,
    // and every other vector kind gets the tall legend height.
    const int height =
        image ? kImageHeight : (kind == RenderSingleSymbol ? kSingleHeight : kLegendHeight);
    SetWindowSize(this, kWindowWidth, height);
    // The twips suit the fonts the heights were chosen for; larger ones get the room they need.
    resize(size().expandedTo(minimumSizeHint()));
}

void frmRepresentacio::KindChosen() {
    if (loading_) {
        return;
    }
    const int kind = ChosenKind();
    ShowKind(kind);
    // Single symbol and dot density regenerate at once from the current controls; dot density
    // returns without change while no field is chosen. Unique values and class breaks are not
    // recomputed here. Their legend cached from the last generation is restored, and without one
    // generatedKind_ keeps the previous kind, so Apply refuses until the panel's generate button
    // is pressed.
    if (kind == RenderSingleSymbol || kind == RenderDotDensity) {
        Generate(kind);
    } else if (HasRenderer(kind) && !kindLegends_[static_cast<std::size_t>(kind)].isEmpty()) {
        SetLegend(kind, kindLegends_[static_cast<std::size_t>(kind)]);
    }
}

void frmRepresentacio::SetBoxColor(int box, std::uint32_t color) {
    // Only the low 24 bits are stored, so any high byte is dropped before the color reaches a
    // renderer. The button shows the color as its background and its name as a tooltip.
    colors_[static_cast<std::size_t>(box)] = color & 0xFFFFFFu;
    const QColor shown = engine::ToQColor(color);
    QPushButton* button = picColor_[static_cast<std::size_t>(box)];
    button->setStyleSheet(QStringLiteral("background-color: %1;").arg(shown.name()));
    button->setToolTip(shown.name());
}

void frmRepresentacio::ChooseColor(int box) {
    const auto chosen = interaction_.ChooseColor(
        engine::ToQColor(colors_[static_cast<std::size_t>(box)]), GetText(90));
    // A cancelled or invalid choice leaves the box as it was.
    if (chosen && chosen->isValid()) {
        SetBoxColor(box, engine::FromQColor(*chosen));
    }
}

void frmRepresentacio::EditDefaultSymbol() {
    if (!frmSymbol::ChangeSymbol(defaultSymbol_, interaction_, this)) {
        return;
    }
    // Only single symbol and dot density draw their legend from defaultSymbol_. For the other
    // kinds, the new default takes effect at the next generation.
    if (generatedKind_ == RenderSingleSymbol || generatedKind_ == RenderDotDensity) {
        DrawLegendPictures();
        ShowLegend();
    }
}

void frmRepresentacio::UpdateCaption() {
    setWindowTitle(GetText(1540, record_ != nullptr ? record_->displayName : QString()));
}

void frmRepresentacio::Retranslate() {
    TranslateForm(this);
    UpdateCaption();
    if (record_ == nullptr) {
        return;
    }
    // loading_ is raised so that reselecting the kind after the refill does not regenerate a
    // renderer. Its earlier value is restored afterwards rather than cleared.
    const bool wasLoading = loading_;
    loading_ = true;
    // The kind is read before FillKindList clears the list, then reselected by its data.
    const int kind = ChosenKind();
    FillKindList();
    SelectByItemData(cboRender_, kind);
    FillScaleLists();
    loading_ = wasLoading;
    // A stock legend is translated placeholder text, so it is fetched again in the new language.
    // Legends that were generated or edited by hand are left as they are.
    if (stockLegend_) {
        SetStockLegend(generatedKind_);
    }
}

}  // namespace korvalen
