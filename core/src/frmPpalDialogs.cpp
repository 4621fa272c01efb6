// The main window's message boxes and file dialogs. Each goes through the
// window's ShellDialogs first, so that tests and picture runs can answer
// without a person at the screen.
#include <QFileDialog>
#include <QFileInfo>

#include "foundation/Messages.h"
#include "foundation/UserInteraction.h"
#include "core/frmPpal.h"

namespace korvalen {

void frmPpal::Notice(const QString& text) {
    if (dialogs_.Notice) {
        dialogs_.Notice(text);
    } else {
        ErrorNotice(text);
    }
}

void frmPpal::NotAvailable() {
    if (dialogs_.NotAvailable) {
        dialogs_.NotAvailable();
    } else {
        NotAvailableNotice();
    }
}

QMessageBox::StandardButton frmPpal::Ask(const QString& text, const QString& title,
                                         QMessageBox::StandardButtons buttons,
                                         QMessageBox::Icon icon) {
    if (dialogs_.Ask) {
        return dialogs_.Ask(text, title, buttons);
    }
    MessageBoxType type;
    type.icon = icon;
    type.buttons = buttons;
    return TimedMessageBox(this, text, title, type);
}

QString frmPpal::OpenFileDialog(const QString& title, const QString& filter,
                                const QString& initial) {
    if (dialogs_.OpenFile) {
        return dialogs_.OpenFile(title, filter, initial);
    }
    return QFileDialog::getOpenFileName(this, title, initial, filter, nullptr,
                                        QFileDialog::ReadOnly);
}

QString frmPpal::SaveFileDialog(const QString& title, const QString& filter, const QString& initial,
                                const QString& defaultExtension) {
    if (dialogs_.SaveFile) {
        return WithDefaultExtension(dialogs_.SaveFile(title, filter, initial), defaultExtension);
    }
    // The dialog adds the extension itself, so that the question before an
    // existing file is overwritten concerns the file that will be written.
    QFileDialog dialog(this, title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultExtension);
    if (!initial.isEmpty()) {
        dialog.selectFile(initial);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    return WithDefaultExtension(dialog.selectedFiles().constFirst(), defaultExtension);
}

}  // namespace korvalen
