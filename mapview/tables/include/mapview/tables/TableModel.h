#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <cstdint>
#include <vector>

namespace engine {
class MapLayer;
}

namespace korvalen {

class SelectionModel;
struct LayerRecord;

// How a column's values compare when the table is sorted.
enum class SortKind : int { Selected = 0, Number = 1, Date = 2, Text = 3 };

// The attribute table of one vector layer as a Qt model.
//
// Rows are made known to the view in batches as it scrolls (canFetchMore / fetchMore), and a
// cell's value is read from the layer when the view paints it: the model copies no record.
// Row n shows the layer row `order[n]`; the permutation (4 bytes per feature) exists only once
// the table has been sorted, and a sort orders every feature of the layer, not only the rows
// made known so far. A row's selected state is the selection model's own, so a selection of
// any size costs the table nothing.
//
// Column 0 is the hidden "#FeatureId"; then one column per field shown, in table order, headed
// by its alias.
class TableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    struct Column {
        QString key;     // "#FeatureId" or the field name
        QString header;  // the alias
        int field = -1;  // index in the table description; -1 for "#FeatureId"
        SortKind kind = SortKind::Text;
    };
    // One level of the sort: a column and its order (Qt::AscendingOrder is 1, descending 2).
    struct SortKey {
        int column = -1;
        Qt::SortOrder order = Qt::DescendingOrder;
    };

    // Rows made known to the view by one fetchMore.
    static constexpr int kBatch = 256;

    TableModel(LayerRecord& record, const SelectionModel& selection, QObject* parent = nullptr);

    // Lets go of the layer for good (it is being removed): no rows, no columns.
    void Detach();

    // Starts again from the first record: columns from the field settings, no rows known,
    // feature order, no sort.
    void Restart();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // Makes up to `count` more rows known; answers how many were added.
    int FetchRows(int count);
    bool FullyLoaded() const { return static_cast<std::int64_t>(loaded_) >= total_; }
    std::uint32_t Total() const { return total_; }

    // A click on the header of `column` (or the "order" button with column 0): the first click
    // on a column sorts descending, the next click on it ascending, and so on; a column other
    // than the last one sorted pushes the earlier keys down a level (three levels).
    void SortByClick(int column);
    // Sorts every feature by `column`, keeping the present order among equal values.
    void SortWhole(int column, Qt::SortOrder order);
    const std::vector<SortKey>& SortKeys() const { return keys_; }

    // The layer row shown at `row`.
    std::uint32_t LayerRow(int row) const {
        return order_.empty() ? static_cast<std::uint32_t>(row) : order_[static_cast<size_t>(row)];
    }
    const std::vector<Column>& Columns() const { return columns_; }
    // The layer; nullptr once detached.
    LayerRecord* Record() const { return record_; }
    // Whether the selection holds the feature of `row` of this table.
    bool RowSelected(int row) const;
    // Tells the view that every row's selected state may have changed.
    void SelectionMarksChanged();
    // Heap bytes held beyond the layer.
    std::size_t MemoryBytes() const { return order_.capacity() * sizeof(std::uint32_t); }

signals:
    // Every row is known to the view.
    void fullyLoaded();
    // The number of rows known changed.
    void rowsKnown(int count, int total);

private:
    const engine::MapLayer* Layer() const;
    void BuildColumns();
    QString Cell(std::uint32_t layerRow, const Column& column) const;

    LayerRecord* record_;
    const SelectionModel& selection_;
    std::vector<Column> columns_;
    std::vector<std::uint32_t> order_;
    std::vector<SortKey> keys_;
    std::uint32_t total_ = 0;
    int loaded_ = 0;
    int lastSorted_ = -1;
};

}  // namespace korvalen
