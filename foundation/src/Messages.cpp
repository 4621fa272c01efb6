/*
 * Shows modal message boxes that can be moved to a given screen position and can press their own
 * default button after a delay. It also provides short notices and a text prompt that use the same
 * owner lookup. TimedMessageBox sets up both behaviours as timers parented to the box and then
 * runs exec. Both timer lambdas capture the stack box by reference, which holds because the timers
 * are destroyed with the box.
 */
#include "foundation/Messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/Texts.h"
#include "foundation/frmInput.h"

namespace korvalen {

namespace {

void PressDefaultButton(QMessageBox* box) {
    QAbstractButton* button = box->defaultButton();
    if (button == nullptr && !box->buttons().isEmpty()) {
        // With no default button, the first button is pressed instead.
        button = box->buttons().constFirst();
    }
    if (button != nullptr) {
        // Brought to the front before the click, so the box that closes is the one on top.
        box->raise();
        box->activateWindow();
        button->click();
    }
}

void PlaceBox(QMessageBox* box, int x, int y) {
    const QScreen* screen = box->screen();
    if (screen == nullptr) {
        return;
    }
    const QPoint at =
        ClampMessageBoxPosition(x, y, box->frameGeometry().size(), screen->geometry().size());
    box->move(at + screen->geometry().topLeft());
}

}  // namespace

QPoint ClampMessageBoxPosition(int x, int y, QSize box, QSize screen) {
    x = std::min(x, screen.width() - box.width() - 1);
    y = std::min(y, screen.height() - box.height() - 1);
    // On a 1920x1080 screen with a 400x200 box, x = 1800 becomes min(1800, 1519) = 1519 and y = -5
    // becomes 1. Zero and negative values also become 1.
    return QPoint(x <= 0 ? 1 : x, y <= 0 ? 1 : y);
}

std::optional<int> MessageBoxDelay(double seconds) {
    // The negated comparison is true for NaN as well as for negative values.
    if (!(seconds >= 0) || std::isinf(seconds)) {
        return std::nullopt;  // negative, NaN or never
    }
    // Rounds to the nearest millisecond: 2.0004 s gives 2000 ms. Values at or beyond the int range
    // are capped at INT_MAX.
    const double ms = std::round(seconds * 1000.0);
    return ms >= double{std::numeric_limits<int>::max()} ? std::numeric_limits<int>::max()
                                                         : static_cast<int>(ms);
}

QMessageBox::StandardButton TimedMessageBox(QWidget* owner, const QString& text,
                                            const QString& caption, const MessageBoxType& type,
                                            int x, int y, double seconds) {
    // Returns NoButton without showing anything.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return QMessageBox::NoButton;  // no widgets without an application object
    }
    QMessageBox box(type.icon, caption, text, type.buttons, owner);
    if (type.defaultButton != QMessageBox::NoButton) {
        box.setDefaultButton(type.defaultButton);
    }
    // -1 for x means the default placement, and y is then ignored.
    if (x != -1) {
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        // A zero-delay timer fires only once exec's event loop is running, after the box has been
        // shown and has its real frame size.
        QTimer::singleShot(0, &box, [&box, x, y] { PlaceBox(&box, x, y); });
    }
    if (const auto delay = MessageBoxDelay(seconds)) {
        QTimer::singleShot(*delay, Qt::PreciseTimer, &box, [&box] { PressDefaultButton(&box); });
    }
    box.exec();
    return box.standardButton(box.clickedButton());
}

// Returns the first top-level widget named "frmPpal", or nullptr when there is none, in which case
// boxes have no owner.
QWidget* MainWindow() {
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->objectName() == QStringLiteral("frmPpal")) {
            return window;
        }
    }
    return nullptr;
}

void ErrorNotice(const QString& text, bool keepOpen) {
    MessageBoxType type;
    type.icon = QMessageBox::Critical;
    // -1 seconds keeps the box open until the user answers. Otherwise it presses its default
    // button after 2 seconds.
    TimedMessageBox(MainWindow(), text, GetText(9000), type, -1, -1, keepOpen ? -1 : 2);
}

void NotAvailableNotice() {
    QApplication::beep();
    MessageBoxType type;
    type.icon = QMessageBox::Information;
    TimedMessageBox(MainWindow(), GetText(58), GetText(59), type);
}

QString InputCancelled() {
    // A string holding one NUL character. It differs from an empty answer, so callers can tell a
    // cancel from empty input.
    return QString(QChar(u'\0'));
}

QString InputText(const QString& prompt, const QString& title, const QString& vDefault) {
    frmInput dialog(MainWindow());
    // An empty title falls back to the application's display name.
    const QString caption = title.isEmpty() ? QGuiApplication::applicationDisplayName() : title;
    dialog.Prepare(prompt, caption, vDefault);
    return dialog.exec() == QDialog::Accepted ? dialog.Answer() : InputCancelled();
}

}  // namespace korvalen
