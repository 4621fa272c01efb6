/*
 * Provides a cursor over the rows of a shared layer. The set is either every row (all_) or an
 * explicit list of row numbers, and RowAt turns the cursor position or a loop index into a row.
 * Every accessor returns an empty value when there is no layer or the cursor is at the end. The
 * names "FeatureId" and "shape" are matched, ignoring case, before any table field, so a table
 * column with either name cannot be reached through Fields. Statistics ignore the cursor and cover
 * every row in the set.
 */
#include "engine/Recordset.h"

#include <algorithm>
#include <cctype>
#include <numeric>

#include "LayerData.h"

namespace engine {

namespace {

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Linear scan on each call that returns the first field whose name matches ignoring case.
std::optional<std::size_t> FieldIndex(const detail::LayerData& data, std::string_view name) {
    const auto& fields = data.table->Fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (SameName(fields[i].Name, name)) {
            return i;
        }
    }
    return std::nullopt;
}

// The first value seeds both Minimum and Maximum, so the starting values of FieldStatistics never
// enter the result.
void Add(FieldStatistics& s, double v) {
    if (s.Count == 0) {
        s.Minimum = s.Maximum = v;
    } else {
        s.Minimum = std::min(s.Minimum, v);
        s.Maximum = std::max(s.Maximum, v);
    }
    s.Sum += v;
    ++s.Count;
}

}  // namespace

Recordset::Recordset(std::shared_ptr<const detail::LayerData> data, std::vector<std::uint32_t> rows,
                     bool all)
    : data_(std::move(data)), rows_(std::move(rows)), all_(all) {}

std::int64_t Recordset::Count() const {
    if (!data_) {
        return 0;
    }
    // With all_ set, the count comes from the layer and rows_ is not used.
    return static_cast<std::int64_t>(all_ ? data_->Count() : rows_.size());
}

std::optional<Field> Recordset::Fields(std::string_view name) const {
    if (!data_ || Eof()) {
        return std::nullopt;
    }
    const std::uint32_t row = RowAt(position_);
    Field field;
    // Checked before the table, so this name always gives the feature id and never a column.
    if (SameName(name, "FeatureId")) {
        field.Name = "FeatureId";
        field.Type = FieldType::Long;
        field.Value = data_->FeatureId(row);
        return field;
    }
    if (SameName(name, "shape")) {
        field.Name = "shape";
        field.Shape = data_->geometry.Feature(row).ToShape();
        return field;
    }
    const auto index = FieldIndex(*data_, name);
    if (!index) {
        return std::nullopt;
    }
    const FieldInfo& info = data_->table->Fields()[*index];
    field.Name = info.Name;
    field.Type = info.Type;
    field.Value = data_->table->Value(row, *index);
    return field;
}

FieldValue Recordset::Value(int index) const {
    // A negative index gives an empty value instead of being converted to a huge size_t.
    if (!data_ || Eof() || index < 0) {
        return std::monostate{};
    }
    return data_->table->Value(RowAt(position_), static_cast<std::size_t>(index));
}

std::int64_t Recordset::FeatureId() const {
    return data_ && !Eof() ? data_->FeatureId(RowAt(position_)) : -1;
}

engine::Shape Recordset::Shape() const {
    if (!data_ || Eof()) {
        return std::monostate{};
    }
    return data_->geometry.Feature(RowAt(position_)).ToShape();
}

engine::TableDesc Recordset::TableDesc() const {
    if (!data_) {
        return {};
    }
    return engine::TableDesc(data_->table->Fields(), data_->table->CodePage());
}

std::optional<FieldStatistics> Recordset::CalculateStatistics(std::string_view name) const {
    if (!data_) {
        return std::nullopt;
    }
    FieldStatistics s;
    // The loop runs over set positions 0 to Count()-1, and RowAt maps each one to a layer row.
    const std::size_t n = static_cast<std::size_t>(Count());
    if (SameName(name, "FeatureId")) {
        for (std::size_t i = 0; i < n; ++i) {
            Add(s, static_cast<double>(data_->FeatureId(RowAt(i))));
        }
    } else {
        const auto index = FieldIndex(*data_, name);
        if (!index) {
            return std::nullopt;
        }
        for (std::size_t i = 0; i < n; ++i) {
            // Rows for which the table's Number gives no value are skipped and do not add to
            // Count.
            if (const auto v = data_->table->Number(RowAt(i), *index)) {
                Add(s, *v);
            }
        }
    }
    // Mean is set only when some value was added; for example, 2, 4 and 9 give Sum 15, Count 3 and
    // Mean 5.
    if (s.Count > 0) {
        s.Mean = s.Sum / static_cast<double>(s.Count);
    }
    return s;
}

std::vector<std::uint32_t> Recordset::Rows() const {
    // An explicit list is returned as it is; for all_, a list 0..Count-1 is built, so a layer of 3
    // rows gives {0, 1, 2}.
    if (!all_) {
        return rows_;
    }
    std::vector<std::uint32_t> rows(data_ ? data_->Count() : 0);
    std::iota(rows.begin(), rows.end(), 0u);
    return rows;
}

}  // namespace engine
