#include "mapview/tables/TableSort.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "engine/MapLayer.h"
#include "mapview/selection/SelectionModel.h"
#include "mapview/tables/TableModel.h"

namespace korvalen {

namespace {

// Orders `rows` by the keys, which stand at the same positions as the rows.
template <typename Key>
void SortByKeys(std::vector<std::uint32_t>& rows, const std::vector<Key>& keys, bool descending) {
    std::vector<std::uint32_t> positions(rows.size());
    std::iota(positions.begin(), positions.end(), 0u);
    if (descending) {
        std::stable_sort(positions.begin(), positions.end(),
                         [&keys](std::uint32_t a, std::uint32_t b) { return keys[b] < keys[a]; });
    } else {
        std::stable_sort(positions.begin(), positions.end(),
                         [&keys](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
    }
    // `positions` becomes the sorted rows in place: each position is read once.
    for (std::uint32_t& position : positions) {
        position = rows[position];
    }
    rows = std::move(positions);
}

double NumberKey(const engine::FieldValue& value) {
    const std::optional<double> number = engine::ValueNumber(value);
    return number.has_value() && std::isfinite(*number) ? *number
                                                        : -std::numeric_limits<double>::infinity();
}

std::int64_t DateKey(const engine::FieldValue& value) {
    if (const auto* date = std::get_if<engine::Date>(&value)) {
        return std::int64_t{date->Year} * 10000 + date->Month * 100 + date->Day;
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        if (const auto date = engine::ParseDate(*text)) {
            return std::int64_t{date->Year} * 10000 + date->Month * 100 + date->Day;
        }
    }
    return std::numeric_limits<std::int64_t>::min();
}

template <typename Key, typename Read>
void SortReading(std::vector<std::uint32_t>& rows, const engine::MapLayer& layer, int field,
                 bool descending, Read read) {
    std::vector<Key> keys;
    keys.reserve(rows.size());
    const auto index = static_cast<std::size_t>(field);
    for (const std::uint32_t row : rows) {
        keys.push_back(read(layer.Attribute(row, index)));
    }
    SortByKeys(rows, keys, descending);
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

std::string FoldedText(const std::string& text) {
    const bool ascii = std::all_of(text.begin(), text.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) {
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
            .toCaseFolded()
            .toStdString();
    }
    std::string folded = text;
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return folded;
}

void StableSortRows(std::vector<std::uint32_t>& rows, const engine::MapLayer& layer, int field,
                    SortKind kind, bool descending, const SelectionModel* selection) {
    switch (kind) {
        case SortKind::Selected: {
            std::vector<char> keys;
            keys.reserve(rows.size());
            for (const std::uint32_t row : rows) {
                keys.push_back(selection != nullptr && selection->ContainsRow(row) ? 1 : 0);
            }
            SortByKeys(rows, keys, descending);
            return;
        }
        case SortKind::Number:
            SortReading<double>(rows, layer, field, descending, NumberKey);
            return;
        case SortKind::Date:
            SortReading<std::int64_t>(rows, layer, field, descending, DateKey);
            return;
        case SortKind::Text:
            SortReading<std::string>(rows, layer, field, descending,
                                     [](const engine::FieldValue& value) {
                                         return FoldedText(engine::ValueText(value));
                                     });
            return;
    }
}

}  // namespace korvalen
