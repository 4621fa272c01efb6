/*
 * Maps pointer role numbers to Qt cursors, drawing the magnifier and selection pointers into new
 * 32x32 transparent pixmaps on each call. Every other role maps to a built-in Qt cursor.
 */
#include <QPainter>
#include <QPixmap>

#include "MapInternals.h"

namespace engine {

namespace {

// A magnifying glass with a plus or minus sign; its hot spot is the lens centre.
QCursor Magnifier(bool plus) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A wide white stroke goes under the narrow black one so the outline shows on both dark and
    // light maps.
    p.setPen(QPen(Qt::white, 4));
    p.drawEllipse(QPointF(12, 12), 8, 8);
    p.drawLine(QPointF(18, 18), QPointF(28, 28));
    p.setPen(QPen(Qt::black, 2));
    p.drawEllipse(QPointF(12, 12), 8, 8);
    p.drawLine(QPointF(18, 18), QPointF(28, 28));
    // This horizontal bar alone is the minus sign; the vertical bar below turns it into a plus.
    p.drawLine(QPointF(8, 12), QPointF(16, 12));
    if (plus) {
        p.drawLine(QPointF(12, 8), QPointF(12, 16));
    }
    return QCursor(pixmap, 12, 12);
}

// An arrow with a small square beside it: picking features.
QCursor SelectionCursor() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // Seven vertices of the arrow outline, with its tip at (1, 1), which is also the hot spot.
    const QPointF arrow[] = {{1, 1}, {1, 17}, {5, 13}, {9, 21}, {12, 20}, {8, 12}, {13, 12}};
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::black);
    p.drawPolygon(arrow, 7);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(16, 16, 10, 10);
    return QCursor(pixmap, 1, 1);
}

}  // namespace

QCursor CursorForPointer(int pointer) {
    // Default, Arrow and any number not listed fall through to the plain arrow cursor.
    switch (static_cast<MousePointerRole>(pointer)) {
        case MousePointerRole::Cross:
            return Qt::CrossCursor;
        case MousePointerRole::IBeam:
            return Qt::IBeamCursor;
        case MousePointerRole::Hourglass:
            return Qt::WaitCursor;
        case MousePointerRole::ZoomIn:
            return Magnifier(true);
        case MousePointerRole::ZoomOut:
            return Magnifier(false);
        case MousePointerRole::Pan:
            return Qt::OpenHandCursor;
        case MousePointerRole::Panning:
            return Qt::ClosedHandCursor;
        case MousePointerRole::Selection:
            return SelectionCursor();
        case MousePointerRole::Hyperlink:
            return Qt::PointingHandCursor;
        case MousePointerRole::Default:
        case MousePointerRole::Arrow:
            break;
    }
    return Qt::ArrowCursor;
}

}  // namespace engine
