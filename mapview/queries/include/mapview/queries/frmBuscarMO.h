#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace korvalen {

class ProjectDocument;
class SelectionModel;
class UserInteraction;
struct LayerRecord;

// The attribute query dialog: one condition (field, operator, value) on a visible vector
// layer, applied to the selection with one of the four combination modes. The preview shows
// the field's table name right after a field is chosen and its alias once the operator or the
// value changes.
class frmBuscarMO : public QDialog {
    Q_OBJECT

public:
    frmBuscarMO(ProjectDocument& document, SelectionModel& selection, UserInteraction& ui,
                QWidget* parent = nullptr);

    // Fills the layer list and runs the dialog modally.
    void Buscar();

    QComboBox* cboCapa = nullptr;
    QListWidget* lstCamps = nullptr;
    QRadioButton* btnOpcio[6] = {};
    QListWidget* lstValors = nullptr;
    QLineEdit* txtValor = nullptr;
    QLineEdit* txtMostra = nullptr;
    // Index = combination mode: new, and, or, xor.
    QPushButton* btnAceptar[4] = {};
    QPushButton* btnCancelar = nullptr;

private:
    void Build();
    void LayerChosen();
    void FieldChosen();
    void ValueChosen();
    void OperatorChosen(int index);
    void ValueChanged();
    void ShowPreview(const QString& field);
    void Accept(int mode);

    ProjectDocument& document_;
    SelectionModel& selection_;
    UserInteraction& ui_;
    LayerRecord* layer_ = nullptr;
    int fieldIndex_ = -1;
    QString fieldName_;
    QString fieldLabel_;
    QString operator_;
    QString value_;
};

}  // namespace korvalen
