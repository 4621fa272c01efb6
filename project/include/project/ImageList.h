#pragma once

#include <QHash>
#include <QIcon>
#include <QImage>
#include <QString>
#include <QVector>

namespace korvalen {

// A list of pictures, each found by position (from 0) or by a text key
// compared without regard to case. The layer manager's list (the document's
// Images) holds the layer-kind pictures at fixed positions and the legend pictures under the
// keys "_" + layer id + "_" + row number.
class ImageList {
public:
    // Adds or replaces the picture of a key; answers its position.
    int Add(const QString& key, const QImage& image);
    // Position of a key, or -1 when unknown.
    int IndexOf(const QString& key) const;
    QImage Image(int index) const;
    QIcon Icon(int index) const;
    int Count() const { return static_cast<int>(images_.size()); }
    // Removes the legend pictures of one layer: the keys "_" + id + "_" + a
    // row number, and no key of another layer whose id merely starts alike
    // (positions of the others do not change: the entries are emptied and
    // reused).
    void RemoveLegend(const QString& layerId);
    void Clear();

private:
    QVector<QImage> images_;
    QVector<QString> keys_;
    QHash<QString, int> byKey_;
};

// Fixed positions of the layer-kind pictures: "+" shown, "-" hidden (the
// hidden picture is always the next odd position).
enum LayerIcon : int {
    IconRasterOn = 0,
    IconRasterOff = 1,
    IconPointOn = 2,
    IconPointOff = 3,
    IconLineOn = 4,
    IconLineOff = 5,
    IconPolyOn = 6,
    IconPolyOff = 7
};

// Adds the eight layer-kind pictures at their fixed positions (to an empty list).
void AddLayerKindPictures(ImageList& list);

// The key of a legend picture: "_" + id + "_" + row (row counted from 0).
QString LegendImageKey(const QString& layerId, int row);

}  // namespace korvalen
