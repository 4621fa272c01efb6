/*
 * Defines LayerRecord's special members. Moves are defaulted, so a move carries every member,
 * including the loaded value raster. Copies go through a hand-written assignment that copies every
 * setting and the engine layer pointer, so both records refer to the same layer, but it leaves the
 * copy without a value grid or bitmap.
 */
#include "project/LayerRecord.h"

#include "tervex/clsBitmap.h"
#include "tervex/clsDatFile.h"

namespace korvalen {

LayerRecord::LayerRecord() = default;
LayerRecord::~LayerRecord() = default;
LayerRecord::LayerRecord(LayerRecord&&) noexcept = default;
LayerRecord& LayerRecord::operator=(LayerRecord&&) noexcept = default;

// The members are default-initialised first and then overwritten by the copy assignment.
LayerRecord::LayerRecord(const LayerRecord& other) {
    *this = other;
}

LayerRecord& LayerRecord::operator=(const LayerRecord& other) {
    if (this == &other) {
        return *this;
    }
    layer = other.layer;
    id = other.id;
    displayName = other.displayName;
    file = other.file;
    cadType = other.cadType;
    group = other.group;
    visible = other.visible;
    minScale = other.minScale;
    maxScale = other.maxScale;
    locked = other.locked;
    queryable = other.queryable;
    fieldCount = other.fieldCount;
    expanded = other.expanded;
    rendererKind = other.rendererKind;
    labeled = other.labeled;
    labelAutoScale = other.labelAutoScale;
    labelDynamic = other.labelDynamic;
    streetField = other.streetField;
    numberField = other.numberField;
    linked = other.linked;
    linkField = other.linkField;
    linkBase = other.linkBase;
    linkTable = other.linkTable;
    linkTableField = other.linkTableField;
    fields = other.fields;
    legend = other.legend;
    hotField = other.hotField;
    rasterKind = other.rasterKind;
    valueFile = other.valueFile;
    // The copy does not take over the loaded value grid and bitmap; they are reset, while
    // valueFile is still copied.
    valueGrid.reset();
    valueBitmap.reset();
    dbOpened = other.dbOpened;
    dbFile = other.dbFile;
    return *this;
}

// Drops the loaded value grid and bitmap; the settings that name the file are kept.
void LayerRecord::ReleaseValueRaster() {
    valueGrid.reset();
    valueBitmap.reset();
}

}  // namespace korvalen
