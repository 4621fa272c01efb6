#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/FieldValue.h"
#include "engine/TableDesc.h"

namespace engine::detail {

/// Row-wise access to a layer's attributes. Rows are the layer's features in file order; a row
/// beyond the table's own end reads as missing values.
class AttributeTable {
public:
    virtual ~AttributeTable() = default;
    virtual std::size_t RowCount() const = 0;
    virtual const std::vector<FieldInfo>& Fields() const = 0;
    virtual int CodePage() const = 0;
    virtual FieldValue Value(std::size_t row, std::size_t field) const = 0;
    /// Numeric value without building a FieldValue where the source allows it.
    virtual std::optional<double> Number(std::size_t row, std::size_t field) const {
        return ValueNumber(Value(row, field));
    }
};

/// A table without fields, for layers whose attribute file is missing.
class EmptyTable final : public AttributeTable {
public:
    std::size_t RowCount() const override { return 0; }
    const std::vector<FieldInfo>& Fields() const override { return fields_; }
    int CodePage() const override { return 65001; }
    FieldValue Value(std::size_t, std::size_t) const override { return std::monostate{}; }

private:
    std::vector<FieldInfo> fields_;
};

/// Attributes held in memory, column by column (formats read through OGR).
class MemoryTable final : public AttributeTable {
public:
    explicit MemoryTable(std::vector<FieldInfo> fields) : fields_(std::move(fields)) {
        columns_.resize(fields_.size());
    }
    std::size_t RowCount() const override { return rows_; }
    const std::vector<FieldInfo>& Fields() const override { return fields_; }
    int CodePage() const override { return 65001; }
    FieldValue Value(std::size_t row, std::size_t field) const override {
        if (field >= columns_.size() || row >= columns_[field].size()) {
            return std::monostate{};
        }
        return columns_[field][row];
    }
    /// Appends a row; `values` has one entry per field.
    void AddRow(std::vector<FieldValue> values) {
        for (std::size_t f = 0; f < columns_.size(); ++f) {
            columns_[f].push_back(f < values.size() ? std::move(values[f]) : FieldValue{});
        }
        ++rows_;
    }

private:
    std::vector<FieldInfo> fields_;
    std::vector<std::vector<FieldValue>> columns_;
    std::size_t rows_ = 0;
};

}  // namespace engine::detail
