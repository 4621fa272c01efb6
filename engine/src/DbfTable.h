#pragma once

#include <memory>
#include <string>

#include "AttributeTable.h"
#include "MappedFile.h"

namespace engine::detail {

/// A dBase III/IV table (and the binary number fields of later dBase and FoxPro versions) read in
/// place from a memory-mapped file. Values are decoded on each access; text is converted from the
/// table's code page (the .cpg file beside it, else the header's language byte, else Windows-1252)
/// to UTF-8. A truncated file yields the records that are complete; fields that do not fit in the
/// record are dropped.
class DbfTable final : public AttributeTable {
public:
    /// Opens `path`; nullptr when it is not a readable dBase table. `cpgPath` may be "".
    static std::unique_ptr<DbfTable> Open(const std::string& path, const std::string& cpgPath);

    std::size_t RowCount() const override { return rows_; }
    const std::vector<FieldInfo>& Fields() const override { return fields_; }
    int CodePage() const override { return codePage_; }
    FieldValue Value(std::size_t row, std::size_t field) const override;
    std::optional<double> Number(std::size_t row, std::size_t field) const override;

private:
    DbfTable() = default;
    std::string_view Raw(std::size_t row, std::size_t field) const;
    /// Values of the binary field kinds (4-byte whole numbers 'I' and '+', 8-byte reals 'O');
    /// nullopt for the kinds stored as text.
    std::optional<FieldValue> Binary(std::size_t row, std::size_t field) const;

    MappedFile file_;
    std::vector<FieldInfo> fields_;
    std::vector<char> kinds_;           // dBase type letter of each field
    std::vector<std::size_t> offsets_;  // byte offset of each field inside a record
    std::size_t headerSize_ = 0;
    std::size_t recordSize_ = 0;
    std::size_t rows_ = 0;
    int codePage_ = 1252;
};

}  // namespace engine::detail
