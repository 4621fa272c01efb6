/*
 * Sorts layer rows stably for the attribute table. Each sort first reads one key per feature in
 * layer order: a number, a date number, folded text or a selected flag. It then reorders the row
 * list by those keys with std::stable_sort, so rows with equal keys keep their present order.
 * Missing numbers and dates take the smallest key of their type, so they come first ascending and
 * last descending.
 */
#include "mapview/tables/TableSort.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <type_traits>
#include <utility>

#include "engine/MapLayer.h"
#include "mapview/selection/SelectionModel.h"
#include "mapview/tables/TableModel.h"

namespace korvalen {

namespace {

// Orders `rows` by the keys of the layer rows (`byRow[row]`). Small keys travel with their rows
// so that the sort reads memory in order; texts are compared where they lie.
template <typename Key>
void SortByKeys(std::vector<std::uint32_t>& rows, const std::vector<Key>& byRow, bool descending) {
    if constexpr (std::is_arithmetic_v<Key>) {
        std::vector<std::pair<Key, std::uint32_t>> pairs;
        pairs.reserve(rows.size());
        for (const std::uint32_t row : rows) {
            // For double, lowest() is the most negative finite value, not -infinity, so such a row
            // sorts just after the missing numbers when ascending.
            pairs.emplace_back(row < byRow.size() ? byRow[row] : std::numeric_limits<Key>::lowest(),
                               row);
        }
        if (descending) {
            // Swapping the arguments, instead of negating the test, keeps the comparison strict as
            // stable_sort needs, and equal keys stay in place.
            std::stable_sort(pairs.begin(), pairs.end(),
                             [](const auto& a, const auto& b) { return b.first < a.first; });
        } else {
            std::stable_sort(pairs.begin(), pairs.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
        }
        for (std::size_t i = 0; i < rows.size(); ++i) {
            rows[i] = pairs[i].second;
        }
    } else {
        // Rows past the keys (never in practice) compare as the smallest key.
        static const Key none{};
        const auto key = [&byRow](std::uint32_t row) -> const Key& {
            return row < byRow.size() ? byRow[row] : none;
        };
        if (descending) {
            std::stable_sort(rows.begin(), rows.end(),
                             [&key](std::uint32_t a, std::uint32_t b) { return key(b) < key(a); });
        } else {
            std::stable_sort(rows.begin(), rows.end(),
                             [&key](std::uint32_t a, std::uint32_t b) { return key(a) < key(b); });
        }
    }
}

double NumberKey(const engine::FieldValue& value) {
    const std::optional<double> number = engine::ValueNumber(value);
    // NaN and infinities take -infinity, the same key as a missing value, so they group with the
    // missing ones.
    return number.has_value() && std::isfinite(*number) ? *number
                                                        : -std::numeric_limits<double>::infinity();
}

std::int64_t DateKey(const engine::FieldValue& value) {
    if (const auto* date = std::get_if<engine::Date>(&value)) {
        // Year times 10000 plus month times 100 plus day keeps later years above any month and
        // day, since 12 and 31 add only 1231.
        return std::int64_t{date->Year} * 10000 + date->Month * 100 + date->Day;
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        if (const auto date = engine::ParseDate(*text)) {
            return std::int64_t{date->Year} * 10000 + date->Month * 100 + date->Day;
        }
    }
    // A value that is neither a date nor text that ParseDate accepts gets the smallest key.
    return std::numeric_limits<std::int64_t>::min();
}

template <typename Key, typename Read>
void SortReading(std::vector<std::uint32_t>& rows, const engine::MapLayer& layer, int field,
                 bool descending, Read read) {
    // Every feature's value in layer order: the attribute file is read front to back whatever
    // order the rows are in now.
    std::vector<Key> byRow;
    byRow.reserve(layer.FeatureCount());
    const auto index = static_cast<std::size_t>(field);
    for (std::size_t row = 0; row < layer.FeatureCount(); ++row) {
        byRow.push_back(read(layer.Attribute(static_cast<std::uint32_t>(row), index)));
    }
    SortByKeys(rows, byRow, descending);
}

}  // namespace

SortKind SortKindOf(engine::FieldType type) {
    switch (type) {
        case engine::FieldType::Integer:
        case engine::FieldType::Long:
        case engine::FieldType::Double:
            return SortKind::Number;
        case engine::FieldType::Date:
            return SortKind::Date;
        default:
            return SortKind::Text;
    }
}

std::string FoldedText(std::string text) {
    // Pure ASCII is lowered in place. Any byte of 0x80 or more means UTF-8, which goes through
    // Qt's case folding, so "Ä" and "ä" compare equal.
    const bool ascii = std::all_of(text.begin(), text.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) {
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
            .toCaseFolded()
            .toStdString();
    }
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

void StableSortRows(std::vector<std::uint32_t>& rows, const engine::MapLayer& layer, int field,
                    SortKind kind, bool descending, const SelectionModel* selection) {
    switch (kind) {
        case SortKind::Selected: {
            // char keys are arithmetic, so they travel in pairs. The 1 of a selected row outranks
            // 0, so descending puts selected rows first. With no selection every key is 0 and the
            // order stays as it was.
            std::vector<char> byRow(layer.FeatureCount(), 0);
            for (std::size_t row = 0; selection != nullptr && row < byRow.size(); ++row) {
                byRow[row] = selection->ContainsRow(static_cast<std::uint32_t>(row)) ? 1 : 0;
            }
            SortByKeys(rows, byRow, descending);
            return;
        }
        case SortKind::Number:
            SortReading<double>(rows, layer, field, descending, NumberKey);
            return;
        case SortKind::Date:
            SortReading<std::int64_t>(rows, layer, field, descending, DateKey);
            return;
        case SortKind::Text:
            // Values of other types are compared by their ValueText, folded the same way as text.
            SortReading<std::string>(rows, layer, field, descending, [](engine::FieldValue value) {
                // Texts are folded where they lie, without a copy.
                if (auto* text = std::get_if<std::string>(&value)) {
                    return FoldedText(std::move(*text));
                }
                return FoldedText(engine::ValueText(value));
            });
            return;
    }
}

}  // namespace korvalen
