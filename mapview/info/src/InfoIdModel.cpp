/*
 * Turns field values into labelled list entries, orders them, and serves them as a two-column
 * table model for the feature list. MakeInfoIdEntry keeps a value's text, feature id and row, and
 * sorts the value into a kind: missing, text or number. SortInfoIdEntries orders entries by kind
 * in the enum's order, then by number or by natural text with accents and letter case dropped,
 * then by feature id. SetEntries installs the sorted vector under a model reset, and data serves
 * the label or the id per column.
 */
#include "mapview/info/InfoIdModel.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <variant>

namespace korvalen {

// The label is always the value's text; the kind only decides the order. A value that is neither
// missing nor text and yields no number, or a NaN, leaves SortKind as InfoIdEntry initialises it.
InfoIdEntry MakeInfoIdEntry(const engine::FieldValue& value, std::int64_t featureId,
                            std::uint32_t row) {
    InfoIdEntry entry;
    entry.FeatureId = featureId;
    entry.Row = row;
    entry.Label = QString::fromStdString(engine::ValueText(value));
    // Missing is tested first, so a missing value never counts as text or number whatever it
    // holds.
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

namespace {

// The text a label sorts by: letters without their accents and letter case, so that "Àlber",
// "alder" and "Birch" follow each other as a reader expects whatever the desktop's locale.
QString TextSortKey(const QString& label) {
    // Compatibility decomposition splits an accented letter into its base and a combining mark, so
    // "À" becomes "A" plus a grave mark, and the loop below drops the mark.
    const QString decomposed = label.normalized(QString::NormalizationForm_KD);
    QString key;
    key.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (!c.isMark()) {
            key.append(c);
        }
    }
    // Folding after the marks are gone makes "Àlber" and "alber" the same key; such ties fall to
    // FeatureId in the sort.
    return key.toCaseFolded();
}

// Compares two sort keys with runs of digits read as whole numbers ("f2" before "f10"),
// however long the runs are.
int CompareNatural(const QString& a, const QString& b) {
    // Returns -1, 0 or 1. i and j advance separately because a digit run may have a different
    // length in each string.
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype endA = i;
            qsizetype endB = j;
            while (endA < a.size() && a[endA].isDigit()) {
                ++endA;
            }
            while (endB < b.size() && b[endB].isDigit()) {
                ++endB;
            }
            // Leading zeros do not change a number.
            qsizetype startA = i;
            qsizetype startB = j;
            // The `startA + 1 < endA` test keeps at least one digit, so "000" reads as "0" and not
            // as an empty run. For example, "f007" against "f10" compares the runs "7" and "10":
            // the first is shorter, so "f007" sorts first.
            while (startA + 1 < endA && a[startA].digitValue() == 0) {
                ++startA;
            }
            while (startB + 1 < endB && b[startB].digitValue() == 0) {
                ++startB;
            }
            if (endA - startA != endB - startB) {
                return endA - startA < endB - startB ? -1 : 1;
            }
            // Runs of equal length compare digit by digit from the most significant. No run is
            // ever turned into an integer, so a run of any length cannot overflow.
            for (qsizetype k = 0; k < endA - startA; ++k) {
                const int da = a[startA + k].digitValue();
                const int db = b[startB + k].digitValue();
                if (da != db) {
                    return da < db ? -1 : 1;
                }
            }
            i = endA;
            j = endB;
            continue;
        }
        // Outside digit runs, characters compare by their UTF-16 code unit value.
        if (a[i] != b[j]) {
            return a[i] < b[j] ? -1 : 1;
        }
        ++i;
        ++j;
    }
    // When one key is a prefix of the other, the shorter sorts first: "ab" comes before "abc".
    if (i < a.size() || j < b.size()) {
        return i < a.size() ? 1 : -1;
    }
    return 0;
}

}  // namespace

// An index vector is sorted rather than the entries, so each comparison reads the key built for
// that entry. The entries are then moved into the new order once. Non-text entries get an empty
// key that is never read.
void SortInfoIdEntries(std::vector<InfoIdEntry>& entries) {
    // The keys are made once: folding texts at every comparison would cost far more than the
    // sort itself.
    std::vector<QString> keys;
    keys.reserve(entries.size());
    for (const InfoIdEntry& entry : entries) {
        keys.push_back(entry.SortKind == InfoIdEntry::Kind::Text ? TextSortKey(entry.Label)
                                                                 : QString());
    }
    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const InfoIdEntry& x = entries[a];
        const InfoIdEntry& y = entries[b];
        if (x.SortKind != y.SortKind) {
            return x.SortKind < y.SortKind;
        }
        // Equal numbers, and entries of the missing kind, fall through to the FeatureId
        // comparison.
        if (x.SortKind == InfoIdEntry::Kind::Number && x.Number != y.Number) {
            return x.Number < y.Number;
        }
        if (x.SortKind == InfoIdEntry::Kind::Text) {
            const int c = CompareNatural(keys[a], keys[b]);
            if (c != 0) {
                return c < 0;
            }
        }
        // The final tie-break lists equal labels by ascending feature id, so the same selection
        // lists in the same order each time.
        return x.FeatureId < y.FeatureId;
    });
    std::vector<InfoIdEntry> sorted;
    sorted.reserve(entries.size());
    for (const std::size_t i : order) {
        sorted.push_back(std::move(entries[i]));
    }
    entries = std::move(sorted);
}

// A reset, rather than row inserts, makes attached views drop every index they hold, since every
// row may change.
void InfoIdModel::SetEntries(std::vector<InfoIdEntry> entries) {
    beginResetModel();
    entries_ = std::move(entries);
    endResetModel();
}

// Null for any row outside the list, including -1 from an invalid index; data and the window's
// ShowListRow rely on this.
const InfoIdEntry* InfoIdModel::Entry(int row) const {
    return row >= 0 && static_cast<std::size_t>(row) < entries_.size() ? &entries_[row] : nullptr;
}

int InfoIdModel::rowCount(const QModelIndex& parent) const {
    // A flat table: only the invisible root has rows.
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
    // Display and tooltip give the same text: ValueColumn gives the label, and the other column
    // gives the feature id in decimal.
    return index.column() == ValueColumn ? entry->Label : QString::number(entry->FeatureId);
}

QVariant InfoIdModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QVariant();
    }
    return section == ValueColumn ? QStringLiteral("value") : QStringLiteral("id");
}

}  // namespace korvalen
