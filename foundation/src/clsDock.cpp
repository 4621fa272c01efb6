/*
 * Keeps a watched window inside the rectangle held in lLeft, lTop, lWidth and lHeight by moving it
 * back after each move or resize. Attach installs this object as the window's event filter and
 * Detach removes it. KeepInside does the geometry.
 */
#include "foundation/clsDock.h"

#include <QEvent>
#include <QWidget>

namespace korvalen {

QRect clsDock::KeepInside(const QRect& frame, int width, int height) {
    return KeepInside(frame, QRect(0, 0, width, height));
}

// Right and bottom are fixed first, then left and top, so a frame larger than the box ends at the
// box's top-left. For example, box 0,0,100,100 and a frame at x 80 with width 150 moves to -50,
// then to 0.
QRect clsDock::KeepInside(const QRect& frame, const QRect& box) {
    QRect placed = frame;
    const int right = box.x() + box.width();
    const int bottom = box.y() + box.height();
    if (placed.x() + placed.width() > right) {
        placed.moveLeft(right - placed.width());
    }
    if (placed.y() + placed.height() > bottom) {
        placed.moveTop(bottom - placed.height());
    }
    if (placed.x() < box.x()) {
        placed.moveLeft(box.x());
    }
    if (placed.y() < box.y()) {
        placed.moveTop(box.y());
    }
    return placed;
}

void clsDock::Attach(QWidget* window) {
    Detach();
    window_ = window;
    if (window != nullptr) {
        window->installEventFilter(this);
    }
}

void clsDock::Detach() {
    if (window_ != nullptr) {
        window_->removeEventFilter(this);
    }
    window_ = nullptr;
}

bool clsDock::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == window_ && !moving_ && (type == QEvent::Move || type == QEvent::Resize)) {
        // The window system reports the change after the fact; moving the
        // window back right away keeps it inside.
        const QRect frame = window_->frameGeometry();
        const QRect placed = KeepInside(frame, QRect(lLeft, lTop, lWidth, lHeight));
        if (placed.topLeft() != frame.topLeft()) {
            // moving_ makes the Move event caused by this move pass through instead of being
            // handled again.
            moving_ = true;
            window_->move(placed.topLeft());
            moving_ = false;
        }
    }
    // The event is passed on, so the window still receives its move and resize.
    return QObject::eventFilter(watched, event);
}

}  // namespace korvalen
