#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Renderer.h"

namespace engine {

/// Draws polygons with one dot for every `DotValue` units of their numeric `Field`, scattered
/// at random inside the polygon (the same places at every redraw), each dot a square `DotSize`
/// pixels wide in `DotColor`. With `DrawBackground` the polygons are first drawn with the
/// layer's own symbol. A polygon gets no more dots than it covers pixels, so a huge value or a
/// tiny `DotValue` cannot stall drawing.
class DotDensityRenderer : public Renderer {
public:
    std::shared_ptr<Renderer> Clone() const override;
    bool Equals(const Renderer& other) const override;
    void Accept(RendererVisitor& visitor) const override;

    std::string Field;
    int DotSize = 1;
    std::uint32_t DotColor = 0;
    double DotValue = 100.0;
    bool DrawBackground = true;
};

}  // namespace engine
