#pragma once

namespace engine {

/// Base of the renderers a vector layer may carry (value map, class breaks, dot density,
/// labels). The layer only holds it; drawing code asks the concrete renderer how to draw.
class Renderer {
public:
    virtual ~Renderer() = default;
    /// A number naming the concrete renderer kind, chosen by the renderer classes.
    virtual int Kind() const = 0;
};

}  // namespace engine
