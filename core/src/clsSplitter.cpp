/*
 * Moves a bar widget across its form by watching the bar's own mouse events. A left press records
 * where in the bar it was grabbed and raises the bar. Moves make the bar follow only while the
 * pointer stays inside the borders. A release places the bar, lowers it and emits SplitComplete
 * with the new position in form pixels. Orientation 1 moves the bar vertically, any other value
 * horizontally. Until Initialise has run, bar_ is null and every mouse step does nothing.
 */
#include "core/clsSplitter.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

#include "core/MainLayout.h"

namespace korvalen {

void clsSplitter::Initialise(QWidget* bar, QWidget* form) {
    bar_ = bar;
    form_ = form;
    // The bar rests below the other controls and is raised only while it is being dragged.
    bar->lower();
    bar->setCursor(Qt::SizeHorCursor);
    bar->installEventFilter(this);
    bar->show();
}

void clsSplitter::SetOrientation(int orientation) {
    orientation_ = orientation;
    if (bar_ != nullptr) {
        bar_->setCursor(orientation == 1 ? Qt::SizeVerCursor : Qt::SizeHorCursor);
    }
}

int clsSplitter::InnerSize() const {
    if (form_ == nullptr) {
        return 0;
    }
    // Without a form the size is 0; the drop helper then clamps every position to the border size.
    return orientation_ == 1 ? form_->height() : form_->width();
}

void clsSplitter::MouseDown(int x) {
    if (bar_ == nullptr) {
        return;
    }
    dragging_ = true;
    grabOffset_ = x;
    bar_->raise();
    // While dragging, the bar takes the palette's shadow colour; MouseUp clears the style sheet
    // again.
    bar_->setStyleSheet(QStringLiteral("background: palette(shadow);"));
}

void clsSplitter::MouseMove(int position) {
    if (!dragging_ || bar_ == nullptr) {
        return;
    }
    // Outside the borders the bar stays at its last allowed place and only the cursor shows that
    // it cannot go further.
    if (SplitterCanFollow(position, InnerSize(), borderSize_)) {
        bar_->setCursor(orientation_ == 1 ? Qt::SizeVerCursor : Qt::SizeHorCursor);
        if (orientation_ == 1) {
            bar_->move(bar_->x(), position);
        } else {
            bar_->move(position, bar_->y());
        }
    } else {
        bar_->setCursor(Qt::ForbiddenCursor);
    }
}

void clsSplitter::MouseUp(int position) {
    if (!dragging_ || bar_ == nullptr) {
        return;
    }
    dragging_ = false;
    bar_->setStyleSheet(QString());
    // The release position is limited again, because a release can come from beyond the borders
    // where MouseMove stopped following.
    const int place = SplitterDropLeft(position, grabOffset_, InnerSize(), borderSize_);
    if (orientation_ == 1) {
        bar_->move(bar_->x(), place);
    } else {
        bar_->move(place, bar_->y());
    }
    bar_->lower();
    bar_->setCursor(orientation_ == 1 ? Qt::SizeVerCursor : Qt::SizeHorCursor);
    emit SplitComplete(place);
}

bool clsSplitter::eventFilter(QObject* watched, QEvent* event) {
    // Events of other objects, or any event before a form is known, go on unchanged.
    if (watched != bar_ || form_ == nullptr) {
        return QObject::eventFilter(watched, event);
    }
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease) {
        return QObject::eventFilter(watched, event);
    }
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // The grab offset is measured in bar coordinates, while move and release positions are mapped
    // into form coordinates.
    const QPoint inBar = mouse->position().toPoint();
    const QPoint inForm = bar_->mapTo(form_, inBar);
    const int along = orientation_ == 1 ? inForm.y() : inForm.x();
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        MouseDown(orientation_ == 1 ? inBar.y() : inBar.x());
    } else if (type == QEvent::MouseMove) {
        MouseMove(along);
    } else if (type == QEvent::MouseButtonRelease) {
        MouseUp(along);
    }
    // All three mouse event kinds of the bar are consumed, including presses of buttons other than
    // the left one.
    return true;
}

}  // namespace korvalen
