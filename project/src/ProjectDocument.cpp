/*
 * Keeps the project's ordered layer records, each optionally tied to an engine layer in the map,
 * and mirrors adds, removals and moves into the map's layer list. The active record and the
 * queryable raster are held by pointer and cleared when their record goes, and changes are
 * reported through Qt signals. Drawn visibility is worked out again from each record at the
 * current scale.
 */
#include "project/ProjectDocument.h"

#include <algorithm>

#include "engine/Layer.h"
#include "engine/Map.h"
#include "project/LabelScaling.h"
#include "project/LayerVisibility.h"

namespace korvalen {

ProjectDocument::ProjectDocument(engine::Map* map, QObject* parent) : QObject(parent), map_(map) {
    AddKindPictures();
    if (map_ != nullptr) {
        // Labels are placed between these two signals: heights set for one drawing hold for the
        // picture being made (on the screen, in exports and in batch renders alike) and go back
        // afterwards, so the layer's settings keep the height the labels were applied with.
        connect(map_, &engine::Map::BeforeLayerDraw, this, [this](int index) {
            // Cleared first so a record rescaled for an earlier layer is never restored after this
            // one is drawn.
            rescaled_ = nullptr;
            if (LayerRecord* record = RecordAtMapPosition(index)) {
                // RescaleLabels gives the previous height only when it changed something; then the
                // record and that height are kept for AfterLayerDraw.
                if (const auto previous = RescaleLabels(*record, *map_)) {
                    rescaled_ = record;
                    rescaledFrom_ = *previous;
                }
            }
        });
        connect(map_, &engine::Map::AfterLayerDraw, this, [this](int index) {
            LayerRecord* record = RecordAtMapPosition(index);
            // Restored only when the layer that ends drawing is the one rescaled in
            // BeforeLayerDraw.
            if (record != nullptr && record == rescaled_) {
                RestoreLabelHeight(*record, rescaledFrom_);
            }
            rescaled_ = nullptr;
        });
    }
}

LayerRecord* ProjectDocument::RecordAtMapPosition(int index) const {
    // map_ is used without a null test; the only callers are the handlers connected when map_ is
    // not null. Negative indexes give nullptr.
    const engine::Layer* layer =
        index >= 0 ? map_->Layers().Item(static_cast<std::size_t>(index)) : nullptr;
    return layer != nullptr ? RecordOf(layer) : nullptr;
}

ProjectDocument::~ProjectDocument() = default;

void ProjectDocument::AddKindPictures() {
    images_.Clear();
    AddLayerKindPictures(images_);
}

LayerRecord* ProjectDocument::At(int position) const {
    return position >= 0 && position < Count() ? layers_[static_cast<std::size_t>(position)].get()
                                               : nullptr;
}

int ProjectDocument::PositionOf(const LayerRecord* record) const {
    for (int i = 0; i < Count(); ++i) {
        if (layers_[static_cast<std::size_t>(i)].get() == record) {
            return i;
        }
    }
    return -1;
}

std::vector<std::unique_ptr<LayerRecord>>::iterator ProjectDocument::Slot(
    const LayerRecord* record) {
    return std::find_if(layers_.begin(), layers_.end(),
                        [record](const auto& entry) { return entry.get() == record; });
}

LayerRecord* ProjectDocument::FindLayer(const QString& id) const {
    // Compared as Unicode text rather than through the engine, whose names
    // match without regard to case in ASCII letters only: "Àrea (1)" and
    // "àrea (1)" are the same layer.
    for (const auto& record : layers_) {
        // An empty id matches nothing, even a record whose id is empty.
        if (!id.isEmpty() && record->id.compare(id, Qt::CaseInsensitive) == 0) {
            return record.get();
        }
    }
    return nullptr;
}

LayerRecord* ProjectDocument::FindByDisplayName(const QString& displayName) const {
    // Unlike FindLayer, an empty name matches a record whose display name is empty; the first
    // match in list order wins.
    for (const auto& record : layers_) {
        if (record->displayName.compare(displayName, Qt::CaseInsensitive) == 0) {
            return record.get();
        }
    }
    return nullptr;
}

LayerRecord* ProjectDocument::RecordOf(const engine::Layer* layer) const {
    for (const auto& record : layers_) {
        if (layer != nullptr && record->layer == layer) {
            return record.get();
        }
    }
    return nullptr;
}

LayerRecord* ProjectDocument::AddLayer(std::unique_ptr<engine::Layer> layer) {
    if (layer == nullptr) {
        return nullptr;
    }
    auto record = std::make_unique<LayerRecord>();
    record->id = QString::fromStdString(layer->Name);
    if (map_ != nullptr) {
        engine::Layer* added = layer.get();
        // If the map refuses the layer, no record is made and nullptr is returned; without a map
        // the record has no engine layer.
        if (!map_->Layers().Add(std::move(layer))) {
            return nullptr;
        }
        record->layer = added;
    }
    // New records take position 0, pushing every other record down by one.
    layers_.insert(layers_.begin(), std::move(record));
    LayerRecord* added = layers_.front().get();
    emit layerAdded(added);
    emit layersChanged();
    return added;
}

LayerRecord* ProjectDocument::AddRecord(const QString& id) {
    auto record = std::make_unique<LayerRecord>();
    record->id = id;
    layers_.insert(layers_.begin(), std::move(record));
    LayerRecord* added = layers_.front().get();
    emit layerAdded(added);
    emit layersChanged();
    return added;
}

bool ProjectDocument::RemoveLayer(LayerRecord& record, bool force) {
    const auto slot = Slot(&record);
    if (slot == layers_.end() || (record.locked && !force)) {
        return false;
    }
    // Sent before any state changes, so listeners still see the record in the list and as active.
    emit layerRemoving(&record);
    // Copied because the erase below destroys the record, yet the id is still needed for the
    // legend and layerRemoved.
    const QString id = record.id;
    record.ReleaseValueRaster();
    if (queryableRaster_ == &record) {
        queryableRaster_ = nullptr;
    }
    const bool wasActive = active_ == &record;
    if (wasActive) {
        active_ = nullptr;
    }
    images_.RemoveLegend(id);
    if (map_ != nullptr && record.layer != nullptr) {
        // The record's place in layers_ is used as its place in the map's list, which holds only
        // while both lists keep the same order.
        const int position = static_cast<int>(slot - layers_.begin());
        map_->Layers().Remove(static_cast<std::size_t>(position));
    }
    layers_.erase(Slot(&record));
    if (wasActive) {
        emit activeLayerChanged(nullptr);
    }
    emit layerRemoved(id);
    emit layersChanged();
    return true;
}

bool ProjectDocument::MoveLayer(int from, int to) {
    if (from == to || At(from) == nullptr || At(to) == nullptr) {
        return false;
    }
    // The map is moved first: if it refuses, layers_ stays as it was and both orders still match.
    if (map_ != nullptr &&
        !map_->Layers().MoveTo(static_cast<std::size_t>(from), static_cast<std::size_t>(to))) {
        return false;
    }
    // to is the final position: with A, B, C and from 0, to 2, erasing A gives B, C and inserting
    // at 2 gives B, C, A.
    auto moved = std::move(layers_[static_cast<std::size_t>(from)]);
    layers_.erase(layers_.begin() + from);
    layers_.insert(layers_.begin() + to, std::move(moved));
    emit layersChanged();
    return true;
}

void ProjectDocument::ClearLayers() {
    for (const auto& record : layers_) {
        // Each record gets layerRemoving, but no layerRemoved is sent; listeners learn of the end
        // through layersChanged.
        emit layerRemoving(record.get());
        record->ReleaseValueRaster();
    }
    layers_.clear();
    queryableRaster_ = nullptr;
    if (map_ != nullptr) {
        map_->Layers().Clear();
    }
    AddKindPictures();
    if (active_ != nullptr) {
        active_ = nullptr;
        emit activeLayerChanged(nullptr);
    }
    emit layersChanged();
}

void ProjectDocument::SetQueryableRaster(LayerRecord& record, bool on) {
    if (on) {
        // Only one record stays queryable through this method: switching one on switches off the
        // previous one.
        if (queryableRaster_ != nullptr && queryableRaster_ != &record) {
            queryableRaster_->queryable = false;
        }
        queryableRaster_ = &record;
        record.queryable = true;
    } else {
        record.queryable = false;
        if (queryableRaster_ == &record) {
            queryableRaster_ = nullptr;
        }
    }
}

QString ProjectDocument::ActiveId() const {
    return active_ != nullptr ? active_->id : QString();
}

void ProjectDocument::SetActiveLayer(LayerRecord* record) {
    // Records not in this document are ignored; nullptr is allowed and clears the active layer.
    if (record != nullptr && PositionOf(record) < 0) {
        return;
    }
    if (active_ != record) {
        active_ = record;
        emit activeLayerChanged(record);
    }
}

void ProjectDocument::EnsureActiveLayer() {
    if (active_ == nullptr && Count() > 0) {
        SetActiveLayer(At(0));
    }
}

void ProjectDocument::ToggleExpanded(LayerRecord& record) {
    record.expanded = !record.expanded;
    emit layerChanged(&record);
}

void ProjectDocument::SetAllExpanded(bool on) {
    for (const auto& record : layers_) {
        if (record->expanded != on) {
            // Goes through ToggleExpanded so each record that changes sends layerChanged, and
            // those already in the wanted state send nothing.
            ToggleExpanded(*record);
        }
    }
}

void ProjectDocument::NotifyLayerChanged(LayerRecord& record) {
    emit layerChanged(&record);
}

bool ProjectDocument::ApplyVisibility(LayerRecord& record) {
    if (record.layer == nullptr) {
        return false;
    }
    // The engine flag follows DrawnAtScale for this record at scale_, whatever it was before.
    const bool drawn = DrawnAtScale(record, scale_);
    const bool changed = record.layer->Visible != drawn;
    record.layer->Visible = drawn;
    return changed;
}

void ProjectDocument::ApplyScale(double scale) {
    scale_ = scale;
    bool changed = false;
    for (const auto& record : layers_) {
        // ApplyVisibility is called before the ||, so every record is updated; written the other
        // way round, the first change would skip the rest.
        changed = ApplyVisibility(*record) || changed;
    }
    if (changed && map_ != nullptr) {
        map_->Refresh();
    }
}

void ProjectDocument::SwitchVisibility(LayerRecord& record) {
    record.visible = !record.visible;
    ApplyVisibility(record);
    emit layerChanged(&record);
    emit visibilitySwitched(&record);
    SetModified(true);
    if (map_ != nullptr) {
        map_->Refresh();
    }
}

void ProjectDocument::SetIdentity(const QString& path, const QString& name, const QString& tag) {
    path_ = path;
    name_ = name;
    tag_ = tag;
    // Sent even when nothing differs, unlike SetName and SetModified, which send only on a change.
    emit identityChanged();
}

void ProjectDocument::SetName(const QString& name) {
    if (name_ != name) {
        name_ = name;
        emit identityChanged();
    }
}

void ProjectDocument::SetModified(bool modified) {
    if (modified_ != modified) {
        modified_ = modified;
        emit modifiedChanged(modified);
    }
}

}  // namespace korvalen
