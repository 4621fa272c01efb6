// Shading a colour bitmap with an illumination model into a 24-bit shaded-relief bitmap.

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "CellCodec.h"
#include "FileUtil.h"
#include "GridMath.h"
#include "Passes.h"

namespace tervex {
namespace detail {
namespace {

/// d = round(L / 100 x (s - 50)) for a rounded model value s; false when s is not a number.
inline bool shadeStep(double modelValue, int32_t limit, int& d) {
    // The model value is rounded before scaling and the product is rounded again. With limit 40
    // and model value 75.4, s = 75 and step = round(0.4 × 25) = 10; a value of 50 always gives
    // step 0, whatever the limit.
    const double s = roundHalfEven(modelValue);
    const double step = roundHalfEven(limit / 100.0 * (s - 50));
    if (std::isnan(step))
        return false;
    // Beyond +-50 every component reaches white or black, the same as at +-50.
    d = static_cast<int>(std::clamp(step, -50.0, 50.0));
    return true;
}

// A negative step moves the component toward 0 by the fraction |d|/50, and a positive one moves it
// toward 255 by d/50. For col 100: d = 25 gives 100 + 0.5 × 155 = 177.5, rounded half-even to 178;
// d = -25 gives 50; d = ±50 gives 0 or 255.
inline int shadeWithStep(int col, int d) {
    const double e = d / 50.0;
    const double shaded = d < 0 ? col + e * col : col + e * (255 - col);
    return static_cast<int>(std::clamp(roundHalfEven(shaded), 0.0, 255.0));
}

/// Shaded components for every step d in -50..50 and every component value.
struct ShadeTable {
    // Indexed as [d + 50][component], so row 0 is step -50, row 50 is step 0 (every component
    // unchanged) and row 100 is step 50.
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

// Returns -1 when the model value yields no step, otherwise a component in 0..255. This is the
// same rule the table and the shading pass use per pixel.
int Passes::shadeComponent(int col, double modelValue, int32_t limit) {
    int d = 0;
    if (!shadeStep(modelValue, limit, d))
        return -1;
    return shadeWithStep(col, d);
}

// Writes into a sibling temporary file in blocks of rows and moves it to outPath only after every
// block and the optional world file have succeeded. Every failure returns nullptr after discarding
// that temporary file.
std::unique_ptr<clsBitmap> Passes::shade(clsBitmap& colour, const ModelRows& model,
                                         const std::string& outPath, int32_t limit,
                                         const std::function<void(int32_t)>& afterRow,
                                         bool copyWorldFile) {
    std::unique_ptr<clsBitmap> out;
    try {
        // Any limit is taken (a negative one turns the shading round, one above 100 saturates
        // more cells); a model of another size would pair pixels with the wrong cells.
        if (!colour.IsOpen() || outPath.empty())
            return nullptr;
        // Pixel (c, r) of the picture is paired with cell (c, r) of the model, so both must have
        // the same dimensions.
        if (model.width != colour.Width() || model.height != colour.Height())
            return nullptr;
        // The picture may be shaded in place, but the model is never replaced by the output.
        const std::string worldPath = clsWorldFile::PathFor(outPath, "bpw");
        // isFile compares a path with the model's own file. Both the output and, when it is to be
        // written, its world file are checked.
        if (model.isFile(outPath) || (copyWorldFile && model.isFile(worldPath)))
            return nullptr;
        // The buffers are sized from the picture's header: a cut file must not size them.
        if (!pixelsPresent(colour))
            return nullptr;
        out = std::make_unique<clsBitmap>();
        out->Height(colour.Height());
        out->Width(colour.Width());
        out->TipusBMP(BMP_24bits);
        // The output is created under a temporary name beside outPath; outPath itself is touched
        // only by commitBitmap at the end.
        if (!out->Inicialitza(siblingTempPath(outPath))) {
            out.reset();
            return nullptr;
        }
        // A function-local static, so the 101 × 256 table is built once, on the first call, and
        // shared by all later calls and all worker threads.
        static const ShadeTable shades;
        const int32_t width = colour.Width();
        const int32_t height = colour.Height();
        const std::size_t w = static_cast<std::size_t>(width);
        const bool indexed = colour.TipusBMP() == BMP_256;
        const Palette& pal = palette(colour);
        const std::size_t bpp = static_cast<std::size_t>(model.codec.bytes());

        // For 2-byte models the step of every possible raw value, computed once by the cell
        // rule (kNoStep where the value is not a number).
        constexpr int8_t kNoStep = 127;
        std::vector<int8_t> stepOfRaw;
        // With 2-byte cells there are only 65536 raw values. Evaluating shadeStep for each once
        // replaces the per-pixel decode and rounding with a single table read.
        if (bpp == 2) {
            stepOfRaw.resize(65536);
            for (int raw = -32768; raw <= 32767; ++raw) {
                int d = 0;
                // The raw value is taken as a signed 16-bit number and decoded with the model's
                // multiplier and offset before the cell rule is applied.
                const double v =
                    static_cast<int16_t>(raw) / model.codec.multiplier() + model.codec.offset();
                stepOfRaw[static_cast<std::size_t>(raw + 32768)] =
                    shadeStep(v, limit, d) ? static_cast<int8_t>(d) : kNoStep;
            }
        }
        // For palette pictures the shaded colour of every entry at every step.
        std::vector<std::array<uint8_t, 3>> shadedEntry;
        if (indexed) {
            // Laid out as [step + 50][palette index], so one index lookup gives all three shaded
            // components. The three components keep the palette's byte order, which is copied
            // straight into the output pixel.
            shadedEntry.resize(101 * 256);
            for (std::size_t d = 0; d <= 100; ++d) {
                for (std::size_t i = 0; i < 256; ++i) {
                    for (std::size_t k = 0; k < 3; ++k)
                        shadedEntry[d * 256 + i][k] = shades.table[d][pal[i][k]];
                }
            }
        }

        const int64_t inRow = bitmapRowBytes(colour);
        const int64_t outRow = bitmapRowBytes(*out);
        // Rows per block, aiming at about 2^21 pixels per block. Width 1000 gives 2097 rows; any
        // width above 2^21 still gives one row.
        const int32_t block = std::max<int32_t>(1, (1 << 21) / std::max<int32_t>(1, width));
        std::vector<uint8_t> inPixels(static_cast<std::size_t>(inRow * block));
        std::vector<uint8_t> modelRaw(static_cast<std::size_t>(block) * w * bpp);
        // The two output buffers alternate between blocks, so the buffer just handed to the writer
        // is not the one filled for the next block.
        std::vector<uint8_t> buffers[2];
        for (auto& b : buffers)
            b.assign(static_cast<std::size_t>(outRow * block), 0);
        BackgroundWriter writer;
        int turn = 0;
        bool ok = true;
        for (int32_t r0 = 0; r0 < height && ok; r0 += block) {
            // The last block holds only the remaining rows; for height 5000 and block 2097, the
            // blocks are 2097, 2097 and 806 rows.
            const int32_t rows = std::min(block, height - r0);
            std::vector<uint8_t>& outPixels = buffers[turn];
            turn = 1 - turn;
            if (!readBitmapRows(colour, r0, rows, inPixels.data()) ||
                !model.read(r0, rows, modelRaw.data())) {
                ok = false;
                break;
            }
            std::atomic<bool> failed{false};
            // Rows of the block are split among workers. Each worker has its own steps vector, and
            // all workers only read the shared input and tables and write disjoint output rows.
            parallelFor(static_cast<std::size_t>(rows), 8, [&](std::size_t begin, std::size_t end) {
                std::vector<int8_t> steps(w);
                for (std::size_t r = begin; r < end; ++r) {
                    const uint8_t* src = inPixels.data() + r * static_cast<std::size_t>(inRow);
                    uint8_t* dst = outPixels.data() + r * static_cast<std::size_t>(outRow);
                    // Cell bytes of a row are packed without padding, w × bpp bytes per row, while
                    // picture rows use the padded row sizes inRow and outRow.
                    const uint8_t* cells = modelRaw.data() + r * w * bpp;
                    bool rowOk = true;
                    if (bpp == 2) {
                        for (std::size_t c = 0; c < w; ++c) {
                            int16_t raw;
                            std::memcpy(&raw, cells + 2 * c, 2);
                            steps[c] = stepOfRaw[static_cast<std::size_t>(raw + 32768)];
                            // One cell that yields no step fails the row, which then fails the
                            // whole shading.
                            rowOk &= steps[c] != kNoStep;
                        }
                    } else {
                        for (std::size_t c = 0; c < w; ++c) {
                            int d = 0;
                            rowOk &= shadeStep(model.codec.decode(cells + c * bpp), limit, d);
                            steps[c] = static_cast<int8_t>(d);
                        }
                    }
                    // Returning ends only this worker's range; other ranges still finish. The
                    // failure is acted on after parallelFor returns.
                    if (!rowOk) {
                        failed = true;
                        return;
                    }
                    if (indexed) {
                        for (std::size_t c = 0; c < w; ++c) {
                            const auto& bgr =
                                shadedEntry[static_cast<std::size_t>(steps[c] + 50) * 256 + src[c]];
                            std::memcpy(dst + 3 * c, bgr.data(), 3);
                        }
                    } else {
                        for (std::size_t c = 0; c < w; ++c) {
                            const auto& table =
                                shades.table[static_cast<std::size_t>(steps[c] + 50)];
                            // In 24-bit pictures, all three bytes of a pixel are shaded with the
                            // same table row, the one for that cell's step.
                            dst[3 * c] = table[src[3 * c]];
                            dst[3 * c + 1] = table[src[3 * c + 1]];
                            dst[3 * c + 2] = table[src[3 * c + 2]];
                        }
                    }
                }
            });
            if (failed || !submitBitmapRows(writer, *out, r0, rows, outPixels.data())) {
                ok = false;
                break;
            }
            // The callback receives the count of rows finished so far, once for each row of the
            // block and only after the block was submitted.
            if (afterRow) {
                for (int32_t r = r0; r < r0 + rows; ++r)
                    afterRow(r + 1);
            }
        }
        // Waiting for the writer comes before any judgement, so a failed background write is
        // caught even when every block was submitted.
        if (!writer.wait() || !ok) {
            discardBitmap(out);
            return nullptr;
        }
        const clsWorldFile* world = colour.WorldFile();
        // Only the position and pixel sizes of the picture's world file are copied, to the
        // world-file path beside outPath.
        if (copyWorldFile && world != nullptr) {
            clsWorldFile copy;
            copy.x(world->x());
            copy.y(world->y());
            copy.dx(world->dx());
            copy.dy(world->dy());
            if (!copy.Accio(worldPath, false)) {
                discardBitmap(out);
                return nullptr;
            }
        }
        // Renames the finished temporary file to outPath; only now does the output appear under
        // its final name.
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

// Shades this open picture with the grid at sModel, reporting progress through m_afterRow and
// copying the picture's world file.
std::unique_ptr<clsBitmap> clsBitmap::Iluminar_BMP(const std::string& sModel,
                                                   const std::string& sSortida, int32_t iLimit) {
    try {
        if (!m_open)
            return nullptr;
        // Opening a missing path would create an empty grid there.
        if (!detail::fileExists(sModel))
            return nullptr;
        clsDatFile model;
        if (!model.Inicialitza(sModel) || !detail::Passes::cellsReadable(model))
            return nullptr;
        detail::Passes::ModelRows rows;
        rows.width = model.Width();
        rows.height = model.Height();
        rows.codec = detail::CellCodec(model.BytesPerPixel(), model.Multiplier(), model.Offset());
        // The lambdas refer to the local model, which stays open until shade has returned and is
        // closed just after.
        rows.read = [&model](int32_t row0, int32_t count, uint8_t* out) {
            return model.readRowRaw(row0, count, out);
        };
        rows.isFile = [&model](const std::string& path) {
            return detail::Passes::isFileOf(model, path);
        };
        auto result = detail::Passes::shade(*this, rows, sSortida, iLimit, m_afterRow, true);
        model.Tancar();
        return result;
    } catch (...) {
        return nullptr;
    }
}

// Shades the picture at sEntrada with this in-memory grid; there is no progress callback and no
// world file is written.
std::unique_ptr<clsBitmap> clsDatFileMem::Iluminar_BMP(const std::string& sEntrada,
                                                       const std::string& sSortida,
                                                       int32_t iLimit) {
    try {
        if (!detail::Passes::cellsReadable(*this))
            return nullptr;
        clsBitmap colour;
        if (!colour.Inicialitza(sEntrada))
            return nullptr;
        detail::Passes::ModelRows rows;
        rows.width = m_width;
        rows.height = m_height;
        rows.codec = detail::CellCodec(m_bytesPerPixel, m_multiplier, m_offset);
        rows.read = [this](int32_t row0, int32_t count, uint8_t* out) {
            return readRowRaw(row0, count, out);
        };
        rows.isFile = [this](const std::string& path) {
            return detail::Passes::isFileOf(*this, path);
        };
        auto result = detail::Passes::shade(colour, rows, sSortida, iLimit, {}, false);
        colour.Tancar();
        return result;
    } catch (...) {
        return nullptr;
    }
}

}  // namespace tervex
