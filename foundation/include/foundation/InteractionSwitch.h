#pragma once

#include <memory>

#include "foundation/UserInteraction.h"

namespace korvalen {

// A UserInteraction that passes every call to another one, which can be
// replaced at any time. Commands and documents keep a reference to the
// switch for as long as they live, while a test or a picture run swaps what
// answers behind it.
class InteractionSwitch : public UserInteraction {
public:
    explicit InteractionSwitch(std::unique_ptr<UserInteraction> target)
        : target_(std::move(target)) {}

    // The new answerer; nullptr keeps the current one.
    void SetTarget(std::unique_ptr<UserInteraction> target) {
        if (target) {
            target_ = std::move(target);
        }
    }
    UserInteraction& Target() const { return *target_; }

    void Notice(const QString& text) override { target_->Notice(text); }
    void NotAvailable() override { target_->NotAvailable(); }
    void Beep() override { target_->Beep(); }
    QMessageBox::StandardButton Ask(const QString& text, const QString& title,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::Icon icon) override {
        return target_->Ask(text, title, buttons, icon);
    }
    QString Input(const QString& prompt, const QString& title, const QString& value) override {
        return target_->Input(prompt, title, value);
    }
    QString OpenFile(const QString& title, const QString& filter, const QString& initial) override {
        return target_->OpenFile(title, filter, initial);
    }
    QStringList OpenFiles(const QString& title, const QString& filter,
                          const QString& initial) override {
        return target_->OpenFiles(title, filter, initial);
    }
    QString SaveFile(const QString& title, const QString& filter, const QString& initial,
                     const QString& defaultExtension) override {
        return target_->SaveFile(title, filter, initial, defaultExtension);
    }
    int Exec(QDialog& dialog) override { return target_->Exec(dialog); }
    std::optional<QColor> ChooseColor(const QColor& initial, const QString& title) override {
        return target_->ChooseColor(initial, title);
    }
    bool OpenDocument(const QString& pathOrUrl) override {
        return target_->OpenDocument(pathOrUrl);
    }

private:
    std::unique_ptr<UserInteraction> target_;
};

}  // namespace korvalen
