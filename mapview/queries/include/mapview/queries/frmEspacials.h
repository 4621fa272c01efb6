#pragma once

#include <QDialog>

#include <optional>

#include "mapview/queries/SpatialQuery.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korvalen {

class ProjectDocument;
class SelectionModel;
class UserInteraction;

// The spatial query dialog: "Choose elements from layer (destination) that (relation)
// [distance "meters from"] (selected) elements from layer (origin)". It only asks; the caller
// runs the query once the dialog has closed (RunSpatialQuery). The relation list follows the
// shape types of the two layers and is sorted by its texts in the user's language.
class frmEspacials : public QDialog {
    Q_OBJECT

public:
    frmEspacials(ProjectDocument& document, const SelectionModel& selection, UserInteraction& ui,
                 QWidget* parent = nullptr);

    // The query asked for, once the dialog was accepted.
    const std::optional<SpatialQueryRequest>& Request() const { return request_; }

    QComboBox* cboCapaDesti = nullptr;
    QComboBox* cboTipus = nullptr;
    QLineEdit* txtMetres = nullptr;
    QLabel* lblMetres = nullptr;
    QComboBox* cboCapaOrigen = nullptr;
    // "New selection" runs the query; the other combination modes are never shown.
    QPushButton* btnAceptar[4] = {};
    QPushButton* btnCancelar = nullptr;

private:
    void Build();
    void Load();
    void RebuildRelations();
    void RelationChosen();
    void Accept();
    LayerRecord* ChosenLayer(const QComboBox* list) const;

    ProjectDocument& document_;
    const SelectionModel& selection_;
    UserInteraction& ui_;
    // Set while the layer lists are filled, so that the relation list is built once.
    bool suppress_ = false;
    std::optional<SpatialQueryRequest> request_;
};

}  // namespace korvalen
