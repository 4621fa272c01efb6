#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>
#include <vector>

#include "project/ImageList.h"
#include "project/LayerRecord.h"

namespace engine {
class Map;
class Layer;
}  // namespace engine

namespace korvalen {

// One ECW entry of the project header ("ECWFile" + n): the image's full path
// and the three other items as stored (progressive flag, visibility, number
// of the layer it is drawn under). Kept and written back by the project code
// until the ECW layers themselves are opened.
struct EcwEntry {
    QString path;
    QString progressive;
    QString visible;
    QString underLayer;
};

// The panels a project file stores: whether the layer manager is shown
// ("TOC") and the layer of the overview map ("QView", "" for none).
struct ProjectPanels {
    bool layerManager = true;
    QString overviewLayer;
};

// What a project is: the ordered list of its layers (position 0 is the top
// layer, drawn last), its identity (path, name, tag), the modified mark, the
// ECW entries and the folders compressed projects were unpacked into.
//
// Each layer is one LayerRecord holding its engine layer. The document is the
// only code that adds, removes or reorders layers of its map, so the map's
// drawing order is always the document's order. The engine layers themselves
// belong to the map; a record's `layer` stays valid while the record is in
// the document. A document may have no map (tests of the records alone); its
// layers then have no engine layer.
//
// Records are found by their layer's identifier only where a name comes from
// a file or the user (FindLayer); code passes LayerRecord references.
//
// Upward news is told by signals; the document never calls the window.
class ProjectDocument : public QObject {
    Q_OBJECT

public:
    explicit ProjectDocument(engine::Map* map = nullptr, QObject* parent = nullptr);
    ~ProjectDocument() override;
    ProjectDocument(const ProjectDocument&) = delete;
    ProjectDocument& operator=(const ProjectDocument&) = delete;

    engine::Map* Map() const { return map_; }

    // Layers in drawing order.
    int Count() const { return static_cast<int>(layers_.size()); }
    LayerRecord* At(int position) const;
    // Position of a record (0 = top), or -1 when it is not in the document.
    int PositionOf(const LayerRecord* record) const;
    // The record of a layer identifier or display name (without regard to
    // case), or nullptr: for names read from files or typed by the user.
    LayerRecord* FindLayer(const QString& id) const;
    LayerRecord* FindByDisplayName(const QString& displayName) const;
    // The record holding an engine layer, or nullptr.
    LayerRecord* RecordOf(const engine::Layer* layer) const;

    // Puts an engine layer on top of the map and answers its record, whose
    // `id` is the layer's name; nullptr when the map refuses it. Without a map
    // the record has no engine layer (and `layer` is dropped).
    LayerRecord* AddLayer(std::unique_ptr<engine::Layer> layer);
    // A record without engine layer on top (the document has no map).
    LayerRecord* AddRecord(const QString& id);
    // Removes a layer and its record: false when it is locked and `force` is
    // false. `layerRemoving` is emitted first, while the record is whole.
    bool RemoveLayer(LayerRecord& record, bool force);
    // Moves the layer at `from` to position `to`; false when nothing moved.
    bool MoveLayer(int from, int to);
    // Removes every layer and forgets the active layer and queryable raster.
    void ClearLayers();

    // The one image layer whose value raster answers value queries, or nullptr.
    LayerRecord* QueryableRaster() const { return queryableRaster_; }
    // Makes a record that raster (on: the previous one stops being queryable)
    // or not queryable (off).
    void SetQueryableRaster(LayerRecord& record, bool on);

    // The layer that commands acting on "the layer" act on, or nullptr.
    LayerRecord* ActiveLayer() const { return active_; }
    // Its identifier, or "".
    QString ActiveId() const;
    void SetActiveLayer(LayerRecord* record);
    // Makes the top layer active when none is.
    void EnsureActiveLayer();

    void ToggleExpanded(LayerRecord& record);
    // Toggles every layer whose `expanded` differs from `on`.
    void SetAllExpanded(bool on);
    // Tells the views that a layer's settings changed (name, legend, switch).
    void NotifyLayerChanged(LayerRecord& record);

    // The visibility rule applied to every layer at `scale` (0: not known,
    // every layer by its switch alone). The scale is kept, so that layers
    // added or switched later follow it. Redraws the map when a layer's
    // drawing changed.
    void ApplyScale(double scale);
    double Scale() const { return scale_; }
    // Sets one layer's engine visibility from the rule at the kept scale;
    // true when it changed.
    bool ApplyVisibility(LayerRecord& record);
    // The user's switch of a layer: flips `visible`, applies the rule, marks
    // the project modified, redraws, and emits `visibilitySwitched`.
    void SwitchVisibility(LayerRecord& record);

    // Identity.
    const QString& Path() const { return path_; }
    const QString& Name() const { return name_; }
    const QString& Tag() const { return tag_; }
    // A project was opened, saved or closed: sets the three and emits
    // `identityChanged` even when they stay the same.
    void SetIdentity(const QString& path, const QString& name, const QString& tag);
    // The name the user gave the project.
    void SetName(const QString& name);

    bool Modified() const { return modified_; }
    void SetModified(bool modified);

    // The panels as loaded, and as the window keeps them for saving.
    ProjectPanels& Panels() { return panels_; }
    const ProjectPanels& Panels() const { return panels_; }

    QVector<EcwEntry>& EcwEntries() { return ecwEntries_; }
    const QVector<EcwEntry>& EcwEntries() const { return ecwEntries_; }
    // The folders into which compressed projects were unpacked; closing the
    // project deletes them with their contents.
    QStringList& UnpackedFolders() { return unpackedFolders_; }

    // Pictures of the layer manager: the layer kinds at the fixed positions
    // of LayerIcon, and the legend pictures of the layers.
    ImageList& Images() { return images_; }
    const ImageList& Images() const { return images_; }

signals:
    // The list of layers changed: added, removed, moved or cleared.
    void layersChanged();
    void layerAdded(LayerRecord* record);
    // A layer is about to go: windows showing it close, a selection on it ends.
    void layerRemoving(LayerRecord* record);
    void layerRemoved(const QString& id);
    // A layer's settings shown in the views changed.
    void layerChanged(LayerRecord* record);
    // The user switched a layer on or off.
    void visibilitySwitched(LayerRecord* record);
    void activeLayerChanged(LayerRecord* record);
    void identityChanged();
    void modifiedChanged(bool modified);
    // A project file was loaded (merged or not) or the project was closed.
    void projectLoaded(const QString& path, bool merged);
    void projectClosed();
    // The view received its first layer (added to an empty view): the window
    // enables the layer commands and makes the pointer tool current.
    void firstLayerAdded();
    // A message for the status bar, with its picture key ("info", "alert").
    void statusMessage(const QString& text, const QString& imageKey);

private:
    std::vector<std::unique_ptr<LayerRecord>>::iterator Slot(const LayerRecord* record);
    void AddKindPictures();
    LayerRecord* RecordAtMapPosition(int index) const;

    engine::Map* map_ = nullptr;
    std::vector<std::unique_ptr<LayerRecord>> layers_;
    LayerRecord* queryableRaster_ = nullptr;
    // The layer being drawn whose labels were rescaled for the drawing, and
    // the height they go back to after it.
    LayerRecord* rescaled_ = nullptr;
    double rescaledFrom_ = 0.0;
    LayerRecord* active_ = nullptr;
    double scale_ = 0.0;
    QString path_;
    QString name_;
    QString tag_;
    bool modified_ = false;
    ProjectPanels panels_;
    QVector<EcwEntry> ecwEntries_;
    QStringList unpackedFolders_;
    ImageList images_;
};

}  // namespace korvalen
