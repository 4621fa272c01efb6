/*
 * Maps feature ids to rows and, once geometry is loaded, computes the layer extent, builds the
 * spatial index and fills the id map that RowOf relies on.
 */
#include "LayerData.h"

#include <cmath>

namespace engine::detail {

// Without stored ids the id is the row number and is range-checked, so −1 or Count() give nullopt;
// with stored ids only the map filled by BuildIndex answers.
std::optional<std::uint32_t> LayerData::RowOf(std::int64_t id) const {
    if (featureIds.empty()) {
        if (id < 0 || static_cast<std::uint64_t>(id) >= Count()) {
            return std::nullopt;
        }
        return static_cast<std::uint32_t>(id);
    }
    const auto it = rowOfId.find(id);
    if (it == rowOfId.end()) {
        return std::nullopt;
    }
    return it->second;
}

void LayerData::BuildIndex(std::vector<PackedRTree::Box> boxes) {
    extent = Rectangle::Nothing();
    // Boxes of the wrong length, the default empty vector included, are recomputed from the
    // geometry; a feature with an empty extent keeps a NaN box.
    if (boxes.size() != Count()) {
        boxes.assign(Count(), {NAN, NAN, NAN, NAN});
        for (std::uint32_t row = 0; row < Count(); ++row) {
            const Rectangle r = geometry.FeatureExtent(row);
            if (!r.IsEmpty()) {
                boxes[row] = {r.Left, r.Bottom, r.Right, r.Top};
            }
        }
    }
    // Only fully finite boxes widen the extent, so with no geometry it stays Nothing().
    for (const auto& b : boxes) {
        if (std::isfinite(b.minX) && std::isfinite(b.minY) && std::isfinite(b.maxX) &&
            std::isfinite(b.maxY)) {
            extent.Include(Rectangle(b.minX, b.minY, b.maxX, b.maxY));
        }
    }
    index.Build(boxes);
    if (!featureIds.empty()) {
        rowOfId.reserve(featureIds.size());
        for (std::uint32_t row = 0; row < featureIds.size(); ++row) {
            // emplace keeps the first row when an id repeats.
            rowOfId.emplace(featureIds[row], row);
        }
    }
}

// The map is estimated as key, value and two pointers per entry.
std::size_t LayerData::MemoryBytes() const {
    return geometry.MemoryBytes() + index.MemoryBytes() +
           featureIds.capacity() * sizeof(std::int64_t) +
           rowOfId.size() * (sizeof(std::int64_t) + sizeof(std::uint32_t) + 2 * sizeof(void*));
}

}  // namespace engine::detail
