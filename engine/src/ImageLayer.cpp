/*
 * Opens a raster image with GDAL, works out how its pixels map onto map coordinates, and draws any
 * map rectangle of it into an ARGB pixel buffer. Sun raster files are decoded separately and
 * copied into an in-memory GDAL dataset first. SetFile finds and opens the file, lets Impl decide
 * how many bands are drawn and whether they must be stretched, then places the image by a world
 * file, the dataset's own geotransform or, failing both, its pixel grid. Render maps the target
 * area back through the inverse transform, reads only the covered source window at a capped
 * resolution, and samples it once per target pixel. An Impl exists only for a fully opened image,
 * so every accessor checks it first.
 */
#include "engine/ImageLayer.h"

#include <gdal.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <filesystem>

#include "GdalMessages.h"
#include "PathLookup.h"
#include "SunRaster.h"
#include "engine/FiniteCoordinates.h"

namespace engine {

namespace {

// Lower-cases byte by byte, passing each through unsigned char so bytes above 127 never reach
// tolower as negative values; used here only to compare file extensions.
std::string Lower(std::string s) {
    for (char& c : s) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return s;
}

// Builds a MEM dataset from a decoded Sun raster so the layer can read it like any GDAL image:
// three bands when RGB bytes are present, otherwise one band of palette indices with a colour
// table. Returns null when the driver, the dataset or the pixel write fails, which SetFile reports
// as an unreadable image.
GDALDatasetH SunDataset(const detail::SunImage& image) {
    GDALDriverH mem = GDALGetDriverByName("MEM");
    if (mem == nullptr) {
        return nullptr;
    }
    const bool rgb = !image.rgb.empty();
    GDALDatasetH ds =
        GDALCreate(mem, "", image.width, image.height, rgb ? 3 : 1, GDT_Byte, nullptr);
    if (ds == nullptr) {
        return nullptr;
    }
    CPLErr err = CE_None;
    if (rgb) {
        int bands[3] = {1, 2, 3};
        // The RGB buffer is interleaved by pixel, with band values 1 byte apart, pixels 3 bytes
        // apart and rows 3 × width bytes apart, so one call fills all three bands.
        err = GDALDatasetRasterIO(ds, GF_Write, 0, 0, image.width, image.height,
                                  const_cast<std::uint8_t*>(image.rgb.data()), image.width,
                                  image.height, GDT_Byte, 3, bands, 3, 3 * image.width, 1);
    } else {
        GDALRasterBandH band = GDALGetRasterBand(ds, 1);
        err = GDALRasterIO(band, GF_Write, 0, 0, image.width, image.height,
                           const_cast<std::uint8_t*>(image.pixels.data()), image.width,
                           image.height, GDT_Byte, 0, 0);
        // Each palette entry becomes a fully opaque colour at its own index.
        GDALColorTableH table = GDALCreateColorTable(GPI_RGB);
        for (std::size_t i = 0; i < image.palette.size(); ++i) {
            const GDALColorEntry entry{image.palette[i][0], image.palette[i][1],
                                       image.palette[i][2], 255};
            GDALSetColorEntry(table, static_cast<int>(i), &entry);
        }
        GDALSetRasterColorTable(band, table);
        GDALDestroyColorTable(table);
    }
    if (err != CE_None) {
        GDALClose(ds);
        return nullptr;
    }
    return ds;
}

}  // namespace

// State of one opened image; the dataset is closed with it. `transform` maps pixel (col, row) to x
// = t[0] + col·t[1] + row·t[2], y = t[3] + col·t[4] + row·t[5], and `inverse` maps map coordinates
// back to pixels.
struct ImageLayer::Impl {
    GDALDatasetH dataset = nullptr;
    double transform[6] = {0, 1, 0, 0, 0, -1};
    double inverse[6] = {0, 1, 0, 0, 0, -1};
    int width = 0;
    int height = 0;
    int bands = 0;
    int channels = 1;  // bands drawn: 1 (grey or palette), 3 (RGB) or 4 (RGBA)
    // Bands of more than 8 bits (elevations, 16-bit scans) are stretched from their lowest to
    // their highest value onto 0 to 255; reading them as bytes would clip almost everything.
    bool stretch = false;
    // Stretch range per channel, filled by SetUpChannels and used by ReadWindow; only the first
    // three entries are used for scaling.
    double low[4] = {0, 0, 0, 0};
    double high[4] = {255, 255, 255, 255};

