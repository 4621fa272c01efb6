/*
 * Presents the document's layers as a flat two-column Qt table for a layer manager view. Each
 * record gives one layer row followed by one row per legend entry. legendCounts_ and expanded_
 * keep, per document position, the legend size and folding state seen at the last rebuild, so a
 * change to one record can be told apart from a change in row layout. Document signals drive the
 * updates: a list change resets the whole model, a single-layer change repaints that layer's rows
 * or rebuilds, and an active-layer change repaints only the name fonts.
 */
#include "project/LayerManagerModel.h"

#include <QFont>

#include "engine/Layer.h"
#include "engine/MapLayer.h"
#include "foundation/Texts.h"
#include "project/ImageList.h"
#include "project/ProjectDocument.h"

namespace korvalen {

LayerManagerModel::LayerManagerModel(ProjectDocument& document, QObject* parent)
    : QAbstractTableModel(parent), document_(document) {
    connect(&document, &ProjectDocument::layersChanged, this, &LayerManagerModel::Rebuild);
    connect(&document, &ProjectDocument::layerChanged, this, &LayerManagerModel::LayerChanged);
    connect(&document, &ProjectDocument::activeLayerChanged, this,
            &LayerManagerModel::RepaintNames);
    // Fills the rows at once, so the view has data before any document signal arrives.
    Rebuild();
}

// Rebuilds every row inside a model reset. The rows for a record are the layer row, marked by
// legend -1, then legend rows 0..Count-1; these rows exist whether or not the layer is expanded.
void LayerManagerModel::Rebuild() {
    beginResetModel();
    rows_.clear();
    legendCounts_.clear();
    expanded_.clear();
    for (int i = 0; i < document_.Count(); ++i) {
        LayerRecord* record = document_.At(i);
        rows_.push_back({record, -1});
        for (int j = 0; j < record->legend.Count(); ++j) {
            rows_.push_back({record, j});
        }
        legendCounts_.push_back(record->legend.Count());
        expanded_.push_back(record->expanded);
    }
    endResetModel();
}

// A record that is not found, or whose legend size differs from the cached one, would shift the
// rows, so it leads to a full rebuild. Otherwise only the record's own rows are repainted: with
// its layer row at 4 and 3 legend entries, rows 4 to 7 in both columns.
void LayerManagerModel::LayerChanged(LayerRecord* record) {
    const int position = document_.PositionOf(record);
    if (position < 0 || position >= legendCounts_.size() ||
        legendCounts_[position] != record->legend.Count()) {
        Rebuild();
        return;
    }
    const int row = RowOf(record);
    emit dataChanged(index(row, RenderColumn), index(row + legendCounts_[position], NameColumn));
    // foldingChanged is sent only when the expanded flag differs from the cached value, and the
    // cache is updated first.
    if (expanded_[position] != record->expanded) {
        expanded_[position] = record->expanded;
        emit foldingChanged(record);
    }
}

// Only the font role changes, because bold marks the active layer. The empty check keeps index(-1,
// ...) from being used.
void LayerManagerModel::RepaintNames() {
    if (!rows_.isEmpty()) {
        emit dataChanged(index(0, NameColumn), index(rowCount() - 1, NameColumn), {Qt::FontRole});
    }
}

// The model is flat: any valid parent has no children.
int LayerManagerModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int LayerManagerModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

// Raster layers get the raster icon, and vector layers get an icon chosen by symbol kind, with
// every kind other than marker or line shown as a polygon. For a hidden layer the icon one index
// past the chosen one is returned.
int LayerManagerModel::KindIcon(const LayerRecord& record) {
    int icon = IconRasterOn;
    if (const auto* vector = dynamic_cast<const engine::MapLayer*>(record.layer)) {
        switch (static_cast<engine::SymbolKind>(vector->Symbol.SymbolType)) {
            case engine::SymbolKind::Marker:
                icon = IconPointOn;
                break;
            case engine::SymbolKind::Line:
                icon = IconLineOn;
                break;
            default:
                icon = IconPolyOn;
                break;
        }
    }
    return record.visible ? icon : icon + 1;
}

// LegendIndexRole is answered for any column and gives -1 on layer rows. The render column has
// content only on layer rows.
QVariant LayerManagerModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size()) {
        return {};
    }
    const Row& row = rows_[index.row()];
    const LayerRecord& record = *row.record;
    const bool layerRow = row.legend < 0;
    if (role == LegendIndexRole) {
        return row.legend;
    }
    if (index.column() == RenderColumn) {
        if (!layerRow) {
            return {};
        }
        if (role == IconIndexRole) {
            return KindIcon(record);
        }
        if (role == Qt::DecorationRole) {
            return document_.Images().Icon(KindIcon(record));
        }
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
            // The legend collection is read with legend + 1, so legend row 0 shows entry 1, and a
            // space is appended to the label.
            return layerRow ? record.displayName
                            : record.legend.Value(row.legend + 1) + QLatin1Char(' ');
        case Qt::DecorationRole: {
            if (layerRow) {
                return {};
            }
            // A legend row shows a picture only when the image list holds one under the key built
            // from the record id and legend index.
            const int picture = document_.Images().IndexOf(LegendImageKey(record.id, row.legend));
            return picture >= 0 ? QVariant(document_.Images().Icon(picture)) : QVariant();
        }
        case Qt::FontRole: {
            QFont font;
            // Only the layer row of the active layer is bold; its legend rows are not.
            font.setBold(layerRow && document_.ActiveLayer() == &record);
            return font;
        }
        case IconIndexRole:
            return -1;
        default:
            return {};
    }
}

// Only the name column has a horizontal title.
QVariant LayerManagerModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section == NameColumn) {
        return GetText(351);
    }
    return {};
}

// Items are enabled but neither selectable nor editable.
Qt::ItemFlags LayerManagerModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

// A legend row returns the record it belongs to, and an out-of-range row returns nullptr.
LayerRecord* LayerManagerModel::LayerAt(int row) const {
    return row >= 0 && row < rows_.size() ? rows_[row].record : nullptr;
}

bool LayerManagerModel::IsLayerRow(int row) const {
    return row >= 0 && row < rows_.size() && rows_[row].legend < 0;
}

// Linear search for the record's layer row, giving -1 when the record has no row.
int LayerManagerModel::RowOf(const LayerRecord* record) const {
    for (int r = 0; r < rows_.size(); ++r) {
        if (rows_[r].record == record && rows_[r].legend < 0) {
            return r;
        }
    }
    return -1;
}

}  // namespace korvalen
