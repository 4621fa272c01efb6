#pragma once

#include <QPointer>
#include <QWidget>

namespace korvalen {

// The one open modeless dialog of a kind (the rendering, labels and properties
// dialogs stand beside the main window without blocking it). A dialog put in
// the slot deletes itself when it is closed, which empties the slot; the slot
// deletes a dialog still open when the slot goes. `Dialog` has `Retranslate()`.
template <class Dialog>
class ModelessDialogSlot {
public:
    ModelessDialogSlot() = default;
    ModelessDialogSlot(const ModelessDialogSlot&) = delete;
    ModelessDialogSlot& operator=(const ModelessDialogSlot&) = delete;
    ~ModelessDialogSlot() { delete dialog_.data(); }

    // The open dialog, or nullptr.
    Dialog* Get() const { return dialog_.data(); }

    // Closes the open dialog, if any.
    void Close() {
        if (Dialog* open = dialog_.data()) {
            open->close();
        }
    }

    // Makes `dialog` the open one (closing the one before unless it is the
    // same) and brings it to the front.
    Dialog* Show(Dialog* dialog) {
        if (dialog != dialog_.data()) {
            Close();
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog_ = dialog;
        }
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
        return dialog;
    }

    // The open dialog's texts in the current language.
    void Retranslate() {
        if (Dialog* open = dialog_.data()) {
            open->Retranslate();
        }
    }

private:
    QPointer<Dialog> dialog_;
};

}  // namespace korvalen
