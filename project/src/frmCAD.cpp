/*
 * A modal dialog that offers four radio options and ends with the chosen kind as its result code.
 * Accepting calls done(CheckedKind()), so the result is CadPoints plus the checked option's index.
 * Choice passes result() through KindOfResult, so a rejected dialog and any code outside the kind
 * range read as CadNone.
 */
#include "project/frmCAD.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "foundation/TranslateForm.h"
#include "project/AddLayers.h"

namespace korvalen {

frmCAD::frmCAD(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCAD"));
    setProperty("Tag", QStringLiteral("1970"));
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < 4; ++i) {
        auto* option = new QRadioButton(this);
        option->setObjectName(QStringLiteral("opTipus_%1").arg(i));
        option->setProperty("Tag", QString::number(1971 + i));
        layout->addWidget(option);
        opTipus_[static_cast<std::size_t>(i)] = option;
    }
    // Radio buttons sharing a parent are exclusive, and one starts checked, so accepting always
    // finds a kind.
    opTipus_[0]->setChecked(true);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnAceptar"));
    ok->setProperty("Tag", QStringLiteral("51"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancelar"));
    cancel->setProperty("Tag", QStringLiteral("52"));
    // The dialog's result is the chosen kind, so that whoever runs it reads
    // the answer from the result code alone.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { done(CheckedKind()); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    TranslateForm(this);
}

int frmCAD::Choice() const {
    return KindOfResult(result());
}

int frmCAD::KindOfResult(int result) {
    // Any result outside CadPoints … CadTexts, including the code a rejection leaves, reads as
    // CadNone.
    return result >= CadPoints && result <= CadTexts ? result : CadNone;
}

int frmCAD::CheckedKind() const {
    for (int i = 0; i < 4; ++i) {
        if (opTipus_[static_cast<std::size_t>(i)]->isChecked()) {
            // For example, the third option gives CadPoints + 2.
            return CadPoints + i;
        }
    }
    return CadNone;
}

}  // namespace korvalen
