#pragma once

#include <memory>

#include "engine/MapLayer.h"

namespace queriesbench {

/// The three benchmark layers, open.
struct Layers {
    std::unique_ptr<engine::MapLayer> points, polygons, lines;
};

/// Times the spatial queries' joins and the plain GEOS join; prints both and the ratio.
void RunJoins(const Layers& layers);

}  // namespace queriesbench