    ~Impl() {
        if (dataset != nullptr) {
            GDALClose(dataset);
        }
    }

    // Needs dataset and bands set first. One or two bands draw a single channel, three draw RGB,
    // five or more draw only the first four; whether to stretch is judged from band 1 alone.
    void SetUpChannels() {
        channels = bands >= 3 ? std::min(bands, 4) : 1;
        stretch = GDALGetRasterDataType(GDALGetRasterBand(dataset, 1)) != GDT_Byte;
        for (int c = 0; stretch && c < std::min(channels, 3); ++c) {
            double minMax[2] = {0, 255};
            // The quiet handler keeps a failed min/max computation from producing GDAL messages;
            // approximate statistics are accepted, and a failure or a non-finite bound falls back
            // to 0 or 255.
            CPLPushErrorHandler(CPLQuietErrorHandler);
            const CPLErr err =
                GDALComputeRasterMinMax(GDALGetRasterBand(dataset, c + 1), TRUE, minMax);
            CPLPopErrorHandler();
            low[c] = err == CE_None && std::isfinite(minMax[0]) ? minMax[0] : 0.0;
            high[c] = err == CE_None && std::isfinite(minMax[1]) ? minMax[1] : 255.0;
            // A flat band, say all 7, would make ReadWindow divide by zero; widening it to 7 to 8
            // draws every cell as 0 instead.
            if (!(high[c] > low[c])) {
                high[c] = low[c] + 1.0;
            }
        }
        high[3] = 255.0;  // alpha keeps its meaning
    }

    /// Reads the source window (x0, y0)-(x1, y1) scaled to bw × bh cells into `bytes`
    /// (`channels` per cell); `hidden` marks cells without data (the no-data value of a single
    /// band, or a value that is not a number).
    bool ReadWindow(int x0, int y0, int x1, int y1, int bw, int bh,
                    std::vector<std::uint8_t>& bytes, std::vector<std::uint8_t>& hidden) const {
        // The window must lie inside the image and bw, bh must be positive; Render ensures both.
        const std::size_t cells = static_cast<std::size_t>(bw) * static_cast<std::size_t>(bh);
        const auto n = static_cast<std::size_t>(channels);
        std::vector<float> values;
        bytes.assign(cells * n, 0);
        if (stretch) {
            values.resize(cells * n);
        }
        // Stretched images are read as floats and scaled into `bytes` below; others go straight
        // into `bytes`. Spacing is pixel-interleaved: channel values `size` apart, cells
        // channels·size apart, rows bw·channels·size apart.
        const GDALDataType type = stretch ? GDT_Float32 : GDT_Byte;
        const GSpacing size = stretch ? sizeof(float) : 1;
        int bandList[4] = {1, 2, 3, 4};
        GDALRasterIOExtraArg extra;
        INIT_RASTERIO_EXTRA_ARG(extra);
        // Nearest neighbour picks existing source values, so palette indices and no-data values
        // survive GDAL scaling the window down to bw × bh.
        extra.eResampleAlg = GRIORA_NearestNeighbour;
        CPLPushErrorHandler(CPLQuietErrorHandler);
        const CPLErr err = GDALDatasetRasterIOEx(
            dataset, GF_Read, x0, y0, x1 - x0, y1 - y0,
            stretch ? static_cast<void*>(values.data()) : static_cast<void*>(bytes.data()), bw, bh,
            type, channels, bandList, channels * size, bw * channels * size, size, &extra);
        CPLPopErrorHandler();
        if (err != CE_None) {
            return false;
        }
        // No-data is honoured only for single-channel images; the value is compared as a float
        // because stretched cells were read as floats.
        int hasNoData = FALSE;
        const double noData = GDALGetRasterNoDataValue(GDALGetRasterBand(dataset, 1), &hasNoData);
        const bool checkNoData = channels == 1 && hasNoData;
        hidden.assign(cells, 0);
        for (std::size_t i = 0; i < cells; ++i) {
            const double first =
                stretch ? static_cast<double>(values[i * n]) : static_cast<double>(bytes[i * n]);
            if (std::isnan(first) || (checkNoData && first == static_cast<float>(noData))) {
                hidden[i] = 1;
            }
            for (std::size_t c = 0; stretch && c < n; ++c) {
                const double v = values[i * n + c];
                // Example: with low 100 and high 1100, a value of 600 gives 500 / 1000 × 255 =
                // 127.5, rounded to 128; values outside the range clamp to 0 or 255, and the alpha
                // channel (c = 3) is only clamped.
                const double scaled = c < 3 ? (v - low[c]) / (high[c] - low[c]) * 255.0 : v;
                bytes[i * n + c] = static_cast<std::uint8_t>(
                    std::isnan(scaled) ? 0.0 : std::clamp(std::round(scaled), 0.0, 255.0));
            }
        }
        return true;
    }

