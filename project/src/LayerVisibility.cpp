/*
 * Answers whether a layer record is drawn at a given scale and computes the map's current scale
 * from the extent width and the window width.
 */
#include "project/LayerVisibility.h"

#include "engine/Map.h"
#include "foundation/ScaleMath.h"
#include "project/LayerRecord.h"

namespace korvalen {

bool DrawnAtScale(const LayerRecord& record, double scale) {
    return record.visible && InScaleRange(scale, record.minScale, record.maxScale);
}

double ViewScale(const engine::Map& map) {
    // A map with no layers gives a scale of 0.0.
    if (map.Layers().Count() == 0) {
        return 0.0;
    }
    return ComputeScale(map.Extent().Width(), map.width() * map.TwipsPerPixelX());
}

}  // namespace korvalen
