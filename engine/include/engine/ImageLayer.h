#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Layer.h"

namespace engine {

/// An image placed on the map: any raster GDAL reads (BMP, TIFF, JPEG, BIL/BIP/BSQ with their
/// .hdr, ERDAS .img/.lan, ...), MrSID where the local GDAL has that driver, and Sun raster files
/// (.rs, .ras, .sun), which the engine decodes itself. The image is placed by its world file
/// (.bpw, .tfw, .jgw, .wld, the first and last letters of the extension + "w", or the
/// extension + "w"), else by its own georeferencing, else pixel for pixel with its lower left
/// corner at (0, 0). Colours are 24-bit numbers blue × 65536 + green × 256 + red.
class ImageLayer : public Layer {
public:
    ImageLayer();
    explicit ImageLayer(const std::string& file);
    ~ImageLayer() override;

    bool SetFile(const std::string& file) override;
    bool Valid() const override;
    int LayerType() const override { return 1; }
    Rectangle Extent() const override;

    /// When set, pixels of `TransparentColor` are not drawn.
    bool Transparent = false;
    std::uint32_t TransparentColor = 0;

    int PixelWidth() const;
    int PixelHeight() const;
    int BandCount() const;
    /// Pixel size in map units along x and y (from the world file or georeferencing).
    double PixelSizeX() const;
    double PixelSizeY() const;

    /// Draws the part of the image inside `area` into `pixels` (width × height, rows from the
    /// top, each 0xAARRGGBB): the nearest source pixel for each target pixel, alpha 0 outside
    /// the image, on cells marked as having no data and, when `Transparent`, on
    /// `TransparentColor`. Rotated world files are
    /// honoured. False when the layer is not valid or the size is not positive.
    bool Render(const Rectangle& area, int width, int height,
                std::vector<std::uint32_t>& pixels) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
