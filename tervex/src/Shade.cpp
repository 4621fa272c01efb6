// Shading a colour bitmap with an illumination model into a 24-bit shaded-relief bitmap.

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <vector>

#include "CellCodec.h"
#include "FileUtil.h"
#include "GridMath.h"
#include "Passes.h"

namespace tervex {
namespace detail {
namespace {

constexpr int32_t kMaxLimit = 100;

/// d = round(L / 100 x (s - 50)) for a rounded model value s; false when s is not a number.
inline bool shadeStep(double modelValue, int32_t limit, int& d) {
    const double s = roundHalfEven(modelValue);
    const double step = roundHalfEven(limit / 100.0 * (s - 50));
    if (std::isnan(step))
        return false;
    // Beyond +-50 every component reaches white or black, the same as at +-50.
    d = static_cast<int>(std::clamp(step, -50.0, 50.0));
    return true;
}

inline int shadeWithStep(int col, int d) {
    const double e = d / 50.0;
    const double shaded = d < 0 ? col + e * col : col + e * (255 - col);
    return static_cast<int>(std::clamp(roundHalfEven(shaded), 0.0, 255.0));
}

/// Shaded components for every step d in -50..50 and every component value.
struct ShadeTable {
    std::array<std::array<uint8_t, 256>, 101> table{};
    ShadeTable() {
        for (int d = -50; d <= 50; ++d) {
            for (int col = 0; col < 256; ++col) {
                table[static_cast<std::size_t>(d + 50)][static_cast<std::size_t>(col)] =
                    static_cast<uint8_t>(shadeWithStep(col, d));
            }
        }
    }
};

}  // namespace

int Passes::shadeComponent(int col, double modelValue, int32_t limit) {
    int d = 0;
    if (!shadeStep(modelValue, limit, d))
        return -1;
    return shadeWithStep(col, d);
}

std::unique_ptr<clsBitmap> Passes::shade(clsBitmap& colour, int32_t modelWidth, int32_t modelHeight,
                                         const RowReader& model, const std::string& outPath,
                                         int32_t limit,
                                         const std::function<void(int32_t)>& afterRow,
                                         bool copyWorldFile) {
    std::unique_ptr<clsBitmap> out;
    try {
        // Checked before anything is written: a limit beyond 0..100 has no meaning, and a model
        // of another size would pair pixels with the wrong cells.
        if (!colour.IsOpen() || outPath.empty() || limit < 0 || limit > kMaxLimit)
            return nullptr;
        if (modelWidth != colour.Width() || modelHeight != colour.Height())
            return nullptr;
        out = std::make_unique<clsBitmap>();
        out->Height(colour.Height());
        out->Width(colour.Width());
        out->TipusBMP(BMP_24bits);
        if (!out->Inicialitza(siblingTempPath(outPath))) {
            out.reset();
            return nullptr;
        }
        static const ShadeTable shades;
        const int32_t width = colour.Width();
        const int32_t height = colour.Height();
        const std::size_t w = static_cast<std::size_t>(width);
        const bool indexed = colour.TipusBMP() == BMP_256;
        const Palette& pal = palette(colour);
        const int64_t inRow = bitmapRowBytes(colour);
        const int64_t outRow = bitmapRowBytes(*out);
        const int32_t block = std::max<int32_t>(1, (1 << 21) / std::max<int32_t>(1, width));
        std::vector<uint8_t> inPixels(static_cast<std::size_t>(inRow * block));
        std::vector<uint8_t> outPixels(static_cast<std::size_t>(outRow * block), 0);
        std::vector<double> values(static_cast<std::size_t>(block) * w);
        for (int32_t r0 = 0; r0 < height; r0 += block) {
            const int32_t rows = std::min(block, height - r0);
            if (!readBitmapRows(colour, r0, rows, inPixels.data()) ||
                !model(r0, rows, values.data())) {
                discardBitmap(out);
                return nullptr;
            }
            std::atomic<bool> failed{false};
            parallelFor(static_cast<std::size_t>(rows), 8, [&](std::size_t begin, std::size_t end) {
                for (std::size_t r = begin; r < end; ++r) {
                    const uint8_t* src = inPixels.data() + r * static_cast<std::size_t>(inRow);
                    uint8_t* dst = outPixels.data() + r * static_cast<std::size_t>(outRow);
                    const double* v = values.data() + r * w;
                    for (std::size_t c = 0; c < w; ++c) {
                        int d = 0;
                        if (!shadeStep(v[c], limit, d)) {
                            failed = true;
                            return;
                        }
                        const auto& row = shades.table[static_cast<std::size_t>(d + 50)];
                        const uint8_t* bgr = indexed ? pal[src[c]].data() : src + 3 * c;
                        dst[3 * c] = row[bgr[0]];
                        dst[3 * c + 1] = row[bgr[1]];
                        dst[3 * c + 2] = row[bgr[2]];
                    }
                }
            });
            if (failed || !writeBitmapRows(*out, r0, rows, outPixels.data())) {
                discardBitmap(out);
                return nullptr;
            }
            if (afterRow) {
                for (int32_t r = r0; r < r0 + rows; ++r)
                    afterRow(r + 1);
            }
        }
        const clsWorldFile* world = colour.WorldFile();
        if (copyWorldFile && world != nullptr) {
            clsWorldFile copy;
            copy.x(world->x());
            copy.y(world->y());
            copy.dx(world->dx());
            copy.dy(world->dy());
            if (!copy.Accio(clsWorldFile::PathFor(outPath, "bpw"), false)) {
                discardBitmap(out);
                return nullptr;
            }
        }
        if (!commitBitmap(*out, outPath)) {
            out.reset();
            return nullptr;
        }
        return out;
    } catch (...) {
        discardBitmap(out);
        return nullptr;
    }
}

}  // namespace detail

std::unique_ptr<clsBitmap> clsBitmap::Iluminar_BMP(const std::string& sModel,
                                                   const std::string& sSortida, int32_t iLimit) {
    try {
        if (!m_open)
            return nullptr;
        // Opening a missing path would create an empty grid there.
        if (!detail::fileExists(sModel))
            return nullptr;
        clsDatFile model;
        if (!model.Inicialitza(sModel))
            return nullptr;
        auto reader = [&model](int32_t row0, int32_t rows, double* out) {
            return model.readRowValues(row0, rows, out);
        };
        auto result = detail::Passes::shade(*this, model.Width(), model.Height(), reader, sSortida,
                                            iLimit, m_afterRow, true);
        model.Tancar();
        return result;
    } catch (...) {
        return nullptr;
    }
}

std::unique_ptr<clsBitmap> clsDatFileMem::Iluminar_BMP(const std::string& sEntrada,
                                                       const std::string& sSortida,
                                                       int32_t iLimit) {
    try {
        if (!m_open)
            return nullptr;
        clsBitmap colour;
        if (!colour.Inicialitza(sEntrada))
            return nullptr;
        auto reader = [this](int32_t row0, int32_t rows, double* out) {
            return readRowValues(row0, rows, out);
        };
        auto result =
            detail::Passes::shade(colour, m_width, m_height, reader, sSortida, iLimit, {}, false);
        colour.Tancar();
        return result;
    } catch (...) {
        return nullptr;
    }
}

}  // namespace tervex
