#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/FieldValue.h"
#include "engine/Shapes.h"
#include "engine/TableDesc.h"

namespace engine {

namespace detail {
struct LayerData;
}

/// Count, minimum, maximum, sum and mean of the values of one field over a record set. Only
/// present values that read as numbers take part (Count is the number of them); for the special
/// field "FeatureId" Count is the number of records. Minimum, maximum and mean are NaN when
/// Count is 0.
struct FieldStatistics {
    std::int64_t Count = 0;
    double Minimum = std::numeric_limits<double>::quiet_NaN();
    double Maximum = std::numeric_limits<double>::quiet_NaN();
    double Sum = 0.0;
    double Mean = std::numeric_limits<double>::quiet_NaN();
};

/// One field of the current record: `Value` holds the attribute (missing when absent); for the
/// special field "shape" `Shape` holds the geometry and `Value` is missing; "FeatureId" is a
/// whole number.
struct Field {
    std::string Name;
    FieldType Type = FieldType::String;
    FieldValue Value;
    engine::Shape Shape;

    /// The value as text ("" when missing).
    std::string Text() const { return ValueText(Value); }
};

/// A forward cursor over some records of a vector layer, in feature order: all of them
/// (`MapLayer::Records`) or a search result. It holds the layer's data, so it stays valid when
/// the layer is removed. Starts on the first record; `Eof()` (the engine's EOF, a name C
/// reserves as a macro) is true past the last one. Reading attributes reads the attribute file
/// on demand; statistics never read geometry.
class Recordset {
public:
    Recordset() = default;
    /// All records of the layer (`rows` empty and `all` true) or the given rows.
    Recordset(std::shared_ptr<const detail::LayerData> data, std::vector<std::uint32_t> rows,
              bool all);

    std::int64_t Count() const;
    bool Eof() const { return position_ >= static_cast<std::size_t>(Count()); }
    void MoveFirst() { position_ = 0; }
    void MoveNext() {
        if (!Eof()) {
            ++position_;
        }
    }

    /// The field of the current record by name (without regard to case; "FeatureId" and
    /// "shape" included); nullopt for an unknown name or past the end.
    std::optional<Field> Fields(std::string_view name) const;
    /// The current record's value of field `index` of the table description.
    FieldValue Value(int index) const;
    /// The current record's FeatureId; -1 past the end.
    std::int64_t FeatureId() const;
    /// The current record's geometry.
    engine::Shape Shape() const;

    engine::TableDesc TableDesc() const;
    /// Statistics of field `name` over every record of the set; nullopt for an unknown field.
    std::optional<FieldStatistics> CalculateStatistics(std::string_view name) const;

    /// Layer row numbers of the records, in order.
    std::vector<std::uint32_t> Rows() const;

private:
    std::uint32_t RowAt(std::size_t position) const {
        return all_ ? static_cast<std::uint32_t>(position) : rows_[position];
    }
    std::shared_ptr<const detail::LayerData> data_;
    std::vector<std::uint32_t> rows_;
    bool all_ = false;
    std::size_t position_ = 0;
};

}  // namespace engine
