/*
 * Holds one process-wide set of optional callbacks and routes notices, questions and status text
 * through them when set, otherwise to the default message functions; status text has no default
 * and is dropped.
 */
#include "project/ProjectHooks.h"

#include "foundation/AppShell.h"
#include "foundation/Messages.h"

namespace korvalen {

ProjectHooks& Hooks() {
    static ProjectHooks hooks;
    return hooks;
}

void Notify(const QString& text) {
    if (Hooks().Notice) {
        Hooks().Notice(text);
    } else {
        ErrorNotice(text);
    }
}

QMessageBox::StandardButton Ask(const QString& text, const QString& title,
                                QMessageBox::StandardButtons buttons, QMessageBox::Icon icon) {
    if (Hooks().Ask) {
        return Hooks().Ask(text, title, buttons, icon);
    }
    MessageBoxType type;
    type.icon = icon;
    type.buttons = buttons;
    // An empty title is replaced by the program's title.
    return TimedMessageBox(MainWindow(), text, title.isEmpty() ? ProgramTitle() : title, type);
}

void StatusMessage(const QString& text, const QString& imageKey) {
    if (Hooks().ShowStatusMessage) {
        Hooks().ShowStatusMessage(text, imageKey);
    }
}

}  // namespace korvalen
