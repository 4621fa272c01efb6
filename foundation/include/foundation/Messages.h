#pragma once

#include <QMessageBox>
#include <QPoint>
#include <QSize>
#include <QString>

#include <optional>

class QWidget;

namespace korvalen {

// What a message box shows: its icon, its buttons and the button that Enter
// (and the self-closing timer) presses.
struct MessageBoxType {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Shows a modal message box and answers the button pressed. With x other than
// −1 the box is placed at (x, y) in pixels, kept inside the screen (see
// ClampMessageBoxPosition) and kept above other windows. With seconds of 0 or
// more (fractions allowed) the box presses its default button by itself after
// that time; −1 (or any negative number) leaves it open. Each box has its own
// timer, so boxes shown at the same time do not disturb each other. Without a
// QApplication nothing is shown and the answer is QMessageBox::NoButton.
QMessageBox::StandardButton TimedMessageBox(QWidget* owner, const QString& text,
                                            const QString& caption,
                                            const MessageBoxType& type = MessageBoxType(),
                                            int x = -1, int y = -1, double seconds = -1);

// The self-closing delay of a message box in milliseconds: nothing for a
// negative, infinite or undefined number of seconds (the box stays open), else the
// seconds rounded to whole milliseconds. Delays past 32.767 s are kept whole
// rather than wrapping around in a 16-bit count; the longest is about 24 days.
std::optional<int> MessageBoxDelay(double seconds);

// A box of size `box` asked for at (x, y) on a screen of size `screen`: x is
// lowered to screen width − box width − 1 when larger, y likewise; then each
// of them that is 0 or less becomes 1.
QPoint ClampMessageBoxPosition(int x, int y, QSize box, QSize screen);

// The main window (the top-level widget named "frmPpal"), or nullptr.
QWidget* MainWindow();

// An error box owned by the main window, titled with text 9000 "Note...",
// that closes itself after 2 seconds unless keepOpen is set.
void ErrorNotice(const QString& text, bool keepOpen = false);

// A beep, then the notice that a command is not available yet (texts 58, 59).
void NotAvailableNotice();

// The answer InputText gives when the user cancels: one NUL character, which
// no typed answer can equal.
QString InputCancelled();

// Asks for a line of text in the dialog frmInput: `title` ("" for the
// program's name) as caption, `prompt` above the box, `vDefault` in the box
// fully selected. The typed answer (possibly ""), or InputCancelled().
QString InputText(const QString& prompt, const QString& title = QString(),
                  const QString& vDefault = QString());

}  // namespace korvalen
