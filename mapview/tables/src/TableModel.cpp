/*
 * Backs the attribute table with the layer itself. FetchRows grows the row count in batches, cells
 * are read from the layer on demand, and the selected colour comes from the selection model.
 * Restart rebuilds the columns and drops the rows, the order permutation and the sort keys in one
 * model reset. Detach clears the record first, so the same reset leaves an empty table.
 */
#include "mapview/tables/TableModel.h"

#include <QColor>

#include <algorithm>
#include <numeric>

#include "engine/MapColor.h"
#include "engine/MapLayer.h"
#include "foundation/Icons.h"
#include "foundation/Settings.h"
#include "mapview/selection/SelectionModel.h"
#include "mapview/tables/TableSort.h"
#include "project/LayerRecord.h"

namespace korvalen {

namespace {

// The most sort levels SortByClick keeps.
constexpr std::size_t kLevels = 3;

}  // namespace

TableModel::TableModel(LayerRecord& record, const SelectionModel& selection, QObject* parent)
    : QAbstractTableModel(parent), record_(&record), selection_(selection) {
    Restart();
}

const engine::MapLayer* TableModel::Layer() const {
    return SelectionModel::VectorOf(record_);
}

void TableModel::Restart() {
    beginResetModel();
    const engine::MapLayer* layer = Layer();
    total_ = layer != nullptr ? static_cast<std::uint32_t>(layer->FeatureCount()) : 0;
    loaded_ = 0;
    order_.clear();
    // shrink_to_fit gives back the permutation's memory, which MemoryBytes counts by capacity.
    order_.shrink_to_fit();
    keys_.clear();
    lastSorted_ = -1;
    BuildColumns();
    endResetModel();
    emit rowsKnown(loaded_, static_cast<int>(total_));
}

void TableModel::Detach() {
    record_ = nullptr;
    Restart();
}

void TableModel::BuildColumns() {
    columns_.clear();
    // The feature id column comes first even without a layer, and it sorts by selected state, not
    // by id.
    columns_.push_back(
        {QStringLiteral("#FeatureId"), QStringLiteral("FeatureId"), -1, SortKind::Selected});
    const engine::MapLayer* layer = Layer();
    if (layer == nullptr) {
        return;
    }
    const engine::TableDesc desc = layer->TableDesc();
    for (int i = 0; i < desc.FieldCount(); ++i) {
        const QString name = QString::fromStdString(desc.FieldName(i));
        // A field with no settings entry is shown under its own name. A hidden field gets no
        // column, so after it the column index and the field index differ.
        clsField* field = record_->fields.Item(name);
        if (field != nullptr && !field->Visible) {
            continue;
        }
        const QString header = field != nullptr ? field->Alias() : name;
        columns_.push_back(
            {name, header, i, SortKindOf(static_cast<engine::FieldType>(desc.FieldType(i)))});
    }
}

int TableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : loaded_;
}

int TableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

bool TableModel::RowSelected(int row) const {
    // The selection must belong to this layer; otherwise its row numbers would mark rows of a
    // different layer.
    return row >= 0 && row < loaded_ && record_ != nullptr && selection_.Layer() == record_ &&
           selection_.ContainsRow(LayerRow(row));
}

QString TableModel::Cell(std::uint32_t layerRow, const Column& column) const {
    const engine::MapLayer* layer = Layer();
    // Rows past the layer's present feature count give an empty cell instead of a read out of
    // range.
    if (layer == nullptr || layerRow >= layer->FeatureCount()) {
        return {};
    }
    if (column.field < 0) {
        return QString::number(layer->FeatureIdOf(layerRow));
    }
    return QString::fromStdString(
        engine::ValueText(layer->Attribute(layerRow, static_cast<std::size_t>(column.field))));
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= loaded_ ||
        index.column() >= static_cast<int>(columns_.size())) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
            return Cell(LayerRow(index.row()), columns_[static_cast<size_t>(index.column())]);
        case Qt::BackgroundRole:
            return RowSelected(index.row()) ? engine::ToQColor(AppSettings().ColorSeleccio)
                                            : QColor(Qt::white);
        case Qt::ForegroundRole:
            return QColor(Qt::black);
        default:
            return {};
    }
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 ||
        section >= static_cast<int>(columns_.size())) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (role == Qt::DisplayRole) {
        return columns_[static_cast<size_t>(section)].header;
    }
    if (role == Qt::DecorationRole && !keys_.empty() && keys_.front().column == section) {
        return KeyIcon(keys_.front().order == Qt::AscendingOrder ? QStringLiteral("orderasc")
                                                                 : QStringLiteral("orderdes"));
    }
    return {};
}

