#include "mapview/info/InfoIdModel.h"

#include <QCollator>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <variant>

namespace korvalen {

InfoIdEntry MakeInfoIdEntry(const engine::FieldValue& value, std::int64_t featureId,
                            std::uint32_t row) {
    InfoIdEntry entry;
    entry.FeatureId = featureId;
    entry.Row = row;
    entry.Label = QString::fromStdString(engine::ValueText(value));
    if (engine::IsMissing(value)) {
        entry.SortKind = InfoIdEntry::Kind::Missing;
    } else if (std::holds_alternative<std::string>(value)) {
        entry.SortKind = InfoIdEntry::Kind::Text;
    } else {
        const std::optional<double> number = engine::ValueNumber(value);
        // A NaN read from a file has no place among numbers: it sorts with the missing ones.
        if (number && !std::isnan(*number)) {
            entry.SortKind = InfoIdEntry::Kind::Number;
            entry.Number = *number;
        }
    }
    return entry;
}

void SortInfoIdEntries(std::vector<InfoIdEntry>& entries) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    // One sort key per text, made once: comparing keys is far cheaper than collating texts at
    // every comparison of the sort.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(entries.size());
    for (const InfoIdEntry& entry : entries) {
        keys.push_back(
            collator.sortKey(entry.SortKind == InfoIdEntry::Kind::Text ? entry.Label : QString()));
    }
    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const InfoIdEntry& x = entries[a];
        const InfoIdEntry& y = entries[b];
        if (x.SortKind != y.SortKind) {
            return x.SortKind < y.SortKind;
        }
        if (x.SortKind == InfoIdEntry::Kind::Number && x.Number != y.Number) {
            return x.Number < y.Number;
        }
        if (x.SortKind == InfoIdEntry::Kind::Text) {
            const int c = keys[a].compare(keys[b]);
            if (c != 0) {
                return c < 0;
            }
        }
        return x.FeatureId < y.FeatureId;
    });
    std::vector<InfoIdEntry> sorted;
    sorted.reserve(entries.size());
    for (const std::size_t i : order) {
        sorted.push_back(std::move(entries[i]));
    }
    entries = std::move(sorted);
}

void InfoIdModel::SetEntries(std::vector<InfoIdEntry> entries) {
    beginResetModel();
    entries_ = std::move(entries);
    endResetModel();
}

const InfoIdEntry* InfoIdModel::Entry(int row) const {
    return row >= 0 && static_cast<std::size_t>(row) < entries_.size() ? &entries_[row] : nullptr;
}

int InfoIdModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

int InfoIdModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant InfoIdModel::data(const QModelIndex& index, int role) const {
    const InfoIdEntry* entry = Entry(index.row());
    if (entry == nullptr || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) {
        return QVariant();
    }
    return index.column() == ValueColumn ? entry->Label : QString::number(entry->FeatureId);
}

QVariant InfoIdModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QVariant();
    }
    return section == ValueColumn ? QStringLiteral("value") : QStringLiteral("id");
}

}  // namespace korvalen
