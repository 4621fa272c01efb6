#pragma once

#include <cstddef>
#include <functional>

#include "engine/MapLayer.h"
#include "engine/SpatialJoin.h"

namespace queriesbench {

/// The spatial query as the program runs it: destination, origin, relation; answers the number
/// of features selected.
using SpatialQuery =
    std::function<std::size_t(const engine::MapLayer& destination, const engine::MapLayer& origin,
                              const engine::JoinRelation& relation)>;

/// The same relation as a plain join written with GEOS's STRtree and prepared geometries: the
/// number of destination features related to any origin feature.
std::size_t PlainGeosJoin(const engine::MapLayer& destination, const engine::MapLayer& origin,
                          const engine::JoinRelation& relation);

/// Times both and prints them with their ratio and whether they agree.
void CompareJoin(const char* label, const engine::MapLayer& destination,
                 const engine::MapLayer& origin, const engine::JoinRelation& relation,
                 const SpatialQuery& query);

}  // namespace queriesbench
