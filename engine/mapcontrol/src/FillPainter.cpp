/*
 * Builds a brush and a pen once from a fill symbol and applies them to each polygon drawn, whether
 * given as a path, a QPolygonF or a raw point array; all three fill even-odd.
 */
#include "engine/FillPainter.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include "engine/MapColor.h"
#include "engine/SymbolStyles.h"

namespace engine {

namespace {

Qt::BrushStyle BrushStyleOf(int style) {
    // ValidStyle maps unknown style numbers to 0, so for example 42 fills solid.
    switch (static_cast<FillStyle>(ValidStyle(2, style))) {
        case FillStyle::Solid:
            return Qt::SolidPattern;
        case FillStyle::Transparent:
            return Qt::NoBrush;
        case FillStyle::Horizontal:
            return Qt::HorPattern;
        case FillStyle::Vertical:
            return Qt::VerPattern;
        case FillStyle::UpwardDiagonal:
            return Qt::BDiagPattern;  // lines rising to the right
        case FillStyle::DownwardDiagonal:
            return Qt::FDiagPattern;
        case FillStyle::Cross:
            return Qt::CrossPattern;
        case FillStyle::DiagonalCross:
            return Qt::DiagCrossPattern;
        case FillStyle::LightGray:
            // Qt's dense patterns grow sparser as their number rises, so the lightest gray takes
            // the highest number.
            return Qt::Dense6Pattern;
        case FillStyle::Gray:
            return Qt::Dense4Pattern;
        case FillStyle::DarkGray:
            return Qt::Dense2Pattern;
    }
    // Not reached, since ValidStyle keeps the style within the enum.
    return Qt::SolidPattern;
}

}  // namespace

FillPainter::FillPainter(const Symbol& symbol, double scale) {
    brush_ = QBrush(ToQColor(symbol.Color), BrushStyleOf(symbol.Style));
    // An outline needs both the flag and a positive Size, taken as width in 96-dpi pixels times
    // the device scale; a non-positive scale counts as 1. Example: Size 2 at scale 1.5 gives a
    // 3-pixel pen.
    if (symbol.Outline && symbol.Size > 0) {
        pen_ = QPen(ToQColor(symbol.OutlineColor), symbol.Size * (scale > 0.0 ? scale : 1.0),
                    Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    } else {
        pen_ = QPen(Qt::NoPen);
    }
}

void FillPainter::Draw(QPainter& painter, const QPainterPath& path) const {
    // Pen and brush are set on every call because the painter is shared with other painters
    // between fills.
    painter.setPen(pen_);
    painter.setBrush(brush_);
    painter.drawPath(path);
}

void FillPainter::Draw(QPainter& painter, const QPolygonF& ring) const {
    painter.setPen(pen_);
    painter.setBrush(brush_);
    painter.drawPolygon(ring, Qt::OddEvenFill);
}

void FillPainter::Draw(QPainter& painter, const QPointF* ring, std::size_t count) const {
    painter.setPen(pen_);
    painter.setBrush(brush_);
    painter.drawPolygon(ring, static_cast<int>(count), Qt::OddEvenFill);
}

}  // namespace engine
