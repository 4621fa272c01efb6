/*
 * Builds one marker shape as a QPainterPath centred on the origin, from a symbol's style, size,
 * scale and rotation, and draws it at given points. For a small marker the constructor also
 * renders the path once into a stamp image. DrawMany copies that stamp to each point when the
 * painter is a raster one without rotation, and otherwise draws the path itself.
 */
#include "engine/MarkerPainter.h"

#include <QFont>
#include <QPaintEngine>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

#include "engine/MapColor.h"
#include "engine/SymbolStyles.h"
#include "engine/Windows1252.h"

namespace engine {

namespace {

QFont MarkerFont(const engine::Font& font, double pixels) {
    QFont qfont(QString::fromStdString(font.Name));
    // The pixel size is rounded and is at least 1.
    qfont.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    qfont.setBold(font.Bold);
    qfont.setItalic(font.Italic);
    return qfont;
}

// Character markers number their character as the Windows program did: codes 32 to 255 of the
// Windows-1252 code page, whose codes 128 to 159 are not the same characters in Unicode.
char32_t MarkerCharacter(int index) {
    if (index >= 128 && index < 160) {
        return FromWindows1252(static_cast<unsigned char>(index));
    }
    // Other indexes are taken as Unicode code points, clamped to the valid range.
    return static_cast<char32_t>(std::clamp(index, 0, 0x10FFFF));
}

bool IsRaster(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    return engine != nullptr && engine->type() == QPaintEngine::Raster;
}

}  // namespace

MarkerPainter::MarkerPainter(const Symbol& symbol, double scale)
    : symbol_(symbol), scale_(scale > 0.0 ? scale : 1.0) {
    const double shown = ClampedSize(symbol.Size, MaxSymbolSize);
    // Size 10 at scale 1.5 gives 15 pixels and a half of 7.5; the size is at least 1 pixel.
    const double size = std::max(1.0, shown * scale_);
    const double half = size / 2.0;
    switch (static_cast<MarkerStyle>(ValidStyle(0, symbol.Style))) {
        case MarkerStyle::Circle:
            path_.addEllipse(QPointF(0, 0), half, half);
            break;
        case MarkerStyle::Square:
            path_.addRect(QRectF(-half, -half, size, size));
            break;
        case MarkerStyle::Triangle:
            path_.moveTo(0, -half);
            path_.lineTo(half, half);
            path_.lineTo(-half, half);
            path_.closeSubpath();
            break;
        case MarkerStyle::Cross:
            path_.moveTo(-half, 0);
            path_.lineTo(half, 0);
            path_.moveTo(0, -half);
            path_.lineTo(0, half);
            stroked_ = true;
            // The cross is stroked rather than filled, with a pen a sixth of the size, rounded and
            // at least 1: size 15 gives 3.
            penWidth_ = std::max(1.0, std::round(size / 6.0));
            break;
        case MarkerStyle::Character: {
            // The font size is in points; 96 / 72 turns it into screen pixels.
            const double pixels = std::max(1.0, shown * scale_ * 96.0 / 72.0);
            const char32_t code = MarkerCharacter(symbol.CharacterIndex);
            path_.addText(0, 0, MarkerFont(symbol.Font, pixels), QString::fromUcs4(&code, 1));
            // Centres the glyph on the origin by its bounding box.
            path_.translate(-path_.boundingRect().center());
            break;
        }
    }
    if (symbol.Rotation != 0.0) {
        // Map angles turn counter-clockwise; device y grows downwards.
        path_ = QTransform().rotate(-symbol.Rotation).map(path_);
    }
    PrepareStamp();
}

QRectF MarkerPainter::Bounds() const {
    // Grows by the pen width, or by 1 for filled shapes, leaving room for the stroke or outline.
    const double grow = stroked_ ? penWidth_ : 1.0;
    return path_.boundingRect().adjusted(-grow, -grow, grow, grow);
}

void MarkerPainter::DrawVector(QPainter& painter, const QPointF& center) const {
    painter.save();
    painter.translate(center);
    if (stroked_) {
        painter.setPen(QPen(ToQColor(symbol_.Color), penWidth_, Qt::SolidLine, Qt::FlatCap));
        painter.setBrush(Qt::NoBrush);
    } else {
        painter.setBrush(ToQColor(symbol_.Color));
        const bool outline =
            symbol_.Outline && symbol_.Style != static_cast<int>(MarkerStyle::Character);
        // The outline is a cosmetic pen of width 0, and characters never get one.
        painter.setPen(outline ? QPen(ToQColor(symbol_.OutlineColor), 0) : QPen(Qt::NoPen));
    }
    painter.drawPath(path_);
    painter.restore();
}

void MarkerPainter::PrepareStamp() {
    const QRectF bounds = Bounds();
    // The +2 leaves a pixel of margin on each side.
    const int width = static_cast<int>(std::ceil(bounds.width())) + 2;
    const int height = static_cast<int>(std::ceil(bounds.height())) + 2;
    if (width > 256 || height > 256) {
        return;  // large markers are rare; drawing them directly costs little
    }
    stamp_ = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    stamp_.fill(Qt::transparent);
    // The stamp's centre pixel lands on the target point, as a direct drawing would.
    stampOffset_ = QPointF(std::floor(width / 2.0), std::floor(height / 2.0));
    QPainter painter(&stamp_);
    DrawVector(painter, stampOffset_);
}

void MarkerPainter::Draw(QPainter& painter, const QPointF& center) const {
    DrawMany(painter, &center, 1);
}

void MarkerPainter::DrawMany(QPainter& painter, const QPointF* centers, std::size_t count) const {
    // Vector drawing serves markers too large for a stamp, non-raster devices such as SVG, and
    // rotated painters.
    if (stamp_.isNull() || !IsRaster(painter) || painter.transform().isRotating()) {
        for (std::size_t i = 0; i < count; ++i) {
            DrawVector(painter, centers[i]);
        }
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const QPointF& c = centers[i];
        // Centres are floored to whole pixels so the stamp sits on the pixel grid; sub-pixel
        // positions are lost.
        painter.drawImage(
            QPointF(std::floor(c.x()) - stampOffset_.x(), std::floor(c.y()) - stampOffset_.y()),
            stamp_);
    }
}

}  // namespace engine
