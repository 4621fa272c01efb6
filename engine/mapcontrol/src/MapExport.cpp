/*
 * Renders the map away from the screen. OutputMap fits an extent into a target rectangle on any
 * painter and runs Compose without the cache, with symbols scaled by the device's DPI against the
 * screen's. ExportMap sizes the output as the widget times a factor and writes it as SVG or as a
 * bitmap, to a file or to the clipboard.
 */
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QMimeData>
#include <QPaintDevice>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>

#include "MapInternals.h"
#include "engine/MapColor.h"

namespace engine {

void Map::OutputMap(QPainter& painter, const QRectF& target) {
    OutputMap(painter, target, Extent());
}

void Map::OutputMap(QPainter& painter, const QRectF& target, const Rectangle& extent) {
    // Does nothing for an empty target or inside a running composition, since a nested Compose
    // would reset drawingPainter_ and drawingContext_ under the outer pass.
    if (target.width() <= 0.0 || target.height() <= 0.0 || drawingContext_ != nullptr) {
        return;
    }
    const QPaintDevice* device = painter.device();
    DrawContext context;
    context.Painter = &painter;
    // The same map area as on screen, fitted into the target.
    context.Transform = MapTransform(extent, target.size());
    const double screenDpi = std::max(1, logicalDpiX());
    // Symbols grow by the device DPI over the screen DPI: a 300 DPI printer against a 96 DPI
    // screen gives 3.125.
    context.SymbolScale = device != nullptr ? device->logicalDpiX() / screenDpi : 1.0;
    // Catches zero, negative and NaN scales.
    if (!(context.SymbolScale > 0.0)) {
        context.SymbolScale = 1.0;
    }
    painter.save();
    painter.translate(target.topLeft());
    // Drawing is clipped to the target, and save and restore leave the caller's painter state as
    // it was.
    painter.setClipRect(QRectF(QPointF(0, 0), target.size()));
    painter.fillRect(QRectF(QPointF(0, 0), target.size()), ToQColor(backColor_));
    Compose(painter, context, false);
    painter.restore();
}

bool Map::ExportMap(int exportType, const QString& file, double scaleFactor) {
    // Non-positive, NaN and infinite factors fall back to 1.
    const double factor = scaleFactor > 0.0 && std::isfinite(scaleFactor) ? scaleFactor : 1.0;
    // An 800 by 600 widget at factor 2.5 gives 2000 by 1500; each side is at least 1.
    const QSize size(std::max(1, static_cast<int>(std::lround(MapSize().width() * factor))),
                     std::max(1, static_cast<int>(std::lround(MapSize().height() * factor))));
    // Nothing is produced beyond 30000 pixels a side.
    if (size.width() > 30000 || size.height() > 30000) {
        return false;
    }
    const QRectF target(QPointF(0, 0), QSizeF(size));
    // The picture is the screen's made `factor` times finer: symbols and texts given in screen
    // pixels grow with it, as they do on a page of that resolution.
    const int resolution = std::max(1, static_cast<int>(std::lround(logicalDpiX() * factor)));
    auto svg = [&](QIODevice* out) {
        QSvgGenerator generator;
        generator.setOutputDevice(out);
        generator.setSize(size);
        generator.setViewBox(target);
        generator.setResolution(resolution);
        QPainter painter;
        if (!painter.begin(&generator)) {
            return false;
        }
        OutputMap(painter, target);
        return painter.end();
    };
    auto bitmap = [&] {
        QImage image(size, QImage::Format_RGB32);
        // 240 DPI divided by 0.0254 metres per inch gives 9449 dots per metre.
        const int dotsPerMetre = static_cast<int>(std::lround(resolution / 0.0254));
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        image.fill(ToQColor(backColor_));
        QPainter painter(&image);
        OutputMap(painter, target);
        painter.end();
        return image;
    };
    // An unknown type number falls through to false.
    switch (static_cast<ExportType>(exportType)) {
        case ExportType::MetafileFile: {
            if (file.isEmpty()) {
                return false;
            }
            // Written aside and renamed, so a failed export leaves an older file intact.
            QSaveFile out(file);
            if (!out.open(QIODevice::WriteOnly) || !svg(&out)) {
                out.cancelWriting();
                return false;
            }
            return out.commit();
        }
        case ExportType::BitmapFile: {
            if (file.isEmpty()) {
                return false;
            }
            // PNG only for a .png suffix, in any letter case; any other name is written as BMP.
            const bool png = QFileInfo(file).suffix().compare("png", Qt::CaseInsensitive) == 0;
            QSaveFile out(file);
            if (!out.open(QIODevice::WriteOnly) || !bitmap().save(&out, png ? "PNG" : "BMP")) {
                out.cancelWriting();
                return false;
            }
            return out.commit();
        }
        case ExportType::MetafileClipboard: {
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            if (!svg(&buffer)) {
                return false;
            }
            auto mime = std::make_unique<QMimeData>();
            mime->setData("image/svg+xml", buffer.data());
            QApplication::clipboard()->setMimeData(mime.release());  // the clipboard owns it
            return true;
        }
        case ExportType::BitmapClipboard:
            QApplication::clipboard()->setImage(bitmap());
            return true;
    }
    return false;
}

}  // namespace engine
