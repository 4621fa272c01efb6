#pragma once

namespace engine {

/// The numbers `Renderer::Kind()` answers for the map control's renderers. The first three
/// match the renderer kinds the viewer stores for a layer.
enum class RendererKind : int {
    ValueMap = 1,
    ClassBreaks = 2,
    DotDensity = 3,
    LabelPlacer = 4,
    LabelRenderer = 5,
};

}  // namespace engine
