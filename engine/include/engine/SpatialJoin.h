#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class MapLayer;

/// Told how a long join advances; answers whether to go on.
class JoinProgress {
public:
    virtual ~JoinProgress() = default;
    /// `done` of `total` steps are finished; false stops the join, which then answers what it
    /// found so far.
    virtual bool Continue(std::size_t done, std::size_t total) = 0;
};

/// The relation a join looks for: a `SearchMethod` number, or a distance.
struct JoinRelation {
    int method = 6;
    /// Set: "within this distance" (map units, negative counts as 0) and `method` is unused.
    std::optional<double> distance;
};

struct JoinResult {
    /// Target layer rows, ascending.
    std::vector<std::uint32_t> rows;
    /// False when the progress object stopped the join before the end.
    bool complete = true;
    /// False for an unknown method or a distance that is not a number.
    bool valid = true;
};

/// The rows of `target` related to any of the `sourceRows` of `source`: the union of
/// `target.SearchShape(feature shape, method, "")` (or `SearchByDistance`) over every source
/// feature, pair for pair the same tests, but run as one join: each target feature is tested
/// against the source features near it until one relates, so that a target found once is not
/// tested again. `progress` (may be null) is asked about two hundred times along the way.
JoinResult SpatialJoin(const MapLayer& target, const MapLayer& source,
                       const std::vector<std::uint32_t>& sourceRows, const JoinRelation& relation,
                       JoinProgress* progress = nullptr);

}  // namespace engine
