/*
 * Builds a modal text prompt with a wrapped label, a line edit, and two buttons whose captions
 * come from text ids 51 and 52 through TranslateForm. Callers fill it with Prepare, run it, then
 * read Answer. showEvent centres it on its screen.
 */
#include "foundation/frmInput.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "foundation/TranslateForm.h"

namespace korvalen {

// CustomizeWindowHint with only WindowTitleHint asks for a title bar without the usual window
// buttons.
frmInput::frmInput(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      lblPrompt_(new QLabel(this)),
      txtRespuesta_(new QLineEdit(this)),
      btnAceptar_(new QPushButton(this)),
      btnCancelar_(new QPushButton(this)) {
    setObjectName(QStringLiteral("frmInput"));
    lblPrompt_->setObjectName(QStringLiteral("lblPrompt"));
    lblPrompt_->setWordWrap(true);
    txtRespuesta_->setObjectName(QStringLiteral("txtRespuesta"));
    btnAceptar_->setObjectName(QStringLiteral("btnAceptar"));
    btnAceptar_->setProperty("Tag", 51);
    btnAceptar_->setDefault(true);
    btnCancelar_->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar_->setProperty("Tag", 52);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnAceptar_);
    buttons->addWidget(btnCancelar_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblPrompt_);
    layout->addWidget(txtRespuesta_);
    layout->addLayout(buttons);

    connect(btnAceptar_, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar_, &QPushButton::clicked, this, &QDialog::reject);
    // Runs last, once the Tag properties exist. The prompt label has no Tag, so it keeps the text
    // that Prepare gives it.
    TranslateForm(this);
}

void frmInput::Prepare(const QString& prompt, const QString& title, const QString& answer) {
    setWindowTitle(title);
    lblPrompt_->setText(prompt);
    txtRespuesta_->setText(answer);
    // The whole answer is selected so that typing replaces it.
    txtRespuesta_->selectAll();
    txtRespuesta_->setFocus();
}

QString frmInput::Answer() const {
    return txtRespuesta_->text();
}

void frmInput::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred on the screen's available geometry after the base class has handled the show.
    if (const QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

}  // namespace korvalen
