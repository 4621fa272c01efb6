#pragma once

#include <memory>

#include "engine/Renderer.h"

namespace engine {

/// A deep copy of one of the map control's renderers (value map, class breaks, dot density,
/// label placer with its background renderer, label renderer); nullptr for null or for a
/// renderer of another kind. Drawing in the background works on such copies, so the caller
/// may change the layer's renderer meanwhile.
std::shared_ptr<Renderer> CopyRenderer(const Renderer* renderer);

}  // namespace engine
