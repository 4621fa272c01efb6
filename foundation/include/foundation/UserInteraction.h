#pragma once

#include <QColor>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <optional>

class QDialog;

namespace korvalen {

// Everything the viewer asks of the person at the screen: notices, questions,
// a line of text, file choices and the modal dialogs of a feature. Code below
// the main window takes a `UserInteraction&` instead of showing widgets
// itself, so the same code runs in the window (WidgetInteraction), in tests
// and in batch runs without a display (ScriptedInteraction).
//
// Every call is made on the user-interface thread and returns once the person
// (or the script) has answered.
class UserInteraction {
public:
    virtual ~UserInteraction() = default;

    // An error notice that closes itself after 2 seconds (ErrorNotice).
    virtual void Notice(const QString& text) = 0;
    // A beep and the notice that a command is not available yet.
    virtual void NotAvailable() = 0;
    // The system beep alone: an answer a dialog refuses without words.
    virtual void Beep() = 0;
    // A message box; answers the button pressed.
    virtual QMessageBox::StandardButton Ask(const QString& text, const QString& title,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::Icon icon = QMessageBox::Question) = 0;
    // A line of text (InputText): the answer, or InputCancelled().
    virtual QString Input(const QString& prompt, const QString& title, const QString& value) = 0;
    // File dialogs: the chosen path(s); "" or nothing when cancelled. A saved
    // name without an extension gets `defaultExtension`.
    virtual QString OpenFile(const QString& title, const QString& filter,
                             const QString& initial) = 0;
    virtual QStringList OpenFiles(const QString& title, const QString& filter,
                                  const QString& initial) = 0;
    virtual QString SaveFile(const QString& title, const QString& filter, const QString& initial,
                             const QString& defaultExtension = QString()) = 0;
    // Runs a feature's own modal dialog and answers its result code (what
    // the dialog passed to done(), QDialog::Rejected when it was closed).
    virtual int Exec(QDialog& dialog) = 0;
    // The colour dialog (hex value shown, typed values accepted): the chosen
    // colour, or nothing when cancelled.
    virtual std::optional<QColor> ChooseColor(const QColor& initial, const QString& title) = 0;
    // Opens a document or web address with the desktop's program for it
    // (ShellOpen); false when nothing could open it.
    virtual bool OpenDocument(const QString& pathOrUrl) = 0;
};

// `file` with ".extension" added when its name has no extension ("" stays "").
QString WithDefaultExtension(const QString& file, const QString& extension);

}  // namespace korvalen
