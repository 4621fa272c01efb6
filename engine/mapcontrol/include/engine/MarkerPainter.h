#pragma once

#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <cstddef>

#include "engine/Symbol.h"

class QPainter;

namespace engine {

/// Draws marker symbols (circle, square, triangle, cross, or one character of a font turned by
/// `Rotation` degrees counter-clockwise) centred on device points. `Size` is the marker's width
/// in pixels of a 96-dpi screen; `scale` multiplies it for other devices (a 300-dpi page passes
/// 300 / 96). A character marker's `Size` is its font size in points; its `CharacterIndex` is a
/// Windows-1252 code (as stored by the Windows program) for 128 to 159, a Unicode code point
/// otherwise. The outline, when
/// `Outline` is set, is one pixel wide in `OutlineColor`.
///
/// On raster devices the marker is drawn once into a small stamp image, then copied to every
/// point, which keeps a million points cheap; other devices (SVG, PDF, printers) get the marker
/// as vector drawing.
class MarkerPainter {
public:
    explicit MarkerPainter(const Symbol& symbol, double scale = 1.0);

    void Draw(QPainter& painter, const QPointF& center) const;
    void DrawMany(QPainter& painter, const QPointF* centers, std::size_t count) const;

    /// The marker's outline in device units around (0, 0), rotation included.
    const QPainterPath& Outline() const { return path_; }
    /// Bounding rectangle of what a marker at (0, 0) paints.
    QRectF Bounds() const;

private:
    void DrawVector(QPainter& painter, const QPointF& center) const;
    void PrepareStamp();

    Symbol symbol_;
    double scale_;
    QPainterPath path_;
    bool stroked_ = false;  // the cross is drawn with a pen, the other shapes are filled
    double penWidth_ = 1.0;
    QImage stamp_;
    QPointF stampOffset_;
};

}  // namespace engine
