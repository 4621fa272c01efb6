/*
 * Answers user dialogs from scripts instead of showing them. Each call records what it was asked,
 * then takes the next queued answer of its kind, or a fixed fallback when that queue is empty.
 * Answers are used in order, one per call, so a script must queue them in the order the code asks.
 * ClearRecords wipes the records and counters but keeps the queued answers and the default answer.
 */
#include "foundation/ScriptedInteraction.h"

#include "foundation/Messages.h"

namespace korvalen {

namespace {

// Leaves value untouched on an empty queue, so callers preset it to their fallback.
template <class T>
bool PopFront(std::deque<T>& queue, T& value) {
    if (queue.empty()) {
        return false;
    }
    value = std::move(queue.front());
    queue.pop_front();
    return true;
}

// Checks the offered buttons in the order No, Ok, Yes, Cancel; e.g. Yes|No gives No, and Ok|Cancel
// gives Ok.
QMessageBox::StandardButton SafeAnswer(QMessageBox::StandardButtons buttons) {
    for (const auto button :
         {QMessageBox::No, QMessageBox::Ok, QMessageBox::Yes, QMessageBox::Cancel}) {
        if (buttons.testFlag(button)) {
            return button;
        }
    }
    return QMessageBox::NoButton;
}

}  // namespace

void ScriptedInteraction::ClearRecords() {
    notices_.clear();
    questions_.clear();
    prompts_.clear();
    dialogs_.clear();
    documents_.clear();
    notAvailable_ = 0;
    beeps_ = 0;
}

void ScriptedInteraction::Notice(const QString& text) {
    notices_.append(text);
}

void ScriptedInteraction::NotAvailable() {
    ++notAvailable_;
}

QMessageBox::StandardButton ScriptedInteraction::Ask(const QString& text, const QString& title,
                                                     QMessageBox::StandardButtons buttons,
                                                     QMessageBox::Icon icon) {
    questions_.push_back(Question{text, title, buttons, icon});
    // A queued answer wins even if it is not among the offered buttons; otherwise the set default
    // is used, else SafeAnswer.
    QMessageBox::StandardButton answer = defaultAnswer_.value_or(SafeAnswer(buttons));
    PopFront(answers_, answer);
    return answer;
}

QString ScriptedInteraction::Input(const QString& prompt, const QString& /*title*/,
                                   const QString& /*value*/) {
    prompts_.append(prompt);
    // With no queued input the caller gets whatever InputCancelled returns.
    QString answer = InputCancelled();
    PopFront(inputs_, answer);
    return answer;
}

// All three file pickers share one queue and record their title as a prompt; an empty queue gives
// an empty list, which becomes an empty path below.
QStringList ScriptedInteraction::NextFiles(const QString& title) {
    prompts_.append(title);
    QStringList chosen;
    PopFront(files_, chosen);
    return chosen;
}

QString ScriptedInteraction::OpenFile(const QString& title, const QString& /*filter*/,
                                      const QString& /*initial*/) {
    const QStringList chosen = NextFiles(title);
    return chosen.isEmpty() ? QString() : chosen.constFirst();
}

QStringList ScriptedInteraction::OpenFiles(const QString& title, const QString& /*filter*/,
                                           const QString& /*initial*/) {
    return NextFiles(title);
}

QString ScriptedInteraction::SaveFile(const QString& title, const QString& /*filter*/,
                                      const QString& /*initial*/, const QString& defaultExtension) {
    const QStringList chosen = NextFiles(title);
    return chosen.isEmpty() ? QString()
                            : WithDefaultExtension(chosen.constFirst(), defaultExtension);
}

int ScriptedInteraction::Exec(QDialog& dialog) {
    dialogs_.append(dialog.objectName());
    // An unscripted dialog is rejected.
    int result = QDialog::Rejected;
    PopFront(dialogResults_, result);
    return result;
}

std::optional<QColor> ScriptedInteraction::ChooseColor(const QColor& /*initial*/,
                                                       const QString& title) {
    prompts_.append(title);
    std::optional<QColor> chosen;
    PopFront(colors_, chosen);
    return chosen;
}

bool ScriptedInteraction::OpenDocument(const QString& pathOrUrl) {
    documents_.append(pathOrUrl);
    // Records the document and returns the scripted outcome without opening anything.
    return documentsOpen_;
}

}  // namespace korvalen
