#pragma once

#include <atomic>

#include "engine/MapTransform.h"
#include "engine/Shapes.h"
#include "engine/Symbol.h"

class QPainter;

namespace engine {

class Layer;
class MapLayer;
class ImageLayer;
class Renderer;

/// Where and how a layer is drawn: the painter (already placed so that device (0, 0) is the
/// map's top-left corner), the map-to-device transform, the device's pixels per 96-dpi screen
/// pixel for symbol sizes, and an optional flag that, once set, stops drawing early.
struct DrawContext {
    QPainter* Painter = nullptr;
    MapTransform Transform;
    double SymbolScale = 1.0;
    const std::atomic<bool>* Cancel = nullptr;

    bool Cancelled() const { return Cancel != nullptr && Cancel->load(std::memory_order_relaxed); }
};

/// Draws one layer of any kind; invisible or invalid layers draw nothing. Returns false when
/// drawing stopped because `Cancel` was set.
bool DrawLayer(const Layer& layer, const DrawContext& context);

/// Draws a vector layer's features in feature order with `renderer` (the layer's symbol when
/// it is null), then its labels when the renderer is a label placer or label renderer.
bool DrawVectorLayer(const MapLayer& layer, const Renderer* renderer, const DrawContext& context);

/// The two halves of `DrawVectorLayer`, for drawing the features away from the user-interface
/// thread and the labels on it: the features as the renderer says (for label objects, the
/// background they draw, see LabelPlacer.h and LabelRenderer.h), and the labels alone.
bool DrawVectorFeatures(const MapLayer& layer, const Renderer* renderer,
                        const DrawContext& context);
bool DrawVectorLabels(const MapLayer& layer, const Renderer* renderer, const DrawContext& context);

/// Draws an image layer, reading only as many pixels as the surface shows.
bool DrawImageLayer(const ImageLayer& layer, const DrawContext& context);

/// Draws one shape with a symbol: points with the marker painter, lines with the line
/// painter, polygons, rectangles and ellipses with the fill painter (or their outline with the
/// line painter when the symbol is a line symbol).
void DrawShapeWith(const DrawContext& context, const Shape& shape, const Symbol& symbol);

}  // namespace engine
