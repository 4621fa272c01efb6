#pragma once

#include <QDialog>

#include <deque>
#include <optional>
#include <vector>

#include "foundation/UserInteraction.h"

namespace korvalen {

// UserInteraction without a person: answers come from queues filled
// beforehand, and everything shown is recorded. Tests use it to drive the
// viewer; batch runs use it to collect the notes a window would show. When a
// queue is empty the answer is the cancelling one (no file, InputCancelled(),
// QDialog::Rejected) and questions get `SetDefaultAnswer`'s button, or
// without one the safe answer: No when it is offered, else the first of Ok,
// Yes and Cancel that is.
class ScriptedInteraction : public UserInteraction {
public:
    struct Question {
        QString text;
        QString title;
        QMessageBox::StandardButtons buttons;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
    };

    void PushAnswer(QMessageBox::StandardButton answer) { answers_.push_back(answer); }
    void PushInput(const QString& text) { inputs_.push_back(text); }
    void PushFile(const QString& path) { files_.push_back(QStringList{path}); }
    void PushFiles(const QStringList& paths) { files_.push_back(paths); }
    void PushDialogResult(int result) { dialogResults_.push_back(result); }
    // Colour dialogs answer these in turn (nothing: cancelled).
    void PushColor(const std::optional<QColor>& colour) { colors_.push_back(colour); }
    // Documents open when `opens` is true (the default), and are recorded.
    void SetDocumentsOpen(bool opens) { documentsOpen_ = opens; }
    void SetDefaultAnswer(QMessageBox::StandardButton answer) { defaultAnswer_ = answer; }

    const QStringList& Notices() const { return notices_; }
    const std::vector<Question>& Questions() const { return questions_; }
    const QStringList& Prompts() const { return prompts_; }
    // Object names of the dialogs that were asked to run.
    const QStringList& Dialogs() const { return dialogs_; }
    int NotAvailableCount() const { return notAvailable_; }
    // How often the beep sounded on its own (NotAvailable's beep is not counted).
    int BeepCount() const { return beeps_; }
    // Every document asked to open, in order.
    const QStringList& OpenedDocuments() const { return documents_; }
    void ClearRecords();

    void Notice(const QString& text) override;
    void NotAvailable() override;
    void Beep() override { ++beeps_; }
    QMessageBox::StandardButton Ask(const QString& text, const QString& title,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::Icon icon) override;
    QString Input(const QString& prompt, const QString& title, const QString& value) override;
    QString OpenFile(const QString& title, const QString& filter, const QString& initial) override;
    QStringList OpenFiles(const QString& title, const QString& filter,
                          const QString& initial) override;
    QString SaveFile(const QString& title, const QString& filter, const QString& initial,
                     const QString& defaultExtension) override;
    int Exec(QDialog& dialog) override;
    std::optional<QColor> ChooseColor(const QColor& initial, const QString& title) override;
    bool OpenDocument(const QString& pathOrUrl) override;

private:
    QStringList NextFiles(const QString& title);

    std::deque<QMessageBox::StandardButton> answers_;
    std::deque<QString> inputs_;
    std::deque<QStringList> files_;
    std::deque<int> dialogResults_;
    std::deque<std::optional<QColor>> colors_;
    bool documentsOpen_ = true;
    QStringList documents_;
    std::optional<QMessageBox::StandardButton> defaultAnswer_;
    QStringList notices_;
    std::vector<Question> questions_;
    QStringList prompts_;
    QStringList dialogs_;
    int notAvailable_ = 0;
    int beeps_ = 0;
};

}  // namespace korvalen
