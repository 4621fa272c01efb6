#pragma once

#include "engine/Renderer.h"
#include "engine/Symbol.h"

namespace engine {

/// Whether two symbols, text symbols or renderers draw alike: every property compared, fonts
/// included. Two renderers are alike when both are null, or both are of a kind the map control
/// draws (value map, class breaks, dot density, label placer with its background renderer,
/// label renderer) with the same properties, classes and symbols. Renderers of other kinds are
/// never alike, so nothing drawn with one is taken for unchanged.
bool SameFont(const Font& a, const Font& b);
bool SameSymbol(const Symbol& a, const Symbol& b);
bool SameTextSymbol(const TextSymbol& a, const TextSymbol& b);
bool SameRenderer(const Renderer* a, const Renderer* b);

}  // namespace engine
