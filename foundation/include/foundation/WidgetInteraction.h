#pragma once

#include <QPointer>
#include <QWidget>

#include "foundation/UserInteraction.h"

namespace korvalen {

// UserInteraction with real message boxes and dialogs, owned by `owner` (the
// main window) so that they are centred on it and modal to it.
class WidgetInteraction : public UserInteraction {
public:
    explicit WidgetInteraction(QWidget* owner = nullptr) : owner_(owner) {}

    void Notice(const QString& text) override;
    void NotAvailable() override;
    void Beep() override;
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
    QPointer<QWidget> owner_;
};

}  // namespace korvalen
