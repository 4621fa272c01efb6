/*
 * Puts the application's message boxes, input prompt, file and colour dialogs and desktop opening
 * behind one object, with owner_ as the dialogs' parent. Each method forwards to a Qt dialog or a
 * shared helper and returns its result. An empty string or no value stands for a cancelled dialog.
 */
#include "foundation/WidgetInteraction.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

#include "foundation/Messages.h"
#include "foundation/PathUtils.h"
#include "foundation/frmInput.h"

namespace korvalen {

// Appends the extension only when both strings are non-empty and GetExtension finds none in the
// file name part, so a dot in a folder name does not count.
QString WithDefaultExtension(const QString& file, const QString& extension) {
    if (file.isEmpty() || extension.isEmpty() ||
        !GetExtension(QFileInfo(file).fileName()).isEmpty()) {
        return file;
    }
    return file + QLatin1Char('.') + extension;
}

void WidgetInteraction::Notice(const QString& text) {
    ErrorNotice(text);
}

void WidgetInteraction::NotAvailable() {
    NotAvailableNotice();
}

void WidgetInteraction::Beep() {
    QApplication::beep();
}

QMessageBox::StandardButton WidgetInteraction::Ask(const QString& text, const QString& title,
                                                   QMessageBox::StandardButtons buttons,
                                                   QMessageBox::Icon icon) {
    MessageBoxType type;
    type.icon = icon;
    type.buttons = buttons;
    // The icon and buttons reach TimedMessageBox in a MessageBoxType; its other fields keep their
    // defaults.
    return TimedMessageBox(owner_, text, title, type);
}

QString WidgetInteraction::Input(const QString& prompt, const QString& title,
                                 const QString& value) {
    return InputText(prompt, title, value);
}

QString WidgetInteraction::OpenFile(const QString& title, const QString& filter,
                                    const QString& initial) {
    return QFileDialog::getOpenFileName(owner_, title, initial, filter, nullptr,
                                        QFileDialog::ReadOnly);
}

QStringList WidgetInteraction::OpenFiles(const QString& title, const QString& filter,
                                         const QString& initial) {
    return QFileDialog::getOpenFileNames(owner_, title, initial, filter, nullptr,
                                         QFileDialog::ReadOnly);
}

QString WidgetInteraction::SaveFile(const QString& title, const QString& filter,
                                    const QString& initial, const QString& defaultExtension) {
    // The dialog adds the extension itself, so that the question before an
    // existing file is overwritten concerns the file that will be written.
    QFileDialog dialog(owner_, title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultExtension);
    // The directory argument stays empty; the initial name is passed through selectFile instead.
    if (!initial.isEmpty()) {
        dialog.selectFile(initial);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    // The chosen name passes through WithDefaultExtension as well, so it carries the extension
    // even if the dialog left it off.
    return WithDefaultExtension(dialog.selectedFiles().constFirst(), defaultExtension);
}

int WidgetInteraction::Exec(QDialog& dialog) {
    return dialog.exec();
}

std::optional<QColor> WidgetInteraction::ChooseColor(const QColor& initial, const QString& title) {
    const QColor chosen = QColorDialog::getColor(initial, owner_, title);
    return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
}

bool WidgetInteraction::OpenDocument(const QString& pathOrUrl) {
    // AssumeLocalFile makes a bare or relative name resolve as a file against the current
    // directory rather than as a web address.
    const QUrl url = QUrl::fromUserInput(pathOrUrl, QDir::currentPath(), QUrl::AssumeLocalFile);
    return url.isValid() && QDesktopServices::openUrl(url);
}

}  // namespace korvalen