    /// False when a corner of the placed image is refused (see FiniteCoordinates.h); such an
    /// image is placed by its pixels instead.
    bool UsablePlacement() const {
        for (const double px : {0.0, static_cast<double>(width)}) {
            for (const double py : {0.0, static_cast<double>(height)}) {
                if (!IsUsablePoint(transform[0] + px * transform[1] + py * transform[2],
                                   transform[3] + px * transform[4] + py * transform[5])) {
                    return false;
                }
            }
        }
        return true;
    }

    // Candidate world-file extensions in order: first and last letter of the image's extension
    // plus w, the whole extension plus w, then wld; photo.tif tries tfw, tifw and wld. A world
    // file found here wins over the dataset's own geotransform.
    void Place(const std::string& path) {
        const std::filesystem::path p(path);
        const std::string ext = Lower(p.extension().string());
        const std::string bare = ext.empty() ? "" : ext.substr(1);
        std::vector<std::string> candidates;
        if (bare.size() >= 2) {
            candidates.push_back(std::string{bare.front(), bare.back()} + "w");
        }
        candidates.push_back(bare + "w");
        candidates.push_back("wld");
        if (bare == "bmp" || bare == "dib") {
            candidates.push_back("bpw");
        }
        bool placed = false;
        for (const auto& extension : candidates) {
            const std::string world = detail::FindSibling(path, extension);
            if (!world.empty()) {
                const std::filesystem::path w(world);
                // GDALReadWorldFile takes the base path and the extension separately, so the found
                // name is split into both.
                const std::string worldExt = w.extension().string().substr(1);
                if (GDALReadWorldFile((w.parent_path() / w.stem()).string().c_str(),
                                      worldExt.c_str(), transform)) {
                    placed = true;
                    break;
                }
            }
        }
        if (!placed && GDALGetGeoTransform(dataset, transform) == CE_None) {
            placed = true;
        }
        if (!placed || !UsablePlacement()) {
            // Pixel placement puts the top-left corner at (0, height): a 100 × 50 image covers x 0
            // to 100 and y 0 to 50, rows running downward.
            const double pixels[6] = {0, 1, 0, static_cast<double>(height), 0, -1};
            std::copy(pixels, pixels + 6, transform);
        }
        // A transform that cannot be inverted, such as one with zero pixel size, also falls back
        // to pixel placement, whose determinant is −1 so its inverse exists.
        if (!GDALInvGeoTransform(transform, inverse)) {
            const double pixels[6] = {0, 1, 0, static_cast<double>(height), 0, -1};
            std::copy(pixels, pixels + 6, transform);
            (void)!GDALInvGeoTransform(transform, inverse);
        }
    }
};

ImageLayer::ImageLayer() = default;

ImageLayer::ImageLayer(const std::string& file) {
    SetFile(file);
}

ImageLayer::~ImageLayer() = default;

// The previous image is dropped first, so a failed call leaves the layer invalid with `error_` set
// while `file_` still names the requested file.
bool ImageLayer::SetFile(const std::string& file) {
    file_ = file;
    error_.clear();
    impl_.reset();
    try {
        detail::InitialiseGdal();
        const detail::GdalMessages messages;
        const std::string path = detail::FindPath(file);
        if (path.empty()) {
            error_ = "not found: " + file;
            return false;
        }
        auto impl = std::make_unique<Impl>();
        const std::string ext = Lower(std::filesystem::path(path).extension().string());
        // Sun raster extensions are decoded by the layer's own reader instead of GDAL.
        if (ext == ".rs" || ext == ".ras" || ext == ".sun") {
            detail::SunImage image;
            if (!detail::ReadSunRaster(path, image, error_)) {
                return false;
            }
            impl->dataset = SunDataset(image);
        } else {
            impl->dataset =
                GDALOpenEx(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY | GDAL_OF_VERBOSE_ERROR,
                           nullptr, nullptr, nullptr);
        }
        // A dataset with no raster bands counts as unreadable; the MrSID text is used only when no
        // earlier error was recorded.
        if (impl->dataset == nullptr || GDALGetRasterCount(impl->dataset) < 1) {
            if (error_.empty() && ext == ".sid" && GDALGetDriverByName("MrSID") == nullptr) {
                error_ = "this GDAL has no MrSID driver: " + path;
            } else if (error_.empty()) {
                error_ = messages.With("not a readable image: " + path);
            }
            return false;
        }
        // Size and band count must be set before SetUpChannels and Place, whose pixel fallback
        // uses the height.
        impl->width = GDALGetRasterXSize(impl->dataset);
        impl->height = GDALGetRasterYSize(impl->dataset);
        impl->bands = GDALGetRasterCount(impl->dataset);
        impl->SetUpChannels();
        impl->Place(path);
        // The layer takes the Impl only once it is fully set up, so Valid never sees a half-built
        // image.
        impl_ = std::move(impl);
        Name = std::filesystem::path(path).stem().string();
        return true;
    } catch (const std::exception& e) {
        error_ = e.what();
        impl_.reset();
        return false;
    }
}

bool ImageLayer::Valid() const {
    return impl_ != nullptr;
}

// All four corners are included because a rotated or flipped transform can put any of them at an
// edge. An invalid layer gives a default Rectangle rather than Nothing().
Rectangle ImageLayer::Extent() const {
    if (!impl_) {
        return Rectangle();
    }
    Rectangle r = Rectangle::Nothing();
    const double* t = impl_->transform;
    for (const auto& [px, py] :
         {std::pair<double, double>{0, 0},
          {static_cast<double>(impl_->width), 0},
          {0, static_cast<double>(impl_->height)},
          {static_cast<double>(impl_->width), static_cast<double>(impl_->height)}}) {
        r.Include(Point{t[0] + px * t[1] + py * t[2], t[3] + px * t[4] + py * t[5]});
    }
    return r;
}

int ImageLayer::PixelWidth() const {
    return impl_ ? impl_->width : 0;
}
int ImageLayer::PixelHeight() const {
    return impl_ ? impl_->height : 0;
}
int ImageLayer::BandCount() const {
    return impl_ ? impl_->bands : 0;
}
// The length of one pixel step along a row, so rotation does not shrink it: t[1] = 3 and t[4] = 4
// give 5.
double ImageLayer::PixelSizeX() const {
    return impl_ ? std::hypot(impl_->transform[1], impl_->transform[4]) : 0;
}
double ImageLayer::PixelSizeY() const {
    return impl_ ? std::hypot(impl_->transform[2], impl_->transform[5]) : 0;
}

// Returns false only for an invalid layer, a non-positive size, an unusable area or a failed read;
// an area that misses the image yields true with every pixel 0, fully transparent.
bool ImageLayer::Render(const Rectangle& area, int width, int height,
                        std::vector<std::uint32_t>& pixels) const {
    if (!impl_ || width <= 0 || height <= 0 || !IsUsableExtent(area)) {
        return false;
    }
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u);
    const double* inv = impl_->inverse;
    // The source window under the area.
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const auto& [x, y] :
         {std::pair{area.Left, area.Top}, std::pair{area.Right, area.Top},
          std::pair{area.Left, area.Bottom}, std::pair{area.Right, area.Bottom}}) {
        const double px = inv[0] + x * inv[1] + y * inv[2];
        const double py = inv[3] + x * inv[4] + y * inv[5];
        minX = std::min(minX, px), maxX = std::max(maxX, px);
        minY = std::min(minY, py), maxY = std::max(maxY, py);
    }
    if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) ||
        !std::isfinite(maxY)) {
        return true;  // the image is so far from the area that nothing of it shows
    }
    // The window is widened to whole pixels and clamped to the image, so an area partly off the
    // image reads only the overlap.
    const int x0 = static_cast<int>(std::clamp(std::floor(minX), 0.0, double(impl_->width)));
    const int y0 = static_cast<int>(std::clamp(std::floor(minY), 0.0, double(impl_->height)));
    const int x1 = static_cast<int>(std::clamp(std::ceil(maxX), 0.0, double(impl_->width)));
    const int y1 = static_cast<int>(std::clamp(std::ceil(maxY), 0.0, double(impl_->height)));
    if (x1 <= x0 || y1 <= y0) {
        return true;
    }
    // Read no more source pixels than twice the target size; GDAL picks overviews itself.
    const int bw = std::min(x1 - x0, 2 * width);
    const int bh = std::min(y1 - y0, 2 * height);
    const int channels = impl_->channels;
    std::vector<std::uint8_t> buffer, hidden;
    if (!impl_->ReadWindow(x0, y0, x1, y1, bw, bh, buffer, hidden)) {
        return false;
    }
    // The colour table applies only to unstretched single-band images; otherwise a single channel
    // is drawn as a grey ramp where index i becomes grey level i.
    GDALColorTableH table = channels == 1 && !impl_->stretch
                                ? GDALGetRasterColorTable(GDALGetRasterBand(impl_->dataset, 1))
                                : nullptr;
    std::uint32_t palette[256];
    for (int i = 0; i < 256; ++i) {
        std::uint32_t rgb =
            0xFF000000u | (std::uint32_t(i) << 16) | (std::uint32_t(i) << 8) | std::uint32_t(i);
        if (table != nullptr && i < GDALGetColorEntryCount(table)) {
            const GDALColorEntry* e = GDALGetColorEntry(table, i);
            // Alpha comes from c4, so palette entries marked transparent stay transparent.
            rgb = (std::uint32_t(std::clamp<short>(e->c4, 0, 255)) << 24) |
                  (std::uint32_t(std::clamp<short>(e->c1, 0, 255)) << 16) |
                  (std::uint32_t(std::clamp<short>(e->c2, 0, 255)) << 8) |
                  std::uint32_t(std::clamp<short>(e->c3, 0, 255));
        }
        palette[i] = rgb;
    }
    // TransparentColor holds red in its low byte and blue in its third; swapping gives the
    // 0xRRGGBB order of drawn pixels, so 0x0000FF becomes 0xFF0000.
    const std::uint32_t transparentRgb = ((TransparentColor & 0xFF) << 16) |
                                         (TransparentColor & 0xFF00) |
                                         ((TransparentColor >> 16) & 0xFF);
    // Scale from window pixels to buffer cells: a 4000-column window drawn 500 wide is read 1000
    // cells wide, so sx = 0.25 and window column 2000 lands in cell 500.
    const double sx = double(bw) / (x1 - x0);
    const double sy = double(bh) / (y1 - y0);
    for (int j = 0; j < height; ++j) {
        // Each target pixel samples at its centre, with rows running from the area's top downward.
        const double y = area.Top - (j + 0.5) * area.Height() / height;
        for (int i = 0; i < width; ++i) {
            const double x = area.Left + (i + 0.5) * area.Width() / width;
            const double px = inv[0] + x * inv[1] + y * inv[2];
            const double py = inv[3] + x * inv[4] + y * inv[5];
            // Written so that a NaN fails too: only source pixels inside the window are cast.
            if (!(px >= x0 && py >= y0 && px < x1 && py < y1)) {
                continue;
            }
            // The min keeps rounding at the window's far edge from giving an index of bw or bh.
            const int bx = std::min(bw - 1, static_cast<int>((px - x0) * sx));
            const int by = std::min(bh - 1, static_cast<int>((py - y0) * sy));
            const std::size_t cell = static_cast<std::size_t>(by) * bw + bx;
            if (hidden[cell] != 0) {
                continue;  // cells without data are not drawn
            }
            const std::uint8_t* s = &buffer[cell * channels];
            std::uint32_t argb = channels == 1 ? palette[s[0]]
                                               : 0xFF000000u | (std::uint32_t(s[0]) << 16) |
                                                     (std::uint32_t(s[1]) << 8) | s[2];
            if (channels == 4) {
                argb = (argb & 0x00FFFFFFu) | (std::uint32_t(s[3]) << 24);
            }
            // Matching ignores alpha, and a matched pixel is written fully transparent.
            if (Transparent && (argb & 0x00FFFFFFu) == transparentRgb) {
                argb = 0;
            }
            pixels[static_cast<std::size_t>(j) * width + i] = argb;
        }
    }
    return true;
}

}  // namespace engine
