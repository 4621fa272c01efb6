#pragma once

#include <QObject>
#include <QPointer>

#include "engine/Shapes.h"
#include "foundation/KeyedCollection.h"

namespace engine {
class Map;
}

namespace korvalen {

// The extent history of the main map: the last `Max` views, oldest first,
// with a current position (1-based, 0 when empty). It records the map's
// extent by itself after every full redraw (the after-draw signal of layer 0)
// unless the redraw was caused by ZoomPrevious / ZoomNext, and raises Refresh
// after every change of the position so that the owner can enable the
// commands "zoomprevious" (not IsFirst) and "zoomnext" (not IsLast).
class clsZooms : public QObject {
    Q_OBJECT

public:
    explicit clsZooms(QObject* parent = nullptr);

    // Hands the main map over; the history listens to its redraws. nullptr
    // detaches it.
    void SetMap(engine::Map* map);

    int Max() const { return max_; }
    // Values below 1 are taken as 1 so that the current view always fits; the
    // list is trimmed at the next recording.
    void SetMax(int value);

    void Clear();
    bool IsFirst() const { return position_ == 1; }
    bool IsLast() const { return position_ == extents_.Count(); }
    int Position() const { return position_; }
    int Count() const { return extents_.Count(); }
    // The recorded extent at a 1-based position; an empty rectangle outside.
    engine::Rectangle Item(int position) const;

    void ZoomPrevious();
    void ZoomNext();

    // The recording step run after a full redraw, given the map's layer count
    // and extent. Public so that it can be driven without a drawn map.
    void Record(std::size_t layerCount, const engine::Rectangle& extent);

signals:
    void Refresh();

private:
    void AfterLayerDraw(int index);
    void Show(int position);

    QPointer<engine::Map> map_;
    QMetaObject::Connection connection_;
    engine::KeyedCollection<engine::Rectangle> extents_;  // without keys, oldest first
    int position_ = 0;
    int max_ = 4;
    bool navigating_ = false;
};

}  // namespace korvalen
