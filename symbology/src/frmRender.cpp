/*
 * Draws legend pictures for a layer into an image list, storing each under LegendImageKey(layer
 * id, row). A single symbol goes to the row the caller names, and a renderer fills rows 0 upward
 * with one picture per value or class. Each call refuses an empty layer id and then returns false
 * without adding anything.
 */
#include "symbology/frmRender.h"

#include <algorithm>

#include "engine/ClassBreaksRenderer.h"
#include "engine/LegendPicture.h"
#include "engine/ValueMapRenderer.h"
#include "project/ImageList.h"

namespace korvalen {

namespace {

template <typename SymbolAt>
bool GenerateRows(int count, const QString& layerId, ImageList& images, SymbolAt symbolAt) {
    if (layerId.isEmpty()) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        images.Add(LegendImageKey(layerId, i), engine::LegendPicture(symbolAt(i)));
    }
    return true;
}

}  // namespace

bool frmRender::GenerarSymbolUnic(const engine::Symbol& symbol, const QString& layerId,
                                  ImageList& images, int index) {
    if (layerId.isEmpty()) {
        return false;
    }
    images.Add(LegendImageKey(layerId, index), engine::LegendPicture(symbol));
    return true;
}

bool frmRender::GenerarSymbolMultiple(const engine::ValueMapRenderer& renderer, int count,
                                      const QString& layerId, ImageList& images) {
    // The count is clamped to the renderer's values. Asking for more rows than there are values
    // draws one picture per value, and a negative count draws none but still returns true.
    return GenerateRows(std::clamp(count, 0, renderer.ValueCount()), layerId, images,
                        [&](int i) { return renderer.Symbol(i); });
}

bool frmRender::GenerarSymbolMultiple(const engine::ClassBreaksRenderer& renderer, int count,
                                      const QString& layerId, ImageList& images) {
    // A renderer with N breaks has N + 1 classes, so the count is clamped to 0…BreakCount() + 1.
    // With 4 breaks, a requested 10 yields 5 pictures and a negative count yields none.
    return GenerateRows(std::clamp(count, 0, renderer.BreakCount() + 1), layerId, images,
                        [&](int i) { return renderer.Symbol(i); });
}

}  // namespace korvalen
