#include "foundation/clsDock.h"

#include <QEvent>
#include <QWidget>

namespace korvalen {

QRect clsDock::KeepInside(const QRect& frame, int width, int height) {
    QRect placed = frame;
    if (placed.x() + placed.width() > width) {
        placed.moveLeft(width - placed.width());
    }
    if (placed.y() + placed.height() > height) {
        placed.moveTop(height - placed.height());
    }
    if (placed.x() < 0) {
        placed.moveLeft(0);
    }
    if (placed.y() < 0) {
        placed.moveTop(0);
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
        const QRect placed = KeepInside(frame, lWidth, lHeight);
        if (placed.topLeft() != frame.topLeft()) {
            moving_ = true;
            window_->move(placed.topLeft());
            moving_ = false;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace korvalen
