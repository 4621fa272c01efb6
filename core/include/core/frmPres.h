#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace korvalen {

// The splash box, also the about box: the product logo, name and version,
// the copyright, maker and contact texts of the language library, a legal
// notice and the Close button (hidden while it is the splash box). Clicking
// the contact address opens "mailto:" with it.
class frmPres : public QDialog {
    Q_OBJECT

public:
    // asSplash: no Close button, shown without waiting while the main window
    // is built.
    explicit frmPres(bool asSplash, QWidget* parent = nullptr);

    QPushButton* btnTancar() const { return btnTancar_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* lblMailTo_ = nullptr;
    QPushButton* btnTancar_ = nullptr;
};

class UserInteraction;

// The about box, modal, run through `interaction`.
void ShowAboutBox(UserInteraction& interaction, QWidget* owner);

}  // namespace korvalen
