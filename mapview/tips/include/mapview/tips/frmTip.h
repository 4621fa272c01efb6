#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QListWidget;
class QPushButton;

namespace korvalen {

class ProjectDocument;
class UserInteraction;
struct LayerRecord;

// The choice of the tip layer and its fields: the visible vector layers, and the shown fields
// of the chosen one with a check box each. Accept with no field checked beeps and stays; with
// some it closes accepted, the choice in LayerId and Fields. Cancel closes rejected.
class frmTip : public QDialog {
    Q_OBJECT

public:
    frmTip(ProjectDocument& document, UserInteraction& ui, QWidget* parent = nullptr);

    // The chosen layer's identifier and its checked fields by name, in list order, once
    // accepted.
    const QString& LayerId() const { return layerId_; }
    const QStringList& Fields() const { return fields_; }

    // The texts in the current language.
    void Retranslate();

    QComboBox* cboCapa = nullptr;
    QListWidget* lstCamps = nullptr;
    QPushButton* btnAceptar = nullptr;
    QPushButton* btnCancelar = nullptr;

private:
    void Build();
    void LayerChosen();
    void Accept();
    LayerRecord* ChosenLayer() const;

    ProjectDocument& document_;
    UserInteraction& ui_;
    QString layerId_;
    QStringList fields_;
};

}  // namespace korvalen
