#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ImageLayer.h"
#include "engine/LayerDrawing.h"

namespace engine {

namespace {

// Rows read and drawn at a time: a cancelled drawing stops after the strip in hand, and a
// page-sized target never needs its whole picture in memory twice.
constexpr int StripRows = 128;

}  // namespace

bool DrawImageLayer(const ImageLayer& layer, const DrawContext& context) {
    if (context.Painter == nullptr || !context.Transform.IsValid() || !layer.Valid()) {
        return !context.Cancelled();
    }
    const QSizeF size = context.Transform.Pixels();
    const int width = static_cast<int>(std::ceil(size.width()));
    const int height = static_cast<int>(std::ceil(size.height()));
    if (width <= 0 || height <= 0 || width > 20000 || height > 20000) {
        return !context.Cancelled();
    }
    // The layer samples one source pixel per target pixel, so only what the surface shows is
    // read, whatever the image's own size.
    const Rectangle& extent = context.Transform.Extent();
    const double upp = context.Transform.UnitsPerPixel();
    std::vector<std::uint32_t> pixels;
    for (int top = 0; top < height; top += StripRows) {
        if (context.Cancelled()) {
            return false;
        }
        const int rows = std::min(StripRows, height - top);
        const Rectangle area(extent.Left, extent.Top - (top + rows) * upp,
                             extent.Left + width * upp, extent.Top - top * upp);
        if (!layer.Render(area, width, rows, pixels) ||
            pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(rows)) {
            return !context.Cancelled();
        }
        const QImage strip(reinterpret_cast<const uchar*>(pixels.data()), width, rows, width * 4,
                           QImage::Format_ARGB32);
        context.Painter->drawImage(QPointF(0, top), strip);
    }
    return !context.Cancelled();
}

}  // namespace engine
