#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace korvalen {

// The one-line input dialog of InputText: label lblPrompt, box txtRespuesta,
// buttons btnAceptar (default, text 51) and btnCancelar (text 52). It has no
// close box and is centred on the screen when shown.
class frmInput : public QDialog {
    Q_OBJECT

public:
    explicit frmInput(QWidget* parent = nullptr);
    void Prepare(const QString& prompt, const QString& title, const QString& answer);
    QString Answer() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* lblPrompt_;
    QLineEdit* txtRespuesta_;
    QPushButton* btnAceptar_;
    QPushButton* btnCancelar_;
};

}  // namespace korvalen
