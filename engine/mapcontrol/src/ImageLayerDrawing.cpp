#include <QImage>
#include <QPainter>

#include <cmath>
#include <vector>

#include "engine/ImageLayer.h"
#include "engine/LayerDrawing.h"

namespace engine {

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
    std::vector<std::uint32_t> pixels;
    const Rectangle& extent = context.Transform.Extent();
    const double upp = context.Transform.UnitsPerPixel();
    const Rectangle area(extent.Left, extent.Top - height * upp, extent.Left + width * upp,
                         extent.Top);
    if (!layer.Render(area, width, height, pixels) ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return !context.Cancelled();
    }
    const QImage image(reinterpret_cast<const uchar*>(pixels.data()), width, height, width * 4,
                       QImage::Format_ARGB32);
    context.Painter->drawImage(QPointF(0, 0), image);
    return !context.Cancelled();
}

}  // namespace engine
