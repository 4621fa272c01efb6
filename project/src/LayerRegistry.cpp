/*
 * Keeps the process-wide list of layer records, reached through Registry(), together with the map,
 * the layer manager and the session's active-layer id. Records are numbered from 1 and found by id
 * without regard to case, while map positions start at 0. queryableRaster_ holds the number of the
 * one raster marked queryable through SetQueryableRaster, or 0 for none. Remove and Clear release
 * value rasters and close layer windows through the hooks, and any change that affects the view is
 * passed to manager_ when it is set.
 */
#include "project/LayerRegistry.h"

#include "engine/Layer.h"
#include "engine/Map.h"
#include "foundation/SessionState.h"
#include "project/ImageList.h"
#include "project/ProjectHooks.h"
#include "project/grdGestor.h"

namespace korvalen {

LayerRegistry::LayerRegistry() = default;
LayerRegistry::~LayerRegistry() = default;

// Function-local static: built on first use and shared by every caller.
LayerRegistry& Registry() {
    static LayerRegistry registry;
    return registry;
}

// Numbers start at 1, so 0 and the -1 from IndexOf both give nullptr.
LayerRecord* LayerRegistry::Record(int n) {
    return n >= 1 && n <= Count() ? records_[static_cast<std::size_t>(n - 1)].get() : nullptr;
}

const LayerRecord* LayerRegistry::Record(int n) const {
    return n >= 1 && n <= Count() ? records_[static_cast<std::size_t>(n - 1)].get() : nullptr;
}

LayerRecord* LayerRegistry::Find(const QString& id) {
    return Record(IndexOf(id));
}

// Returns the new record's number, which is the new count.
int LayerRegistry::Append() {
    auto record = std::make_unique<LayerRecord>();
    record->legend = engine::KeyedCollection<QString>();
    records_.push_back(std::move(record));
    return Count();
}

// The first id that matches without regard to case wins; the result starts at 1, and a miss gives
// -1.
int LayerRegistry::IndexOf(const QString& id) const {
    for (int i = 0; i < Count(); ++i) {
        if (records_[static_cast<std::size_t>(i)]->id.compare(id, Qt::CaseInsensitive) == 0) {
            return i + 1;
        }
    }
    return -1;
}

int LayerRegistry::MapIndexOf(const QString& id) const {
    // Compared as text rather than through the engine, whose names match
    // without regard to case in ASCII letters only: "Àrea (1)" and
    // "àrea (1)" must be the same layer here, as they are to IndexOf.
    if (map_ == nullptr) {
        return -1;
    }
    const engine::Layers& layers = map_->Layers();
    for (std::size_t i = 0; i < layers.Count(); ++i) {
        if (QString::fromStdString(layers.Item(i)->Name).compare(id, Qt::CaseInsensitive) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Returns the engine layer at the matched map position, or nullptr when there is no map or no
// match.
engine::Layer* LayerRegistry::MapLayerOf(const QString& id) const {
    const int position = MapIndexOf(id);
    return position >= 0 ? map_->Layers().Item(static_cast<std::size_t>(position)) : nullptr;
}

QString LayerRegistry::DisplayNameOf(const QString& id) const {
    const LayerRecord* record = Record(IndexOf(id));
    return record != nullptr ? record->displayName : QString();
}

// Gives the id of the first record with a matching display name, or an empty string when none
// matches.
QString LayerRegistry::IdOfDisplayName(const QString& displayName) const {
    for (const auto& record : records_) {
        if (record->displayName.compare(displayName, Qt::CaseInsensitive) == 0) {
            return record->id;
        }
    }
    return QString();
}

LayerRecord LayerRegistry::RecordCopy(const QString& id) const {
    return RecordCopy(IndexOf(id));
}

// An unknown number yields a default record. A copy never carries the value raster.
LayerRecord LayerRegistry::RecordCopy(int n) const {
    const LayerRecord* record = Record(n);
    return record != nullptr ? LayerRecord(*record) : LayerRecord();
}

// A locked record is removed only with force. Its raster is released, its windows closed and its
// legend images dropped before it is erased, so the id is still readable for those calls.
bool LayerRegistry::Remove(const QString& id, bool force) {
    const int n = IndexOf(id);
    LayerRecord* record = Record(n);
    if (record == nullptr || (record->locked && !force)) {
        return false;
    }
    record->ReleaseValueRaster();
    // Removing the queryable raster itself leaves no queryable raster.
    if (queryableRaster_ == n) {
        queryableRaster_ = 0;
    } else if (queryableRaster_ > n) {
        // Later records move one place forward; keep pointing at the same one.
        --queryableRaster_;
    }
    if (Hooks().CloseLayerWindows) {
        Hooks().CloseLayerWindows(record->id);
    }
    ilsGestor().RemoveLegend(record->id);
    // Erasing destroys the record, so any pointer to it held elsewhere is no longer valid.
    records_.erase(records_.begin() + (n - 1));
    return true;
}

// Empties the registry and the legend images. The active-layer id is kept, so Rebuild does not
// replace it.
void LayerRegistry::Clear() {
    for (const auto& record : records_) {
        record->ReleaseValueRaster();
        if (Hooks().CloseLayerWindows) {
            Hooks().CloseLayerWindows(record->id);
        }
    }
    records_.clear();
    queryableRaster_ = 0;
    ilsGestor().Clear();
    Rebuild();
}

// Keeps at most one raster marked through this call. For example, with record 2 marked, calling
// (5, true) clears record 2's flag and sets queryableRaster_ to 5. Turning off a record that is
// not the marked one clears only its own flag.
void LayerRegistry::SetQueryableRaster(int n, bool on) {
    LayerRecord* record = Record(n);
    if (record == nullptr) {
        return;
    }
    if (on) {
        if (queryableRaster_ != n) {
            if (LayerRecord* previous = Record(queryableRaster_)) {
                previous->queryable = false;
            }
        }
        queryableRaster_ = n;
        record->queryable = true;
    } else {
        record->queryable = false;
        if (queryableRaster_ == n) {
            queryableRaster_ = 0;
        }
    }
}

void LayerRegistry::ToggleExpanded(const QString& id) {
    ToggleExpanded(IndexOf(id));
}

// Flips the flag, then tells the manager to show or hide that record's legend rows.
void LayerRegistry::ToggleExpanded(int n) {
    LayerRecord* record = Record(n);
    if (record == nullptr) {
        return;
    }
    record->expanded = !record->expanded;
    if (manager_ != nullptr) {
        manager_->ShowLegendRows(record->id, record->expanded);
    }
}

// Only records whose flag differs are toggled, so the manager gets one call per change.
void LayerRegistry::SetAllExpanded(bool on) {
    for (int n = 1; n <= Count(); ++n) {
        if (Record(n)->expanded != on) {
            ToggleExpanded(n);
        }
    }
}

// The manager is given the old id from the session before it is overwritten.
void LayerRegistry::SetActive(const QString& id) {
    if (manager_ != nullptr) {
        manager_->MarkActive(Session().ActiveLayer, id);
    }
    Session().ActiveLayer = id;
}

// A map position starting at 0, or -1 when no layer is active or the id is not in the map.
int LayerRegistry::ActivePosition() const {
    return Session().ActiveLayer.isEmpty() ? -1 : MapIndexOf(Session().ActiveLayer);
}

QString LayerRegistry::ActiveId() const {
    return Session().ActiveLayer;
}

int LayerRegistry::MapLayerCount() const {
    return map_ != nullptr ? static_cast<int>(map_->Layers().Count()) : 0;
}

// When no layer is active, the first map layer becomes active, and the manager is then refilled.
void LayerRegistry::Rebuild() {
    if (MapLayerCount() > 0 && Session().ActiveLayer.isEmpty()) {
        Session().ActiveLayer = QString::fromStdString(map_->Layers().Item(0)->Name);
    }
    if (manager_ != nullptr) {
        manager_->Refill();
    }
}

// A bound of -1 means no limit, and both bounds are inclusive. With minScale 1000 and maxScale
// 50000, scale 500 is hidden while 1000 and 50000 are shown.
bool LayerRegistry::VisibleAtScale(const LayerRecord& record, double scale) {
    return record.visible && (record.minScale == -1 || scale >= record.minScale) &&
           (record.maxScale == -1 || scale <= record.maxScale);
}

}  // namespace korvalen
