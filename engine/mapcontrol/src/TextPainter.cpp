/*
 * Turns a text symbol into a Qt font sized in pixels, then measures or draws strings anchored at a
 * point and turned by the symbol's rotation. LocalBox places the text box relative to the anchor
 * according to the alignment codes. Bounds maps that box through the same translate and rotate
 * that Draw applies, so both agree on where the text lands. Draw paints plain text, or, when given
 * a mask colour, a stroked halo under a filled glyph path.
 */
#include "engine/TextPainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>

#include "engine/MapColor.h"
#include "engine/TextAlignment.h"

namespace engine {

TextPainter::TextPainter(const TextSymbol& symbol, double unitsPerPixel, double scale)
    : symbol_(symbol) {
    // A map height becomes pixels by dividing by units per pixel: a height of 50 at 10 units per
    // pixel gives 5 px. Otherwise the point size is scaled and converted at 96/72, so 12 pt at
    // scale 1 gives 16 px.
    if (symbol.Height > 0.0 && unitsPerPixel > 0.0) {
        pixelSize_ = symbol.Height / unitsPerPixel;
    } else {
        pixelSize_ = symbol.Font.Size * (scale > 0.0 ? scale : 1.0) * 96.0 / 72.0;
    }
    // Visibility is judged before the clamp, so text under one pixel is flagged invisible even
    // though a 1-pixel font is still made.
    visible_ = std::isfinite(pixelSize_) && pixelSize_ >= 1.0;
    // A label many screens high helps nobody and costs much to rasterise.
    pixelSize_ = std::clamp(std::isfinite(pixelSize_) ? pixelSize_ : 1.0, 1.0, 4000.0);
    font_ = QFont(QString::fromStdString(symbol.Font.Name));
    font_.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize_))));
    font_.setBold(symbol.Font.Bold);
    font_.setItalic(symbol.Font.Italic);
    font_.setUnderline(symbol.Font.Underline);
    font_.setStrikeOut(symbol.Font.Strikethrough);
}

QRectF TextPainter::LocalBox(const QString& text, int horizontal, int vertical) const {
    const QFontMetricsF metrics(font_);
    const double width = metrics.horizontalAdvance(text);
    const double height = metrics.height();
    // Any horizontal code other than Left or Right, and any vertical code other than Top or
    // Bottom, centres the box on the anchor.
    double left = -width / 2.0;
    if (horizontal == static_cast<int>(TextAlignment::Left)) {
        left = 0.0;
    } else if (horizontal == static_cast<int>(TextAlignment::Right)) {
        left = -width;
    }
    double top = -height / 2.0;
    if (vertical == static_cast<int>(TextAlignment::Top)) {
        top = 0.0;
    } else if (vertical == static_cast<int>(TextAlignment::Bottom)) {
        top = -height;
    }
    return {left, top, width, height};
}

QRectF TextPainter::Bounds(const QString& text, const QPointF& anchor, int horizontal,
                           int vertical) const {
    const QRectF box = LocalBox(text, horizontal, vertical);
    QTransform turn;
    turn.translate(anchor.x(), anchor.y());
    // The angle is negated because Qt turns clockwise on screen, where y grows downward, so a
    // positive rotation turns the text counter-clockwise.
    turn.rotate(-symbol_.Rotation);
    return turn.mapRect(box);
}

void TextPainter::Draw(QPainter& painter, const QString& text, const QPointF& anchor,
                       int horizontal, int vertical, std::optional<QColor> mask) const {
    const QRectF box = LocalBox(text, horizontal, vertical);
    painter.save();
    painter.translate(anchor);
    painter.rotate(-symbol_.Rotation);
    if (mask) {
        const QFontMetricsF metrics(font_);
        QPainterPath path;
        // addText takes a baseline position, so the ascent is added to the box top to match where
        // drawText puts the text.
        path.addText(box.left(), box.top() + metrics.ascent(), font_, text);
        painter.setRenderHint(QPainter::Antialiasing, true);
        // The halo is stroked first and the fill is drawn over it. Its width is a sixth of the
        // pixel size with a minimum of 2, so a 24 px font gets a 4 px halo.
        painter.strokePath(path, QPen(*mask, std::max(2.0, pixelSize_ / 6.0), Qt::SolidLine,
                                      Qt::RoundCap, Qt::RoundJoin));
        painter.fillPath(path, ToQColor(symbol_.Color));
    } else {
        painter.setFont(font_);
        painter.setPen(ToQColor(symbol_.Color));
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    }
    painter.restore();
}

}  // namespace engine
