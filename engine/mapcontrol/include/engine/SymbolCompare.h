#pragma once

#include "engine/Renderer.h"
#include "engine/Symbol.h"

namespace engine {

/// Whether two symbols, text symbols or renderers draw alike: every property compared, fonts
/// included. Two renderers are alike when both are null, or when `Renderer::Equals` finds them
/// of the same kind with the same properties, classes and symbols.
bool SameFont(const Font& a, const Font& b);
bool SameSymbol(const Symbol& a, const Symbol& b);
bool SameTextSymbol(const TextSymbol& a, const TextSymbol& b);
bool SameRenderer(const Renderer* a, const Renderer* b);

}  // namespace engine
