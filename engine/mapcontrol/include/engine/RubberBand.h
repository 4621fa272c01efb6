#pragma once

#include <QPainter>

namespace engine {

/// Strokes a rubber band so that it shows on any background: a light line under a dark dashed
/// one, without fill or smoothing. `draw` draws the figure with the painter's current pen; the
/// painter's state is as it was afterwards.
template <class Draw>
void StrokeRubberBand(QPainter& painter, Draw&& draw) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 3));
    draw();
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    draw();
    painter.restore();
}

}  // namespace engine
