#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

#include "engine/Symbol.h"

class QPainter;

namespace engine {

/// Draws texts with a `TextSymbol`: its font and colour, turned by `Rotation` degrees
/// counter-clockwise about the anchor, aligned against the anchor by the symbol's alignment
/// numbers (see TextAlignment.h). The text is `Height` map units high when `Height` is above
/// 0, otherwise as high as its font size in points.
class TextPainter {
public:
    /// `unitsPerPixel` turns the map height into pixels; `scale` is the device's pixels per
    /// 96-dpi screen pixel.
    TextPainter(const TextSymbol& symbol, double unitsPerPixel, double scale = 1.0);

    /// False when the text would be too small to read (below one pixel).
    bool Visible() const { return visible_; }
    double PixelHeight() const { return pixelSize_; }

    /// The axis-aligned box the text covers with these alignment numbers.
    QRectF Bounds(const QString& text, const QPointF& anchor, int horizontal, int vertical) const;
    void Draw(QPainter& painter, const QString& text, const QPointF& anchor, int horizontal,
              int vertical, std::optional<QColor> mask = std::nullopt) const;

private:
    QRectF LocalBox(const QString& text, int horizontal, int vertical) const;

    TextSymbol symbol_;
    QFont font_;
    double pixelSize_ = 0.0;
    bool visible_ = true;
};

}  // namespace engine
