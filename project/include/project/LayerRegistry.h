#pragma once

#include <QString>

#include <memory>
#include <vector>

#include "project/LayerRecord.h"

namespace engine {
class Map;
class Layer;
}  // namespace engine

namespace korvalen {

class grdGestor;

// The layer registry: one LayerRecord per layer of the main map, found by the
// layer's identifier without regard to case. Records are numbered from 1 in
// the order they were made; the drawing order is the map's (position 0 on
// top). The active layer is `Session().ActiveLayer`; at most one record is the
// queryable value raster. The registry works on the map given with SetMap and
// refills the layer manager given with SetManager (either may be absent).
class LayerRegistry {
public:
    LayerRegistry();
    ~LayerRegistry();
    LayerRegistry(const LayerRegistry&) = delete;
    LayerRegistry& operator=(const LayerRegistry&) = delete;

    void SetMap(engine::Map* map) { map_ = map; }
    engine::Map* Map() const { return map_; }
    void SetManager(grdGestor* manager) { manager_ = manager; }
    grdGestor* Manager() const { return manager_; }

    int Count() const { return static_cast<int>(records_.size()); }
    // Record n (1 … Count), or nullptr.
    LayerRecord* Record(int n);
    const LayerRecord* Record(int n) const;
    // The record of a layer id (without regard to case), or nullptr.
    LayerRecord* Find(const QString& id);

    // Appends an empty record and answers its number.
    int Append();
    // Number of the first record whose id matches without regard to case, or -1.
    int IndexOf(const QString& id) const;
    // Position of the map layer of that name (0 = top), or -1.
    int MapIndexOf(const QString& id) const;
    // The engine layer of that name, or nullptr.
    engine::Layer* MapLayerOf(const QString& id) const;
    QString DisplayNameOf(const QString& id) const;
    // Id of the first record whose display name matches without regard to case, or "".
    QString IdOfDisplayName(const QString& displayName) const;
    // A copy of a record (without its open value raster); an empty record for
    // an unknown id or number 0.
    LayerRecord RecordCopy(const QString& id) const;
    LayerRecord RecordCopy(int n) const;

    // Removes a record (not the map layer): false when it is not found, or
    // when it is locked and force is false. Releases its value raster and
    // closes the layer's windows through the hooks.
    bool Remove(const QString& id, bool force);
    // Releases every record and rebuilds the layer manager.
    void Clear();

    int QueryableRaster() const { return queryableRaster_; }
    // Makes record n the one queryable value raster (on) or not queryable (off).
    void SetQueryableRaster(int n, bool on);

    void ToggleExpanded(const QString& id);
    void ToggleExpanded(int n);
    // Toggles every record whose `expanded` differs from `on`.
    void SetAllExpanded(bool on);
    void SetActive(const QString& id);
    // The active layer's map position, or -1.
    int ActivePosition() const;
    // The active layer's id, or "".
    QString ActiveId() const;
    int MapLayerCount() const;
    // Refills the layer manager from the map and the records.
    void Rebuild();

    // Effective visibility of a record's layer at scale denominator `scale`:
    // its switch is on and the scale lies in its range (-1 = no limit).
    static bool VisibleAtScale(const LayerRecord& record, double scale);

private:
    engine::Map* map_ = nullptr;
    grdGestor* manager_ = nullptr;
    std::vector<std::unique_ptr<LayerRecord>> records_;
    int queryableRaster_ = 0;
};

// The registry of the process.
LayerRegistry& Registry();

}  // namespace korvalen
