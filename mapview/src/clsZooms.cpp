/*
 * Keeps a bounded history of main map extents, recording one on each redraw notification for layer
 * 0, and steps back and forward through it. Positions are 1-based: position_ 0 means an empty
 * history, and Item returns Rectangle::Nothing for a missing position. Show sets navigating_ so
 * the redraw caused by its own SetExtent is not recorded as a new view. A new recording after
 * stepping back drops the views ahead of the current one.
 */
#include "mapview/clsZooms.h"

#include "engine/Map.h"

namespace korvalen {

clsZooms::clsZooms(QObject* parent) : QObject(parent) {}

void clsZooms::SetMap(engine::Map* map) {
    if (connection_) {
        disconnect(connection_);
    }
    map_ = map;
    if (map != nullptr) {
        connection_ = connect(map, &engine::Map::AfterLayerDraw, this, &clsZooms::AfterLayerDraw);
    }
}

void clsZooms::SetMax(int value) {
    // At least one view is always kept.
    max_ = value < 1 ? 1 : value;
}

void clsZooms::Clear() {
    extents_.Clear();
    position_ = 0;
    navigating_ = false;
}

engine::Rectangle clsZooms::Item(int position) const {
    return extents_.Value(position, engine::Rectangle::Nothing());
}

void clsZooms::AfterLayerDraw(int index) {
    engine::Map* map = map_.data();
    if (index != 0 || map == nullptr) {
        return;
    }
    const engine::Layers& layers = map->Layers();
    Record(layers.Count(), map->Extent());
}

void clsZooms::Record(std::size_t layerCount, const engine::Rectangle& extent) {
    if (navigating_) {
        navigating_ = false;
        return;
    }
    // A map with no layers empties the history.
    if (layerCount == 0) {
        Clear();
        return;
    }
    // A redraw without an extent change, compared edge by edge, adds nothing.
    if (position_ != 0) {
        const engine::Rectangle current = Item(position_);
        if (current.Left == extent.Left && current.Right == extent.Right &&
            current.Top == extent.Top && current.Bottom == extent.Bottom) {
            return;
        }
    }
    while (Count() > position_) {
        extents_.RemoveAt(Count());  // the views ahead are dropped
    }
    extents_.Add(extent);
    position_ = Count();
    // The oldest views are dropped at position 1: with max 3, a fourth view leaves 3 views and
    // position_ 3.
    while (Count() > max_) {
        extents_.RemoveAt(1);
        --position_;
    }
    emit Refresh();
}

void clsZooms::Show(int position) {
    position_ = position;
    navigating_ = true;
    if (map_ != nullptr) {
        // Only a redraw of a changed view clears the flag again; an unchanged
        // extent would leave it set and swallow the next real recording.
        const engine::Rectangle target = Item(position);
        navigating_ = !(map_->Extent() == target);
        map_->SetExtent(target);
    }
    emit Refresh();
}

void clsZooms::ZoomPrevious() {
    // Position 1 is the oldest view, so there is nothing before it.
    if (position_ < 2) {
        return;
    }
    Show(position_ - 1);
}

void clsZooms::ZoomNext() {
    if (position_ >= Count()) {
        return;
    }
    Show(position_ + 1);
}

}  // namespace korvalen
