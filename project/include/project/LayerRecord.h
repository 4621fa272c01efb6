#pragma once

#include <QString>

#include <memory>

#include "foundation/KeyedCollection.h"
#include "project/clsField.h"

namespace engine {
class Layer;
}

namespace tervex {
class clsDatFile;
class clsBitmap;
}  // namespace tervex

namespace korvalen {

// Kinds of value raster attached to an image layer (`LayerRecord::rasterKind`).
enum RasterKind : int { RasterNone = 0, RasterGrid = 1, RasterBitmap256 = 2 };

// Renderer kinds stored for a layer (`LayerRecord::rendererKind`, key "Render").
enum RendererKindCode : int {
    RenderSingleSymbol = 0,
    RenderUniqueValues = 1,
    RenderClassBreaks = 2,
    RenderDotDensity = 3,
    RenderImage = 4
};

// One layer of a project: its engine layer and the viewer's settings of it,
// everything the map engine does not know. `id` is the engine layer's Name,
// the identifier project files and the user see. A copy carries every setting
// and the same engine layer but no open value raster (the copy's valueGrid
// and valueBitmap are empty); the original keeps its open files.
struct LayerRecord {
    LayerRecord();
    ~LayerRecord();
    LayerRecord(const LayerRecord& other);
    LayerRecord& operator=(const LayerRecord& other);
    LayerRecord(LayerRecord&&) noexcept;
    LayerRecord& operator=(LayerRecord&&) noexcept;

    // The engine layer, owned by the document's map; nullptr for a record of
    // a document without map.
    engine::Layer* layer = nullptr;
    QString id;
    QString displayName;
    QString file;
    int cadType = 0;
    QString group;
    bool visible = false;
    int minScale = 0;
    int maxScale = 0;
    bool locked = false;
    bool queryable = false;
    int fieldCount = 0;
    bool expanded = false;
    int rendererKind = 0;
    bool labeled = false;
    bool labelAutoScale = false;
    bool labelDynamic = false;
    QString streetField;
    QString numberField;
    bool linked = false;
    QString linkField;
    QString linkBase;
    QString linkTable;
    QString linkTableField;
    clsFields fields;
    engine::KeyedCollection<QString> legend;
    QString hotField;
    int rasterKind = RasterNone;
    QString valueFile;
    std::unique_ptr<tervex::clsDatFile> valueGrid;
    std::unique_ptr<tervex::clsBitmap> valueBitmap;
    bool dbOpened = false;
    // Full path of the dBase file attached to an image layer's values; the
    // reader itself belongs to the table code that opens it.
    QString dbFile;

    // Closes and releases the open value grid or bitmap.
    void ReleaseValueRaster();
};

}  // namespace korvalen
