#pragma once

// Small vector layers for rendering tests, written with OGR into a temporary folder and opened
// as engine layers.
#include <QImage>
#include <QRect>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/LayerDrawing.h"
#include "engine/MapLayer.h"

namespace testlayers {

// Colours as the engine numbers them: blue × 65536 + green × 256 + red.
inline constexpr std::uint32_t White = 0xFFFFFF;
inline constexpr std::uint32_t Red = 0x0000FF;
inline constexpr std::uint32_t Blue = 0xFF0000;
inline constexpr std::uint32_t Green = 0x00FF00;

struct Feature {
    std::string Wkt;
    std::string Name;
    double Value = 0.0;
};

/// Writes a shapefile `name`.shp into `folder` with the fields NAME (text) and VALUE (real);
/// returns its path ("" on failure).
std::string WriteShapefile(const std::string& folder, const std::string& name,
                           const std::vector<Feature>& features);

/// Writes and opens the layer.
std::unique_ptr<engine::MapLayer> MakeLayer(const std::string& folder, const std::string& name,
                                            const std::vector<Feature>& features);

/// Draws one layer on a white image of the given size showing `extent`.
QImage Render(const engine::Layer& layer, const engine::Rectangle& extent, int width, int height);

/// The pixel as a 24-bit colour number.
std::uint32_t At(const QImage& image, int x, int y);

/// Where `shown` differs from `picture` along row `y`: the places where something drawn over the
/// picture (a rubber band) crosses the row, each counted once however wide it is.
int RowCrossings(const QImage& shown, const QImage& picture, int y);

/// The box holding every pixel near `color` (smoothed text edges count) and their number.
struct Ink {
    QRect Box;
    int Count = 0;
};
Ink InkOf(const QImage& image, std::uint32_t color);

}  // namespace testlayers
