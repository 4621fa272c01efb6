#include "engine/LegendPicture.h"

#include <QPainter>
#include <QPainterPath>

#include "engine/FillPainter.h"
#include "engine/LinePainter.h"
#include "engine/MarkerPainter.h"
#include "engine/SymbolStyles.h"

namespace engine {

void DrawLegendPicture(QPainter& painter, const Symbol& symbol, int size) {
    const double centre = size / 2.0;
    switch (static_cast<SymbolKind>(symbol.SymbolType)) {
        case SymbolKind::Marker:
            MarkerPainter(symbol).Draw(painter, QPointF(centre, centre));
            break;
        case SymbolKind::Line: {
            // A dashed line keeps its dashes in the legend, so it is drawn as a line of its own
            // width rather than a filled band.
            const QPointF ends[2] = {QPointF(0, centre), QPointF(size, centre)};
            LinePainter(symbol).Draw(painter, ends, 2);
            break;
        }
        case SymbolKind::Fill: {
            QPainterPath square;
            square.addRect(QRectF(5, 5, size - 10, size - 10));
            FillPainter(symbol).Draw(painter, square);
            break;
        }
    }
}

QImage LegendPicture(const Symbol& symbol, int size, const QColor& background) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    QPainter painter(&image);
    DrawLegendPicture(painter, symbol, size);
    return image;
}

}  // namespace engine
