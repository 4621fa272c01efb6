#pragma once

#include <QCursor>
#include <QImage>
#include <QPointF>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ImageLayer.h"
#include "engine/Layer.h"
#include "engine/Map.h"
#include "engine/MapLayer.h"

class QEventLoop;

namespace engine {

/// One layer's own picture for one view; reused while the layer and the view stay the same.
/// It remembers what it was drawn from, so that a refresh can tell whether the layer changed.
struct Map::LayerImage {
    const Layer* layer = nullptr;  // compared only, never dereferenced
    std::string file;
    std::string name;
    Rectangle extent;
    QSize size;
    QImage image;
    std::shared_ptr<const MapLayer> drawnVector;  // a vector layer as it was drawn
    bool drawnImage = false;                      // an image layer, with this transparency:
    bool transparent = false;
    std::uint32_t transparentColor = 0;
};

/// A second opening of an image layer's file, used by background drawing alone, so that the
/// worker never shares a GDAL handle with the user-interface thread. Kept from one drawing to
/// the next while the layer stays on the map with the same file.
struct Map::WorkerImage {
    const Layer* layer = nullptr;  // compared only, never dereferenced
    std::string file;
    std::shared_ptr<ImageLayer> image;
};

/// A tracking operation in progress. Positions are widget pixels.
struct Map::TrackState {
    TrackKind kind = TrackKind::Rectangle;
    bool anchored = false;  // the first point is set
    QPointF anchor;
    std::vector<QPointF> vertices;  // lines and polygons
    QPointF cursor;
    bool finished = false;
    bool abandoned = false;
    QEventLoop* loop = nullptr;
};

/// The cursor shown for a mouse pointer number.
QCursor CursorForPointer(int pointer);

}  // namespace engine
