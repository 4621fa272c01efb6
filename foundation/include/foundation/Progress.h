#pragma once

#include <QString>

namespace korvalen {

// The main window's way of showing a long operation: its progress bar and Cancel button on the
// status bar, the busy state that keeps the operation from starting twice, and the message
// panel. The operation runs on the user-interface thread and asks `CancelRequested` now and
// then, letting pending events run in between so that the window stays responsive.
class Progress {
public:
    virtual ~Progress() = default;

    // Enters the busy state (clearing an earlier Cancel) and shows the bar, from 0 to `maximum`,
    // with the Cancel button.
    virtual void BeginProgress(int maximum) = 0;
    // Moves the bar and shows `message` in the message panel.
    virtual void StepProgress(int value, const QString& message) = 0;
    // Whether the user pressed Cancel (or Esc) since BeginProgress.
    virtual bool CancelRequested() const = 0;
    // Hides the bar and the Cancel button and leaves the busy state.
    virtual void EndProgress() = 0;
};

}  // namespace korvalen
