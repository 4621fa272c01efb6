#pragma once

#include <QDialog>
#include <QFont>

#include <cstdint>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabBar;

namespace engine {
class LabelPlacer;
class LabelRenderer;
class MapLayer;
class Renderer;
}  // namespace engine

namespace korvalen {

class ProjectDocument;
class UserInteraction;
struct LayerRecord;

// The labels dialog of one vector layer: the field whose values label the
// features, dynamic labels (placed by the engine where they overlap nothing,
// above, on or below their feature) or static labels (at one of nine fixed
// places), their font, colour and options. Apply puts a new label object on
// the layer in place of its renderer; the renderer the layer had before is
// kept as the label placer's background, and Unlabel gives it back.
//
// Applied labels are `FontSize × scale / 4000` map units high at the current
// scale, so that they grow and shrink with the map, unless "Scale label" asks
// them to keep their size on the screen (the document rescales those before
// each drawing). The dialog closes itself when its layer leaves the project.
class frmEtiquetes : public QDialog {
    Q_OBJECT

public:
    frmEtiquetes(ProjectDocument& document, UserInteraction& interaction,
                 QWidget* parent = nullptr);
    ~frmEtiquetes() override;

    // Fills the dialog for a vector layer of the document (Etiquetar).
    void Etiquetar(LayerRecord& record);
    LayerRecord* Record() const { return record_; }
    // The label colour and font as chosen.
    std::uint32_t LabelColor() const { return color_; }
    const QFont& LabelFont() const { return font_; }

    // The buttons: Apply (false when the labels were removed instead) and Unlabel.
    bool Apply();
    void Unlabel();
    void Retranslate();

private:
    void BuildControls();
    QWidget* BuildOptions();
    QWidget* BuildLook();
    void SetUpPage();
    void LoadPlacer(const engine::LabelPlacer& placer);
    void LoadLabelRenderer(const engine::LabelRenderer& labels);
    void SelectField(const std::string& name);
    QString ChosenField() const;
    std::shared_ptr<engine::Renderer> MakePlacer(const std::string& field, double height) const;
    std::shared_ptr<engine::Renderer> MakeLabelRenderer(const std::string& field,
                                                        double height) const;
    void ChooseColor();
    void ChooseFont();
    void ShowColor();
    void ShowFont();
    void Changed();
    void TakeCurrentBackground();
    engine::MapLayer* VectorLayer() const;
    bool IsPolygonLayer() const;

    ProjectDocument& document_;
    UserInteraction& interaction_;
    LayerRecord* record_ = nullptr;
    std::shared_ptr<engine::Renderer> background_;
    std::uint32_t color_ = 0;
    QFont font_;

    QComboBox* cboCamp_ = nullptr;
    QCheckBox* chkBackground_ = nullptr;
    QCheckBox* chkDuplicates_ = nullptr;
    QCheckBox* chkMask_ = nullptr;
    QCheckBox* chkAutoScale_ = nullptr;
    QTabBar* tabTipus_ = nullptr;
    QPushButton* picColor_ = nullptr;
    QPushButton* txtFont_ = nullptr;
    QComboBox* cboAlineacio_ = nullptr;
    QSpinBox* txtMargin_ = nullptr;
    QLabel* label1_ = nullptr;
};

}  // namespace korvalen
