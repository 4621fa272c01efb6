/*
 * Makes a copy of a renderer by switching on its Kind and copy-constructing the matching concrete
 * type, so the result is a separate renderer object from the original. A null input, or a Kind
 * outside the listed ones, gives null. A label placer's background renderer is copied recursively
 * the same way, unless that background is itself a label placer or label renderer, in which case
 * it is dropped.
 */
#include "engine/RendererCopy.h"

#include "engine/ClassBreaksRenderer.h"
#include "engine/DotDensityRenderer.h"
#include "engine/LabelPlacer.h"
#include "engine/LabelRenderer.h"
#include "engine/ValueMapRenderer.h"

namespace engine {

std::shared_ptr<Renderer> CopyRenderer(const Renderer* renderer) {
    if (renderer == nullptr) {
        return nullptr;
    }
    // Each static_cast relies on Kind matching the object's real type; a mismatched Kind would
    // copy the wrong type.
    switch (static_cast<RendererKind>(renderer->Kind())) {
        case RendererKind::ValueMap:
            return std::make_shared<ValueMapRenderer>(
                static_cast<const ValueMapRenderer&>(*renderer));
        case RendererKind::ClassBreaks:
            return std::make_shared<ClassBreaksRenderer>(
                static_cast<const ClassBreaksRenderer&>(*renderer));
        case RendererKind::DotDensity:
            return std::make_shared<DotDensityRenderer>(
                static_cast<const DotDensityRenderer&>(*renderer));
        case RendererKind::LabelPlacer: {
            auto copy = std::make_shared<LabelPlacer>(static_cast<const LabelPlacer&>(*renderer));
            // Drawing ignores a background that is itself a label object; not copying it also
            // keeps a placer that names itself as its background from copying without end.
            const Renderer* background = copy->BackgroundRenderer.get();
            const bool labels =
                background != nullptr &&
                (background->Kind() == static_cast<int>(RendererKind::LabelPlacer) ||
                 background->Kind() == static_cast<int>(RendererKind::LabelRenderer));
            copy->BackgroundRenderer = labels ? nullptr : CopyRenderer(background);
            return copy;
        }
        case RendererKind::LabelRenderer:
            return std::make_shared<LabelRenderer>(static_cast<const LabelRenderer&>(*renderer));
    }
    // Reached only for a Kind value outside the enumerators, since the switch has no default.
    return nullptr;
}

}  // namespace engine
