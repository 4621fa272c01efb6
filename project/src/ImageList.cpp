/*
 * Keeps the project's pictures in a list addressed both by position and by key, with keys compared
 * by Unicode case folding. Removed legend pictures are emptied in place, so the positions held by
 * others stay valid. The file also draws the eight layer-kind pictures and builds the legend keys
 * "_<layer>_<row>" that RemoveLegend looks for.
 */
#include "project/ImageList.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace korvalen {

int ImageList::Add(const QString& key, const QImage& image) {
    const QString folded = key.toCaseFolded();
    // A known key keeps its position and only its picture is replaced.
    if (!key.isEmpty() && byKey_.contains(folded)) {
        const int at = byKey_.value(folded);
        images_[at] = image;
        return at;
    }
    // Reuse an emptied entry so positions of the others stay put.
    int at = static_cast<int>(keys_.indexOf(QStringLiteral("\x01")));
    if (at < 0) {
        at = static_cast<int>(images_.size());
        images_.push_back(image);
        keys_.push_back(key);
    } else {
        images_[at] = image;
        keys_[at] = key;
    }
    // Entries with an empty key are stored but can only be reached by position; each one takes a
    // new or emptied slot.
    if (!key.isEmpty()) {
        byKey_.insert(folded, at);
    }
    return at;
}

int ImageList::IndexOf(const QString& key) const {
    return byKey_.value(key.toCaseFolded(), -1);
}

QImage ImageList::Image(int index) const {
    // An index out of range gives a null image, and Icon then gives an empty icon.
    return index >= 0 && index < images_.size() ? images_[index] : QImage();
}

QIcon ImageList::Icon(int index) const {
    const QImage image = Image(index);
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

void ImageList::RemoveLegend(const QString& layerId) {
    // For layer "roads" the prefix "_roads_" matches "_roads_0" and "_roads_12".
    const QString prefix = (QStringLiteral("_") + layerId + QStringLiteral("_")).toCaseFolded();
    for (int i = 0; i < keys_.size(); ++i) {
        const QString folded = keys_[i].toCaseFolded();
        if (!folded.startsWith(prefix)) {
            continue;
        }
        bool row = false;  // only a row number may follow, or the key is another layer's
        // The rest of the key must be a number: for layer "a", the key "_a_b_3" of layer "a_b"
        // leaves "b_3", which fails and is kept.
        folded.mid(prefix.size()).toUInt(&row);
        if (row) {
            // Emptied, not removed: the positions of the others stay put.
            byKey_.remove(folded);
            keys_[i] = QStringLiteral("\x01");
            images_[i] = QImage();
        }
    }
}

void ImageList::Clear() {
    images_.clear();
    keys_.clear();
    byKey_.clear();
}

namespace {

// The layer-kind pictures, 16 pixels square: a coloured sign of the kind, in
// grey with a red stroke when the layer is hidden.
QImage KindPicture(int kind, bool shown) {
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = shown ? QColor(0, 90, 160) : QColor(150, 150, 150);
    const QColor fill = shown ? QColor(120, 190, 90) : QColor(215, 215, 215);
    p.setPen(QPen(ink, 1.2));
    switch (kind) {
        case 0:  // raster: a chequered square
            for (int y = 0; y < 4; ++y) {
                for (int x = 0; x < 4; ++x) {
                    // A four by four grid of three-pixel cells from (2, 2), alternating ink and
                    // fill.
                    p.fillRect(2 + x * 3, 2 + y * 3, 3, 3, (x + y) % 2 == 0 ? ink : fill);
                }
            }
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(2, 2, 12, 12));
            break;
        case 1:  // points
            p.setBrush(fill);
            p.drawEllipse(QPointF(4.5, 11), 2.2, 2.2);
            p.drawEllipse(QPointF(8, 5), 2.2, 2.2);
            p.drawEllipse(QPointF(12, 10), 2.2, 2.2);
            break;
        case 2: {  // lines
            QPainterPath path(QPointF(1.5, 13));
            path.cubicTo(QPointF(5, 2), QPointF(10, 14), QPointF(14.5, 3));
            p.setPen(QPen(ink, 2));
            p.drawPath(path);
            break;
        }
        default: {  // polygons
            p.setBrush(fill);
            const QPointF pts[] = {{2, 12}, {4, 3}, {11, 2}, {14, 8}, {9, 14}};
            p.drawPolygon(pts, 5);
            break;
        }
    }
    if (!shown) {
        p.setPen(QPen(QColor(200, 30, 30), 1.6));
        p.drawLine(QPointF(2, 14), QPointF(14, 2));
    }
    return image;
}

}  // namespace

void AddLayerKindPictures(ImageList& list) {
    const char* keys[] = {"+raster", "-raster", "+point", "-point",
                          "+line",   "-line",   "+poly",  "-poly"};
    for (int i = 0; i < 8; ++i) {
        // `i / 2` gives kinds 0 to 3, and even positions are the shown versions; kind 3 draws the
        // polygon picture through the default case.
        list.Add(QString::fromLatin1(keys[i]), KindPicture(i / 2, i % 2 == 0));
    }
}

QString LegendImageKey(const QString& layerId, int row) {
    return QStringLiteral("_") + layerId + QStringLiteral("_") + QString::number(row);
}

}  // namespace korvalen
