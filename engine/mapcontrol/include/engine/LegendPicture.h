#pragma once

#include <QColor>
#include <QImage>

#include "engine/Symbol.h"

namespace engine {

/// Default side of a legend picture in pixels (345 twips at 15 twips per pixel).
inline constexpr int LegendPictureSize = 23;

/// Draws the legend picture of one symbol with the same painters that draw the map, on a square
/// canvas of `size` pixels filled with `background`:
///
/// - a marker at the centre of the canvas;
/// - a line as a horizontal band across the whole width, centred vertically, `Size` pixels
///   high, in the line's colour and dash style;
/// - a fill as a square whose edges lie 5 pixels inside the canvas edges.
///
/// The symbol is taken by value, so the caller's symbol never changes.
QImage LegendPicture(const Symbol& symbol, int size = LegendPictureSize,
                     const QColor& background = Qt::white);

/// Draws the same picture into `painter` on the square of side `size` at (0, 0).
void DrawLegendPicture(QPainter& painter, const Symbol& symbol, int size);

}  // namespace engine
