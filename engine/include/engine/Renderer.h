#pragma once

#include <memory>

namespace engine {

class RendererVisitor;

/// Base of the renderers a vector layer may carry (value map, class breaks, dot density,
/// labels). The layer only holds it; the renderers and `RendererVisitor`, the one list of their
/// kinds, belong to the map control, and code that treats the kinds differently visits them.
class Renderer {
public:
    virtual ~Renderer() = default;

    /// A deep copy. Drawing in the background works on copies, so the caller may change the
    /// layer's renderer meanwhile.
    virtual std::shared_ptr<Renderer> Clone() const = 0;
    /// Whether `other` draws alike: a renderer of the same kind with the same properties,
    /// classes and symbols, fonts included.
    virtual bool Equals(const Renderer& other) const = 0;
    /// Calls the visitor's `Visit` for this renderer's kind.
    virtual void Accept(RendererVisitor& visitor) const = 0;
};

}  // namespace engine
