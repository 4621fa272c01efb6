#pragma once

#include <QString>

namespace engine {
struct Symbol;
class ValueMapRenderer;
class ClassBreaksRenderer;
}  // namespace engine

namespace korvalen {

class ImageList;

// The legend pictures of layer rows: each symbol drawn by the map's own
// painters (engine::LegendPicture) and stored in an image list under the key
// "_" + layer id + "_" + row. The symbols are drawn from copies, so a line's
// band never changes the real symbol. Nothing is drawn for an empty layer id.
class frmRender {
public:
    // The picture of one symbol under row `index`; false when `layerId` is empty.
    static bool GenerarSymbolUnic(const engine::Symbol& symbol, const QString& layerId,
                                  ImageList& images, int index);
    // The pictures of a renderer's class symbols 0 … count − 1 under the rows
    // of the same numbers (count is clamped to the renderer's classes); false
    // when `layerId` is empty.
    static bool GenerarSymbolMultiple(const engine::ValueMapRenderer& renderer, int count,
                                      const QString& layerId, ImageList& images);
    static bool GenerarSymbolMultiple(const engine::ClassBreaksRenderer& renderer, int count,
                                      const QString& layerId, ImageList& images);
};

}  // namespace korvalen
