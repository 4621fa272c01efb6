#pragma once

#include <cstddef>
#include <vector>

namespace engine::detail {

/// One ring given as interleaved x, y coordinates.
struct RingRef {
    const double* xy = nullptr;
    std::size_t count = 0;
};

/// An outer ring and the holes that belong to it, as indexes into the ring list.
struct RingGroup {
    std::size_t outer = 0;
    std::vector<std::size_t> holes;
};

/// Groups rings into polygons by nesting depth: a ring inside an even number of other rings is
/// an outer ring, one inside an odd number is a hole of the innermost ring around it. Ring
/// orientation is ignored, so files with wrongly wound rings still give sensible polygons.
std::vector<RingGroup> GroupRings(const std::vector<RingRef>& rings);

}  // namespace engine::detail
