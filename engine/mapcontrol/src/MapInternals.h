#pragma once

#include <QCursor>
#include <QImage>
#include <QPointF>

#include <string>
#include <vector>

#include "engine/Layer.h"
#include "engine/Map.h"

class QEventLoop;

namespace engine {

/// One layer's own picture for one view; reused while the layer and the view stay the same.
struct Map::LayerImage {
    const Layer* layer = nullptr;
    std::string file;
    std::string name;
    Rectangle extent;
    QSize size;
    QImage image;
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
