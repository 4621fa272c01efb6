#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::detail {

/// A static R-tree packed in Hilbert order (the "flatbush" layout): 16 children per node, node
/// boxes kept as floats rounded outwards so that a query never misses an item; callers test
/// the exact geometry of each candidate. About 21 bytes per item in all.
class PackedRTree {
public:
    struct Box {
        double minX, minY, maxX, maxY;
    };

    /// Builds the tree over `boxes` (item i has box i); boxes with a NaN or infinite side are left
    /// out.
    void Build(const std::vector<Box>& boxes);

    /// Calls `visit(item)` for every item whose box may intersect the query box.
    template <class Visit>
    void Search(double minX, double minY, double maxX, double maxY, Visit&& visit) const {
        SearchUntil(minX, minY, maxX, maxY, [&](std::uint32_t item) {
            visit(item);
            return false;
        });
    }
    /// The same, stopping as soon as `visit(item)` answers true; true when it did.
    template <class Visit>
    bool SearchUntil(double minX, double minY, double maxX, double maxY, Visit&& visit) const;

    std::size_t MemoryBytes() const {
        return boxes_.capacity() * sizeof(float) + indices_.capacity() * sizeof(std::uint32_t) +
               levelEnds_.capacity() * sizeof(std::size_t);
    }

private:
    static constexpr std::size_t kNodeSize = 16;
    std::size_t itemCount_ = 0;
    std::vector<float> boxes_;            // 4 floats per node: leaves first, root last
    std::vector<std::uint32_t> indices_;  // leaf: item number; inner node: first child
    std::vector<std::size_t> levelEnds_;  // node count at the end of each level
};

template <class Visit>
bool PackedRTree::SearchUntil(double minX, double minY, double maxX, double maxY,
                              Visit&& visit) const {
    if (itemCount_ == 0) {
        return false;
    }
    // A search goes down one path at a time and each level leaves at most 16 siblings waiting,
    // so a small fixed stack holds them for any tree of up to 2^32 items: no allocation per
    // search, which matters for joins that search once per feature.
    constexpr std::size_t kMaxWaiting = kNodeSize * 12;
    std::size_t waitingNode[kMaxWaiting];
    std::size_t waitingLevel[kMaxWaiting];
    std::size_t waiting = 0;
    std::size_t node = levelEnds_.back() - 1;  // the root
    std::size_t level = levelEnds_.size() - 1;
    while (true) {
        const std::size_t end = std::min(node + kNodeSize, levelEnds_[level]);
        for (std::size_t pos = node; pos < end; ++pos) {
            const float* b = &boxes_[4 * pos];
            if (maxX < b[0] || maxY < b[1] || minX > b[2] || minY > b[3]) {
                continue;
            }
            if (pos < itemCount_) {
                if (visit(indices_[pos])) {
                    return true;
                }
            } else {
                waitingNode[waiting] = indices_[pos];
                waitingLevel[waiting] = level - 1;
                ++waiting;
            }
        }
        if (waiting == 0) {
            return false;
        }
        --waiting;
        node = waitingNode[waiting];
        level = waitingLevel[waiting];
    }
}

}  // namespace engine::detail
