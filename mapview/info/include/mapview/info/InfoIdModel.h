#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <cstdint>
#include <vector>

#include "engine/FieldValue.h"

namespace korvalen {

// One row of the information window's list: a selected feature, labelled by the value of the
// display field.
struct InfoIdEntry {
    QString Label;
    std::int64_t FeatureId = -1;
    std::uint32_t Row = 0;  // the feature's layer row
    // Numbers sort by value before texts; missing values come first.
    enum class Kind : std::uint8_t { Missing, Number, Text } SortKind = Kind::Missing;
    double Number = 0.0;
};

// The entry of a feature whose display value is `value`.
InfoIdEntry MakeInfoIdEntry(const engine::FieldValue& value, std::int64_t featureId,
                            std::uint32_t row);

// Sorts the entries ascending on their labels: missing values first, then numbers by value,
// then texts without regard to letter case or accents and with the runs of digits in them read
// as numbers ("f2" before "f10"); equal labels by FeatureId.
void SortInfoIdEntries(std::vector<InfoIdEntry>& entries);

// The list of the information window as a two-column model: "value" (the label) and "id" (the
// FeatureId as text, a column the view hides). Held as a plain vector so that a selection of
// hundreds of thousands of features lists without an item object per cell.
class InfoIdModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { ValueColumn = 0, IdColumn = 1 };

    using QAbstractTableModel::QAbstractTableModel;

    void SetEntries(std::vector<InfoIdEntry> entries);
    void Clear() { SetEntries({}); }
    const std::vector<InfoIdEntry>& Entries() const { return entries_; }
    // The entry of a list row, or nullptr.
    const InfoIdEntry* Entry(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::vector<InfoIdEntry> entries_;
};

}  // namespace korvalen