bool TableModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !FullyLoaded();
}

void TableModel::fetchMore(const QModelIndex& parent) {
    if (!parent.isValid()) {
        FetchRows(kBatch);
    }
}

int TableModel::FetchRows(int count) {
    // Example: total 600, loaded 512, count 256 give left 88, so rows 512 to 599 are inserted. A
    // negative count adds nothing, and fullyLoaded is emitted on every call once all rows are
    // known.
    const auto left = static_cast<std::int64_t>(total_) - loaded_;
    const int added = static_cast<int>(std::clamp<std::int64_t>(count, 0, left));
    if (added > 0) {
        beginInsertRows(QModelIndex(), loaded_, loaded_ + added - 1);
        loaded_ += added;
        endInsertRows();
        emit rowsKnown(loaded_, static_cast<int>(total_));
    }
    if (FullyLoaded()) {
        emit fullyLoaded();
    }
    return added;
}

void TableModel::SortByClick(int column) {
    if (column < 0 || column >= static_cast<int>(columns_.size())) {
        return;
    }
    Qt::SortOrder order = Qt::DescendingOrder;
    // Only a repeated click on the same column other than 0 flips the order. Column 0 always sorts
    // descending, so selected rows (key 1) come first.
    if (column == lastSorted_ && column != 0 && !keys_.empty()) {
        order =
            keys_.front().order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    }
    // Example: keys A desc, B desc and a click on C give C, A, B; a click on B instead gives B, A.
    if (column != lastSorted_ || keys_.empty()) {
        // The earlier keys move down a level; a column appears at one level only.
        std::vector<SortKey> levels;
        levels.reserve(kLevels);
        levels.push_back(SortKey{column, order});
        for (const SortKey& key : keys_) {
            if (key.column != column && levels.size() < kLevels) {
                levels.push_back(key);
            }
        }
        keys_ = std::move(levels);
    } else {
        keys_.front().order = order;
    }
    lastSorted_ = column;
    // Only the clicked column is sorted. Because the sort is stable, rows equal in it keep the
    // order left by earlier sorts, and that is how the lower levels apply.
    SortWhole(column, order);
}

void TableModel::SortWhole(int column, Qt::SortOrder order) {
    const engine::MapLayer* layer = Layer();
    if (layer == nullptr || column < 0 || column >= static_cast<int>(columns_.size())) {
        return;
    }
    emit layoutAboutToBeChanged();
    // The identity permutation is built only once; later sorts start from the present order, which
    // the stable multi-level sort relies on.
    if (order_.empty()) {
        order_.resize(total_);
        std::iota(order_.begin(), order_.end(), 0u);
    }
    const Column& key = columns_[static_cast<size_t>(column)];
    // Another layer's selection is passed as none, so the Selected sort sees nothing selected.
    const SelectionModel* selection =
        record_ != nullptr && selection_.Layer() == record_ ? &selection_ : nullptr;
    StableSortRows(order_, *layer, key.field, key.kind, order == Qt::DescendingOrder, selection);
    emit layoutChanged();
    emit headerDataChanged(Qt::Horizontal, 0, static_cast<int>(columns_.size()) - 1);
}

void TableModel::SelectionMarksChanged() {
    if (loaded_ > 0) {
        emit dataChanged(index(0, 0), index(loaded_ - 1, static_cast<int>(columns_.size()) - 1),
                         {Qt::BackgroundRole});
    }
}

}  // namespace korvalen
