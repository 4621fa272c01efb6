// The renderers and legend of the rendering dialog: loading the layer's
// renderer, generating each kind, the legend grid, and applying to the layer.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QTableWidget>

#include <algorithm>
#include <cmath>

#include "engine/ClassBreaksRenderer.h"
#include "engine/DotDensityRenderer.h"
#include "engine/ImageLayer.h"
#include "engine/LabelPlacer.h"
#include "engine/LabelRenderer.h"
#include "engine/Map.h"
#include "engine/MapLayer.h"
#include "engine/SymbolCopy.h"
#include "engine/ValueMapRenderer.h"
#include "foundation/Messages.h"
#include "foundation/TextUtils.h"
#include "foundation/Texts.h"
#include "foundation/UserInteraction.h"
#include "project/LayerRecord.h"
#include "project/ProjectDocument.h"
#include "symbology/RendererGeneration.h"
#include "symbology/frmRender.h"
#include "symbology/frmRepresentacio.h"
#include "symbology/frmSymbol.h"

namespace korvalen {

namespace {

// Upper bounds for typed group counts and for symbol or dot sizes; the lower bound for each is 1.
constexpr int kMaxGroups = 30;
constexpr int kMaxDotSize = 20;

// The renderer that decides how the features are drawn: the layer's own, or
// the background of its dynamic labels; static labels leave none.
std::shared_ptr<engine::Renderer> Thematic(const engine::MapLayer& layer) {
    if (const auto* placer = dynamic_cast<const engine::LabelPlacer*>(layer.Renderer.get())) {
        return placer->BackgroundRenderer;
    }
    if (dynamic_cast<const engine::LabelRenderer*>(layer.Renderer.get()) != nullptr) {
        return nullptr;
    }
    // The pointer returned is shared with the layer; the Load functions copy the renderer before
    // keeping it.
    return layer.Renderer;
}

void SetThematic(engine::MapLayer& layer, std::shared_ptr<engine::Renderer> renderer) {
    if (const auto* placer = dynamic_cast<const engine::LabelPlacer*>(layer.Renderer.get())) {
        // The placer is cloned and the copy gets the new background renderer, so the layer ends up
        // with a new placer object. A null renderer leaves the copy with no background renderer.
        auto labels = std::static_pointer_cast<engine::LabelPlacer>(placer->Clone());
        labels->BackgroundRenderer = std::move(renderer);
        layer.Renderer = std::move(labels);
    } else if (dynamic_cast<const engine::LabelRenderer*>(layer.Renderer.get()) == nullptr) {
        layer.Renderer = std::move(renderer);
    }
}

template <typename R>
std::shared_ptr<R> CopyOf(const R& renderer) {
    // Clone returns the base type, so the cast relies on Clone producing the same type it was
    // called on.
    return std::static_pointer_cast<R>(renderer.Clone());
}

// A whole number typed in a box, within lowest … highest.
int TypedWhole(const QLineEdit* box, int lowest, int highest) {
    // Example: "7.6" gives 8, and "45" with a range of 1…30 gives 30. A non-finite reading falls
    // to the lowest value.
    const double value = LeadingNumber(box->text());
    if (!std::isfinite(value)) {
        return lowest;
    }
    return static_cast<int>(std::lround(std::clamp(value, double(lowest), double(highest))));
}

}  // namespace

QString frmRepresentacio::ChosenField(const QComboBox* list) const {
    const engine::MapLayer* layer = VectorLayer();
    if (layer == nullptr || list->currentIndex() < 0) {
        return QString();
    }
    // Item data is the field's index in the layer table, or -1 for the blank optional entry.
    const int index = list->currentData().toInt();
    return index < 0 ? QString() : QString::fromStdString(layer->TableDesc().FieldName(index));
}

bool frmRepresentacio::SelectField(QComboBox* list, const std::string& name) {
    const engine::MapLayer* layer = VectorLayer();
    // An empty name leaves the list on whatever it shows, such as the blank entry of the optional
    // lists.
    if (layer == nullptr || name.empty()) {
        return false;
    }
    const engine::TableDesc table = layer->TableDesc();
    // The first entry whose field name matches, ignoring case, is selected; the blank entry is
    // skipped.
    for (int i = 0; i < list->count(); ++i) {
        const int index = list->itemData(i).toInt();
        if (index >= 0 &&
            QString::fromStdString(table.FieldName(index))
                    .compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0) {
            list->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

void frmRepresentacio::LoadRenderer() {
    engine::MapLayer* layer = VectorLayer();
    // The default symbol is built by NewSymbolLike from the layer's symbol, and its type is set to
    // the one the shape needs.
    defaultSymbol_ = engine::NewSymbolLike(layer->Symbol);
    defaultSymbol_.SymbolType = SymbolType();
    const std::shared_ptr<engine::Renderer> thematic = Thematic(*layer);
    const engine::Renderer* renderer = thematic.get();
    const auto* values = dynamic_cast<const engine::ValueMapRenderer*>(renderer);
    const auto* breaks = dynamic_cast<const engine::ClassBreaksRenderer*>(renderer);
    const auto* dots = dynamic_cast<const engine::DotDensityRenderer*>(renderer);
    // A renderer is loaded only when the record's kind and the renderer's actual type agree. A
    // mismatch, no thematic renderer, or a static-label renderer falls back to a single symbol.
    // Each branch ends by setting the legend, which sets generatedKind_.
    if (record_->rendererKind == RenderUniqueValues && values != nullptr) {
        LoadUniqueValues(*values);
    } else if (record_->rendererKind == RenderClassBreaks && breaks != nullptr) {
        LoadClassBreaks(*breaks);
    } else if (record_->rendererKind == RenderDotDensity && dots != nullptr) {
        LoadDotDensity(*dots);
    } else {
        GenerateSingle();
    }
}

void frmRepresentacio::LoadUniqueValues(const engine::ValueMapRenderer& renderer) {
    // The renderer is copied, so edits in the dialog reach the layer only through Apply.
    valueMap_ = CopyOf(renderer);
    defaultSymbol_ = engine::NewSymbolLike(renderer.DefaultSymbol);
    SelectField(cboVCamp_, renderer.Field);
    SelectField(cboEscala_, renderer.ScalingField);
    SelectField(cboRotacio_, renderer.RotationField);
    chkDefault_->setChecked(renderer.UseDefault);
    QStringList texts;
    // The record's legend is read from position 1 to Count, while grid rows start at 0, so row i
    // shows legend entry i + 1.
    for (int i = 1; i <= record_->legend.Count(); ++i) {
        texts << record_->legend.Value(i);
    }
    SetLegend(RenderUniqueValues, texts);
}

void frmRepresentacio::LoadClassBreaks(const engine::ClassBreaksRenderer& renderer) {
    classBreaks_ = CopyOf(renderer);
    // N breaks make N + 1 classes with symbols 0 to N, so 4 breaks show 5 in the group box. The
    // first and last symbols supply the ramp colors and sizes.
    const int last = renderer.BreakCount();
    defaultSymbol_ = engine::NewSymbolLike(renderer.Symbol(0));
    SelectField(cboACamp_, renderer.Field);
    txtNumAgrup_->setText(QString::number(last + 1));
    SetBoxColor(1, renderer.Symbol(0).Color);
    SetBoxColor(2, renderer.Symbol(last).Color);
    txtSizeIni_->setText(QString::number(renderer.Symbol(0).Size));
    txtSizeFi_->setText(QString::number(renderer.Symbol(last).Size));
    QStringList texts;
    for (int i = 1; i <= record_->legend.Count(); ++i) {
        texts << record_->legend.Value(i);
    }
    SetLegend(RenderClassBreaks, texts);
}

void frmRepresentacio::LoadDotDensity(const engine::DotDensityRenderer& renderer) {
    dotDensity_ = CopyOf(renderer);
    SelectField(cboPCamp_, renderer.Field);
    SetBoxColor(3, renderer.DotColor);
    // The 'g' format with 15 digits shows the stored dot value without cutting it to the default 6
    // digits.
    txtFactor_->setText(QString::number(renderer.DotValue, 'g', 15));
    txtPSize_->setText(QString::number(renderer.DotSize));
    chkPDrawBackground_->setChecked(renderer.DrawBackground);
    // Dot density has no per-value rows, so the stock one-line legend is used.
    SetStockLegend(RenderDotDensity);
}

bool frmRepresentacio::Generate(int kind) {
    if (VectorLayer() == nullptr) {
        return false;
    }
    switch (kind) {
        case RenderSingleSymbol:
            return GenerateSingle();
        case RenderUniqueValues:
            return GenerateUnique();
        case RenderClassBreaks:
            return GenerateBreaks();
        case RenderDotDensity:
            return GenerateDots();
        default:
            return false;
    }
}

bool frmRepresentacio::GenerateSingle() {
    SetStockLegend(RenderSingleSymbol);
    return true;
}

bool frmRepresentacio::GenerateUnique() {
    const engine::MapLayer& layer = *VectorLayer();
    const QString field = ChosenField(cboVCamp_);
    // The field must be both chosen and found in the layer. Otherwise nothing changes, and the
    // previous renderer and legend stay.
    const auto index = layer.FieldIndex(field.toStdString());
    if (field.isEmpty() || !index) {
        return false;
    }
    // A failed read or an empty set of values also leaves everything as it was.
    const auto values = DistinctFieldValues(layer, *index, &interaction_);
    if (!values || values->isEmpty()) {
        return false;
    }
    auto renderer = std::make_shared<engine::ValueMapRenderer>();
    renderer->SetSymbolType(SymbolType());
    renderer->Field = field.toStdString();
    renderer->ScalingField = ChosenField(cboEscala_).toStdString();
    renderer->RotationField = ChosenField(cboRotacio_).toStdString();
    renderer->UseDefault = chkDefault_->isChecked();
    // The default symbol is copied into the renderer and retyped for the shape, so later edits to
    // defaultSymbol_ do not change this renderer.
    renderer->DefaultSymbol = engine::NewSymbolLike(defaultSymbol_);
    renderer->DefaultSymbol.SymbolType = SymbolType();
    // Value i of the renderer and row i of the legend are the same distinct value. This is what
    // lets DrawLegendPictures and EditLegendSymbol address both by row.
    renderer->SetValueCount(static_cast<int>(values->size()));
    for (int i = 0; i < values->size(); ++i) {
        renderer->SetValue(i, (*values)[i].toStdString());
    }
    valueMap_ = std::move(renderer);
    SetLegend(RenderUniqueValues, *values);
    return true;
}

bool frmRepresentacio::GenerateBreaks() {
    const engine::MapLayer& layer = *VectorLayer();
    const QString field = ChosenField(cboACamp_);
    const auto index = layer.FieldIndex(field.toStdString());
    if (field.isEmpty() || !index) {
        return false;
    }
    // Without a range nothing is generated, and the previous renderer stays.
    const auto range = FieldRange(layer, *index);
    if (!range) {
        return false;
    }
    // The typed group count is clamped to 1…30, and the breaks divide the field's range into equal
    // intervals.
    const int groups = TypedWhole(txtNumAgrup_, 1, kMaxGroups);
    const std::vector<double> breaks = EqualIntervalBreaks(range->first, range->second, groups);
    auto renderer = std::make_shared<engine::ClassBreaksRenderer>();
    const int type = SymbolType();
    renderer->SetSymbolType(type);
    renderer->Field = field.toStdString();
    renderer->SetBreakCount(static_cast<int>(breaks.size()));
    for (std::size_t i = 0; i < breaks.size(); ++i) {
        renderer->SetBreak(static_cast<int>(i), breaks[i]);
    }
    // Each of the BreakCount() + 1 symbols, one per class, takes the default symbol's size and
    // style. Outlines are copied too, except for lines.
    for (int i = 0; i <= renderer->BreakCount(); ++i) {
        engine::Symbol& symbol = renderer->Symbol(i);
        symbol.Size = defaultSymbol_.Size;
        symbol.Style = defaultSymbol_.Style;
        if (type != static_cast<int>(engine::SymbolKind::Line)) {
            symbol.Outline = defaultSymbol_.Outline;
            symbol.OutlineColor = defaultSymbol_.OutlineColor;
        }
    }
    // Colors are ramped between boxes 1 and 2. Sizes are ramped between the typed sizes, each
    // clamped to 1…20, for every symbol type except fills.
    renderer->RampColors(colors_[1], colors_[2]);
    if (type != static_cast<int>(engine::SymbolKind::Fill)) {
        renderer->SizeSymbols(TypedWhole(txtSizeIni_, 1, kMaxDotSize),
                              TypedWhole(txtSizeFi_, 1, kMaxDotSize));
    }
    classBreaks_ = std::move(renderer);
    // The legend texts are built from the same breaks and range, with numbers in the current
    // locale's format.
    SetLegend(RenderClassBreaks, ClassBreakLegendTexts(breaks, QLocale(), range));
    return true;
}

bool frmRepresentacio::GenerateDots() {
    const QString field = ChosenField(cboPCamp_);
    // Only a chosen field is required; it is not looked up in the table here.
    if (field.isEmpty()) {
        return false;
    }
    auto renderer = std::make_shared<engine::DotDensityRenderer>();
    renderer->Field = field.toStdString();
    renderer->DotSize = TypedWhole(txtPSize_, 1, kMaxDotSize);
    renderer->DotColor = colors_[3];
    const double value = LeadingNumber(txtFactor_->text());
    // A factor that is not a positive number falls back to 100, the box's initial value.
    renderer->DotValue = std::isfinite(value) && value > 0.0 ? value : 100.0;
    renderer->DrawBackground = chkPDrawBackground_->isChecked();
    dotDensity_ = std::move(renderer);
    SetStockLegend(RenderDotDensity);
    return true;
}

void frmRepresentacio::SetStockLegend(int kind) {
    // SetLegend clears stockLegend_, so the flag must be set after it; Retranslate uses the flag
    // to refresh this one-line text.
    SetLegend(kind, {GetText(kind == RenderDotDensity ? 1546 : 1543)});
    stockLegend_ = true;
}

bool frmRepresentacio::HasRenderer(int kind) const {
    switch (kind) {
        case RenderUniqueValues:
            return valueMap_ != nullptr;
        case RenderClassBreaks:
            return classBreaks_ != nullptr;
        case RenderDotDensity:
            return dotDensity_ != nullptr;
        default:
            // A single symbol needs no renderer, so it always counts as present; the image kind
            // and unknown kinds do not.
            return kind == RenderSingleSymbol;
    }
}

void frmRepresentacio::SetLegend(int kind, const QStringList& texts) {
    generatedKind_ = kind;
    legend_ = texts;
    // Each kind's legend is cached so KindChosen can restore it when the user switches kinds. A
    // kind of -1, or one beyond the cache, is not stored.
    if (kind >= 0 && kind < static_cast<int>(kindLegends_.size())) {
        kindLegends_[static_cast<std::size_t>(kind)] = texts;
    }
    stockLegend_ = false;
    DrawLegendPictures();
    ShowLegend();
}

void frmRepresentacio::DrawLegendPictures() {
    if (record_ == nullptr) {
        return;
    }
    ilsLlegenda_.Clear();
    const QString& id = record_->id;
    // Unique values and class breaks draw one picture per value or class from their renderer.
    // Single symbol and dot density draw one picture of defaultSymbol_ as row 0.
    switch (generatedKind_) {
        case RenderUniqueValues:
            if (valueMap_) {
                frmRender::GenerarSymbolMultiple(*valueMap_, valueMap_->ValueCount(), id,
                                                 ilsLlegenda_);
            }
            break;
        case RenderClassBreaks:
            if (classBreaks_) {
                frmRender::GenerarSymbolMultiple(*classBreaks_, classBreaks_->BreakCount() + 1, id,
                                                 ilsLlegenda_);
            }
            break;
        default:
            frmRender::GenerarSymbolUnic(defaultSymbol_, id, ilsLlegenda_, 0);
            break;
    }
}

void frmRepresentacio::ShowLegend() {
    // A row with no picture under its key keeps an empty picture cell.
    grdValors_->setRowCount(static_cast<int>(legend_.size()));
    for (int row = 0; row < legend_.size(); ++row) {
        auto* picture = new QTableWidgetItem;
        if (record_ != nullptr) {
            const int at = ilsLlegenda_.IndexOf(LegendImageKey(record_->id, row));
            if (at >= 0) {
                picture->setIcon(ilsLlegenda_.Icon(at));
            }
        }
        grdValors_->setItem(row, 0, picture);
        grdValors_->setItem(row, 1, new QTableWidgetItem(legend_[row]));
    }
}

void frmRepresentacio::LegendDoubleClicked(int row, int column) {
    if (row < 0 || row >= legend_.size()) {
        return;
    }
    if (column == 0) {
        EditLegendSymbol(row);
    } else {
        EditLegendText(row);
    }
}

void frmRepresentacio::EditLegendText(int row) {
    const QString answer = interaction_.Input(GetText(1544), GetText(1545), legend_[row]);
    if (answer == InputCancelled()) {
        return;
    }
    legend_[row] = answer;
    // The edit is also written to the generated kind's cached legend. Clearing stockLegend_ keeps
    // Retranslate from replacing the edited text.
    kindLegends_[static_cast<std::size_t>(generatedKind_)] = legend_;
    stockLegend_ = false;
    grdValors_->item(row, 1)->setText(answer);
}

void frmRepresentacio::EditLegendSymbol(int row) {
    const int kind = ChosenKind();
    // Symbols can be edited only on the legend generated for the chosen kind; otherwise the rows
    // would belong to another kind's renderer.
    if (kind != generatedKind_) {
        interaction_.Ask(GetText(1542), GetText(9000), QMessageBox::Ok, QMessageBox::Critical);
        return;
    }
    bool applied = false;
    // Renderer symbols are edited in place, with the row's legend text passed along. A row beyond
    // the renderer's symbols edits nothing.
    if (kind == RenderUniqueValues && valueMap_ && row < valueMap_->ValueCount()) {
        applied = frmSymbol::ChangeSymbol(valueMap_->Symbol(row), interaction_, this, legend_[row]);
    } else if (kind == RenderClassBreaks && classBreaks_ && row <= classBreaks_->BreakCount()) {
        applied =
            frmSymbol::ChangeSymbol(classBreaks_->Symbol(row), interaction_, this, legend_[row]);
    } else if (kind == RenderSingleSymbol || kind == RenderDotDensity) {
        // Single symbol and dot density share defaultSymbol_, which WriteRenderer copies into the
        // layer's symbol.
        applied = frmSymbol::ChangeSymbol(defaultSymbol_, interaction_, this);
    }
    if (applied) {
        DrawLegendPictures();
        ShowLegend();
    }
}

bool frmRepresentacio::Apply() {
    if (record_ == nullptr) {
        return false;
    }
    const int kind = ChosenKind();
    // Image layers take only the transparency settings; the legend is not touched.
    if (kind == RenderImage) {
        if (auto* image = dynamic_cast<engine::ImageLayer*>(record_->layer)) {
            image->Transparent = chkTransparent_->isChecked();
            image->TransparentColor = colors_[4];
        }
    } else {
        engine::MapLayer* layer = VectorLayer();
        // A kind applies the renderer and legend generated for it; the grid
        // showing another kind's legend would describe the wrong drawing.
        if (layer == nullptr || kind != generatedKind_) {
            interaction_.Ask(GetText(1542), GetText(9000), QMessageBox::Ok, QMessageBox::Critical);
            return false;
        }
        // WriteRenderer must run first: for single symbol and dot density, WriteLegendPictures
        // draws from the layer symbol that WriteRenderer has just copied from defaultSymbol_.
        WriteRenderer(kind);
        WriteLegendPictures(kind);
        // The record's legend is replaced by the grid's texts, including any edited by hand.
        record_->legend.Clear();
        for (const QString& text : std::as_const(legend_)) {
            record_->legend.Add(text);
        }
    }
    // These record fields are written for both image and vector layers.
    record_->rendererKind = kind;
    record_->displayName = txtNom_->text();
    record_->minScale = limits_.minimum;
    record_->maxScale = limits_.maximum;
    if (engine::Map* map = document_.Map()) {
        map->Refresh();
    }
    // The current scale is applied again after the limits may have changed; then the document is
    // told the layer changed and is marked modified.
    document_.ApplyScale(document_.Scale());
    document_.NotifyLayerChanged(*record_);
    document_.SetModified(true);
    UpdateCaption();
    return true;
}

void frmRepresentacio::WriteRenderer(int kind) {
    engine::MapLayer& layer = *VectorLayer();
    switch (kind) {
        case RenderUniqueValues:
            // Copies are handed over, so later edits in the dialog do not reach the layer before
            // the next Apply.
            SetThematic(layer, CopyOf(*valueMap_));
            break;
        case RenderClassBreaks:
            SetThematic(layer, CopyOf(*classBreaks_));
            break;
        case RenderDotDensity:
            // Dot density also writes the default symbol to the layer symbol.
            engine::SymbolCopy(defaultSymbol_, layer.Symbol);
            SetThematic(layer, CopyOf(*dotDensity_));
            break;
        default:
            engine::SymbolCopy(defaultSymbol_, layer.Symbol);
            // A single symbol clears the thematic renderer: either the layer's own renderer, or
            // the placer's background under dynamic labels.
            SetThematic(layer, nullptr);
            break;
    }
}

void frmRepresentacio::WriteLegendPictures(int kind) {
    ImageList& images = document_.Images();
    // The layer's old legend pictures are removed from the document's list by layer id before the
    // new ones are drawn.
    images.RemoveLegend(record_->id);
    const engine::MapLayer& layer = *VectorLayer();
    if (kind == RenderUniqueValues) {
        frmRender::GenerarSymbolMultiple(*valueMap_, valueMap_->ValueCount(), record_->id, images);
    } else if (kind == RenderClassBreaks) {
        frmRender::GenerarSymbolMultiple(*classBreaks_, classBreaks_->BreakCount() + 1, record_->id,
                                         images);
    } else {
        // Every other kind draws one picture, as row 0, from the layer symbol as WriteRenderer
        // left it.
        frmRender::GenerarSymbolUnic(layer.Symbol, record_->id, images, 0);
    }
}

}  // namespace korvalen
