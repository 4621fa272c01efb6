#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>

#include "engine/Symbol.h"
#include "project/ImageList.h"
#include "symbology/ScaleLimits.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;

namespace engine {
class ClassBreaksRenderer;
class DotDensityRenderer;
class MapLayer;
class Renderer;
class ValueMapRenderer;
}  // namespace engine

namespace korvalen {

class CommandRegistry;
class ProjectDocument;
class UserInteraction;
struct LayerRecord;

// The rendering dialog of one layer: its name in the layer manager, the
// scales at which it is drawn and how it is drawn (single symbol, unique
// values, class breaks or dot density for vector layers; a transparent
// colour for images), with the legend rows that go with it.
//
// The dialog works on copies: generated renderers, the default symbol and the
// legend texts and pictures stay in the dialog until Apply, which gives the
// layer copies of them, so the user may go on editing and apply again. Apply
// never reopens the layer; the map redraws at once. The dialog closes itself
// when its layer leaves the project.
class frmRepresentacio : public QDialog {
    Q_OBJECT

public:
    frmRepresentacio(ProjectDocument& document, UserInteraction& interaction,
                     CommandRegistry* commands, QWidget* parent = nullptr);
    ~frmRepresentacio() override;

    // Opens the dialog on a layer of the document.
    void Representacio(LayerRecord& record);
    LayerRecord* Record() const { return record_; }

    // The kind of the chosen entry of the kind list.
    int ChosenKind() const;
    // The kind whose legend the grid shows (−1 before any), and that legend.
    int GeneratedKind() const { return generatedKind_; }
    const QStringList& LegendTexts() const { return legend_; }
    const ImageList& LegendImages() const { return ilsLlegenda_; }
    const ScaleLimits& Limits() const { return limits_; }

    // Generates the renderer and legend of a kind from the controls (the
    // "Generate..." buttons); false when nothing changed.
    bool Generate(int kind);
    // Writes the dialog's settings into the layer (the Apply button); false
    // when the chosen kind has nothing to apply.
    bool Apply();
    void Retranslate();

private:
    void BuildControls();
    QWidget* BuildNamePanel();
    QWidget* BuildLegendPanel();
    QWidget* BuildSinglePanel();
    QWidget* BuildUniquePanel();
    QWidget* BuildBreaksPanel();
    QWidget* BuildDotsPanel();
    QWidget* BuildImagePanel();
    QPushButton* ColorBox(int box, QWidget* parent);
    QPushButton* SymbolButton(int index, QWidget* parent);
    QPushButton* GenerateButton(int index, int kind, QWidget* parent);

    void FillKindList();
    void FillFieldLists();
    void FillScaleLists();
    void LoadRenderer();
    void LoadUniqueValues(const engine::ValueMapRenderer& renderer);
    void LoadClassBreaks(const engine::ClassBreaksRenderer& renderer);
    void LoadDotDensity(const engine::DotDensityRenderer& renderer);
    void ShowKind(int kind);
    void KindChosen();
    // Whether the dialog holds a renderer of the kind (loaded or generated).
    bool HasRenderer(int kind) const;

    bool GenerateSingle();
    bool GenerateUnique();
    bool GenerateBreaks();
    bool GenerateDots();
    void SetLegend(int kind, const QStringList& texts);
    // The one-row legend of kinds 0 and 3, in the current language.
    void SetStockLegend(int kind);
    void DrawLegendPictures();
    void ShowLegend();
    void LegendDoubleClicked(int row, int column);
    void EditLegendText(int row);
    void EditLegendSymbol(int row);

    void ScaleChosen(bool minimum);
    void ChooseColor(int box);
    void SetBoxColor(int box, std::uint32_t color);
    void EditDefaultSymbol();
    void WriteRenderer(int kind);
    void WriteLegendPictures(int kind);
    void UpdateCaption();

    engine::MapLayer* VectorLayer() const;
    int SymbolType() const;
    // The field name behind a field list's chosen entry, "" when none is chosen.
    QString ChosenField(const QComboBox* list) const;
    bool SelectField(QComboBox* list, const std::string& name);

    ProjectDocument& document_;
    UserInteraction& interaction_;
    CommandRegistry* commands_ = nullptr;
    LayerRecord* record_ = nullptr;

    engine::Symbol defaultSymbol_;
    std::shared_ptr<engine::ValueMapRenderer> valueMap_;
    std::shared_ptr<engine::ClassBreaksRenderer> classBreaks_;
    std::shared_ptr<engine::DotDensityRenderer> dotDensity_;
    int generatedKind_ = -1;
    QStringList legend_;
    // The legend last made for each vector kind, shown again when the user
    // comes back to a kind whose renderer the dialog still holds.
    std::array<QStringList, 4> kindLegends_;
    // The legend is the stock text of its kind, not the user's: it follows the language.
    bool stockLegend_ = false;
    ImageList ilsLlegenda_;
    ScaleLimits limits_;
    std::array<std::uint32_t, 5> colors_{};
    bool loading_ = false;

    QLineEdit* txtNom_ = nullptr;
    QComboBox* cboMinScale_ = nullptr;
    QComboBox* cboMaxScale_ = nullptr;
    QComboBox* cboRender_ = nullptr;
    QPushButton* btnEtiquetes_ = nullptr;
    QGroupBox* fraLlegenda_ = nullptr;
    QGroupBox* fraImatge_ = nullptr;
    QStackedWidget* panels_ = nullptr;
    QTableWidget* grdValors_ = nullptr;
    QComboBox* cboVCamp_ = nullptr;
    QComboBox* cboEscala_ = nullptr;
    QComboBox* cboRotacio_ = nullptr;
    QCheckBox* chkDefault_ = nullptr;
    QComboBox* cboACamp_ = nullptr;
    QLineEdit* txtNumAgrup_ = nullptr;
    QLineEdit* txtSizeIni_ = nullptr;
    QLineEdit* txtSizeFi_ = nullptr;
    QComboBox* cboPCamp_ = nullptr;
    QLineEdit* txtFactor_ = nullptr;
    QLineEdit* txtPSize_ = nullptr;
    QCheckBox* chkPDrawBackground_ = nullptr;
    QCheckBox* chkTransparent_ = nullptr;
    std::array<QPushButton*, 5> picColor_{};
};

}  // namespace korvalen
