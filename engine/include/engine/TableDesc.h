#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/FieldValue.h"

namespace engine {

/// Description of one attribute field.
struct FieldInfo {
    std::string Name;
    FieldType Type = FieldType::String;
    int Size = 0;      // width in characters (dBase) or bytes; 0 when unknown
    int Decimals = 0;  // decimal places of real numbers
};

/// The attribute fields of a layer, in table order (the special fields "FeatureId" and "shape"
/// are not listed). `CodePage` is the Windows code page the text was stored in (65001 UTF-8,
/// 1252 Western, 437 and 850 DOS, ...); every text the engine returns is already UTF-8.
class TableDesc {
public:
    TableDesc() = default;
    TableDesc(std::vector<FieldInfo> fields, int codePage)
        : fields_(std::move(fields)), codePage_(codePage) {}

    int FieldCount() const { return static_cast<int>(fields_.size()); }
    /// Name, type number and size of field `index` (0-based); "" / 0 when out of range.
    std::string FieldName(int index) const { return Valid(index) ? fields_[index].Name : ""; }
    int FieldType(int index) const {
        return Valid(index) ? static_cast<int>(fields_[index].Type) : 0;
    }
    int FieldLength(int index) const { return Valid(index) ? fields_[index].Size : 0; }
    int FieldPrecision(int index) const { return Valid(index) ? fields_[index].Decimals : 0; }
    int CodePage() const { return codePage_; }
    const std::vector<FieldInfo>& Fields() const { return fields_; }

private:
    bool Valid(int index) const {
        return index >= 0 && static_cast<std::size_t>(index) < fields_.size();
    }
    std::vector<FieldInfo> fields_;
    int codePage_ = 65001;
};

}  // namespace engine
