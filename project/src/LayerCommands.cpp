#include "project/LayerCommands.h"

#include "engine/Map.h"
#include "foundation/SessionState.h"
#include "foundation/Texts.h"
#include "project/LayerRegistry.h"
#include "project/Project.h"
#include "project/ProjectHooks.h"
#include "project/grdGestor.h"

namespace korvalen {

void MarkModified() {
    Session().Modified = true;
}

bool ToggleLayerVisibility(const QString& layerId) {
    LayerRegistry& registry = Registry();
    LayerRecord* record = registry.Find(layerId);
    engine::Layer* layer = registry.MapLayerOf(layerId);
    if (record == nullptr || layer == nullptr) {
        return false;
    }
    record->visible = !record->visible;
    layer->Visible = LayerRegistry::VisibleAtScale(*record, Session().CurrentScale);
    if (registry.Manager() != nullptr) {
        registry.Manager()->FlipIcon(record->id);
    }
    if (!Session().SelectionLayer.isEmpty() &&
        Session().SelectionLayer.compare(record->id, Qt::CaseInsensitive) == 0 &&
        Hooks().ClearSelection) {
        Hooks().ClearSelection();
    }
    MarkModified();
    if (registry.Map() != nullptr) {
        registry.Map()->Refresh();
    }
    if (Hooks().LayerVisibilityChanged) {
        Hooks().LayerVisibilityChanged(record->id);
    }
    return true;
}

void ApplyScaleVisibility() {
    LayerRegistry& registry = Registry();
    if (registry.Map() == nullptr) {
        return;
    }
    engine::Layers& layers = registry.Map()->Layers();
    for (std::size_t i = 0; i < layers.Count(); ++i) {
        engine::Layer* layer = layers.Item(i);
        if (const LayerRecord* record = registry.Find(QString::fromStdString(layer->Name))) {
            layer->Visible = LayerRegistry::VisibleAtScale(*record, Session().CurrentScale);
        }
    }
}

bool RemoveLayer(const QString& layerId, bool force) {
    LayerRegistry& registry = Registry();
    const LayerRecord* record = registry.Find(layerId);
    if (record == nullptr || (record->locked && !force)) {
        return false;
    }
    const QString id = record->id;
    if (!Session().SelectionLayer.isEmpty() &&
        Session().SelectionLayer.compare(id, Qt::CaseInsensitive) == 0) {
        if (Hooks().ClearSelection) {
            Hooks().ClearSelection();
        }
        Session().SelectionLayer.clear();
    }
    if (Session().ActiveLayer.compare(id, Qt::CaseInsensitive) == 0) {
        Session().ActiveLayer.clear();
    }
    const int position = registry.MapIndexOf(id);
    if (position >= 0 && registry.Map() != nullptr) {
        registry.Map()->Layers().Remove(static_cast<std::size_t>(position));
    }
    registry.Remove(id, true);
    registry.Rebuild();
    MarkModified();
    if (registry.Map() != nullptr) {
        registry.Map()->Refresh();
    }
    return true;
}

bool RemoveActiveLayer() {
    LayerRegistry& registry = Registry();
    const QString id = Session().ActiveLayer;
    const LayerRecord* record = registry.Find(id);
    if (id.isEmpty() || record == nullptr) {
        Notify(GetText(1660));
        return false;
    }
    if (Ask(GetText(1720, record->displayName), QString(), QMessageBox::Yes | QMessageBox::No,
            QMessageBox::Question) != QMessageBox::Yes) {
        return false;
    }
    if (record->locked) {
        Notify(GetText(1661));
        return false;
    }
    RemoveLayer(id, true);
    if (registry.MapLayerCount() == 0) {
        Session().Modified = false;
        CloseProject();
    }
    return true;
}

}  // namespace korvalen
