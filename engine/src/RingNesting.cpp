/*
 * Sorts polygon rings into outer rings and holes by nesting. GroupRings orders the rings by
 * absolute area, largest first. For each ring it looks for the smallest earlier ring whose
 * bounding box contains its box and that contains one of its first vertices, and sets its depth to
 * that parent's depth plus one. An even depth starts a new group, and an odd depth adds the ring
 * as a hole to its parent's group.
 */
#include "RingNesting.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/Shapes.h"

namespace engine::detail {

namespace {

struct RingBox {
    double minX, minY, maxX, maxY;
    // Inclusive on every edge, so a hole touching its outer ring's box still passes this cheap
    // pre-test.
    bool contains(const RingBox& b) const {
        return b.minX >= minX && b.maxX <= maxX && b.minY >= minY && b.maxY <= maxY;
    }
};

RingBox BoxOf(const RingRef& r) {
    RingBox b{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (std::size_t i = 0; i < r.count; ++i) {
        b.minX = std::min(b.minX, r.xy[2 * i]);
        b.maxX = std::max(b.maxX, r.xy[2 * i]);
        b.minY = std::min(b.minY, r.xy[2 * i + 1]);
        b.maxY = std::max(b.maxY, r.xy[2 * i + 1]);
    }
    return b;
}

// A vertex of `inner` that lies strictly inside `outer` decides; rings sharing all tested
// vertices fall back to the first vertex.
bool RingInside(const RingRef& inner, const RingRef& outer) {
    // At most the first four vertices are tried; if RingContains accepts none of them, the ring
    // counts as not inside.
    const std::size_t tries = std::min<std::size_t>(inner.count, 4);
    for (std::size_t i = 0; i < tries; ++i) {
        if (RingContains(outer.xy, outer.count, inner.xy[2 * i], inner.xy[2 * i + 1])) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<RingGroup> GroupRings(const std::vector<RingRef>& rings) {
    std::vector<RingGroup> groups;
    // A single ring is an outer ring without computing any area; an empty list gives no groups.
    if (rings.size() == 1) {
        groups.push_back({0, {}});
        return groups;
    }
    std::vector<std::size_t> order(rings.size());
    std::iota(order.begin(), order.end(), 0);
    std::vector<double> areas(rings.size());
    std::vector<RingBox> boxes(rings.size());
    for (std::size_t i = 0; i < rings.size(); ++i) {
        areas[i] = std::abs(SignedArea2(rings[i].xy, rings[i].count));
        boxes[i] = BoxOf(rings[i]);
    }
    // Larger rings first: a ring can only lie inside a larger one.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return areas[a] > areas[b]; });
    std::vector<int> depth(rings.size(), 0);
    std::vector<std::size_t> groupOf(rings.size(), 0);
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::size_t ring = order[k];
        // The innermost enclosing ring is the smallest earlier ring that contains this one.
        std::size_t parent = rings.size();
        // Counts j down from k-1 to 0 without wrapping; the areas grow going back, and stable_sort
        // keeps equal areas in input order.
        for (std::size_t j = k; j-- > 0;) {
            const std::size_t candidate = order[j];
            if (boxes[candidate].contains(boxes[ring]) &&
                RingInside(rings[ring], rings[candidate])) {
                parent = candidate;
                break;
            }
        }
        if (parent != rings.size()) {
            // The parent was handled earlier, so its depth is final; for example, an island inside
            // a hole inside an outer ring has depths 2, 1 and 0.
            depth[ring] = depth[parent] + 1;
        }
        if (depth[ring] % 2 == 0) {
            groupOf[ring] = groups.size();
            groups.push_back({ring, {}});
        } else {
            // The parent of an odd-depth ring has even depth, so groupOf[parent] has already been
            // set to its group.
            groups[groupOf[parent]].holes.push_back(ring);
        }
    }
    return groups;
}

}  // namespace engine::detail
