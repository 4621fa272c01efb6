#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "AttributeTable.h"
#include "PackedRTree.h"
#include "engine/GeometryStore.h"

namespace engine::detail {

/// Everything one open vector layer holds: packed geometry, its spatial index and the
/// attribute table. Shared (read-only) by the layer and every record set made from it, so a
/// record set stays usable after its layer is gone.
struct LayerData {
    GeometryStore geometry;
    PackedRTree index;
    std::unique_ptr<AttributeTable> table = std::make_unique<EmptyTable>();
    /// FeatureId of each row when it is not simply the row number (formats read through OGR).
    std::vector<std::int64_t> featureIds;
    std::unordered_map<std::int64_t, std::uint32_t> rowOfId;
    Rectangle extent = Rectangle::Nothing();

    std::size_t Count() const { return geometry.Count(); }
    std::int64_t FeatureId(std::uint32_t row) const {
        return featureIds.empty() ? static_cast<std::int64_t>(row) : featureIds[row];
    }
    std::optional<std::uint32_t> RowOf(std::int64_t id) const;
    /// Computes the extent and builds the spatial index once the geometry is loaded. `boxes`
    /// (one per feature, NaN for none) may be given when the loader already knows them.
    void BuildIndex(std::vector<PackedRTree::Box> boxes = {});
    std::size_t MemoryBytes() const;
};

}  // namespace engine::detail
