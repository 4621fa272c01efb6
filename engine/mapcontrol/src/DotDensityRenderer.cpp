/*
 * Copies and compares dot density renderers: two are equal only when both are of this kind and
 * field, dot size, dot colour, dot value and background flag all match; Accept hands the visitor
 * this exact type.
 */
#include "engine/DotDensityRenderer.h"

#include "engine/RendererVisitor.h"

namespace engine {

std::shared_ptr<Renderer> DotDensityRenderer::Clone() const {
    return std::make_shared<DotDensityRenderer>(*this);
}

bool DotDensityRenderer::Equals(const Renderer& other) const {
    const auto* b = dynamic_cast<const DotDensityRenderer*>(&other);
    return b != nullptr && Field == b->Field && DotSize == b->DotSize && DotColor == b->DotColor &&
           DotValue == b->DotValue && DrawBackground == b->DrawBackground;
}

void DotDensityRenderer::Accept(RendererVisitor& visitor) const {
    visitor.Visit(*this);
}

}  // namespace engine
