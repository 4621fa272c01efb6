// The main window's message boxes and file dialogs go through its
// UserInteraction, so that tests and picture runs answer them without a
// person at the screen.
#include "core/frmPpal.h"
#include "foundation/UserInteraction.h"
#include "foundation/WidgetInteraction.h"

namespace korvalen {

void frmPpal::SetInteraction(std::unique_ptr<UserInteraction> interaction) {
    interaction_.SetTarget(interaction ? std::move(interaction)
                                       : std::make_unique<WidgetInteraction>(this));
}

void frmPpal::Notice(const QString& text) {
    interaction_.Notice(text);
}

void frmPpal::NotAvailable() {
    interaction_.NotAvailable();
}

QMessageBox::StandardButton frmPpal::Ask(const QString& text, const QString& title,
                                         QMessageBox::StandardButtons buttons,
                                         QMessageBox::Icon icon) {
    return interaction_.Ask(text, title, buttons, icon);
}

QString frmPpal::OpenFileDialog(const QString& title, const QString& filter,
                                const QString& initial) {
    return interaction_.OpenFile(title, filter, initial);
}

QString frmPpal::SaveFileDialog(const QString& title, const QString& filter, const QString& initial,
                                const QString& defaultExtension) {
    return interaction_.SaveFile(title, filter, initial, defaultExtension);
}

}  // namespace korvalen
