// Colouring a grid into a palette bitmap and computing its illumination model.

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "BackgroundWriter.h"
#include "CellCodec.h"
#include "FileUtil.h"
#include "GridMath.h"
#include "Passes.h"

namespace tervex {
namespace detail {
namespace {

// Rows per block so that a block holds about two million cells.
int32_t rowsPerBlock(int32_t width) {
    return std::max<int32_t>(1, (1 << 21) / std::max<int32_t>(1, width));
}

/// Palette index of a value: (v - minimum) / step clamped to 0..255, halves to even.
inline uint8_t colourIndex(double v, double minimum, double step) {
    const double t = (v - minimum) / step;
    if (!(t >= 0))
        return 0;
    if (t > 255)
        return 255;
    return static_cast<uint8_t>(roundHalfEven(t));
}

/// Mirrors clsVector arithmetic exactly (components below 1e-10 stored as 0), inline.
struct V3 {
    double x, y, z;
    static V3 make(double a, double b, double c) {
        return {clsVector::snap(a), clsVector::snap(b), clsVector::snap(c)};
    }
};

inline V3 cross(const V3& a, const V3& b) {
    return V3::make(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

constexpr int kStepI[8] = {1, 1, 0, -1, -1, -1, 0, 1};
constexpr int kStepJ[8] = {0, 1, 1, 1, 0, -1, -1, -1};

/// The model value of one cell: 100 x (N . sun) / |N|, N being the sum of the normals of the
/// eight triangles around the cell. rows[0..2] are the rows r-1, r, r+1 (nullptr outside).
inline double cellIllumination(const double* const rows[3], int32_t c, int32_t width, double dx,
                               double dy, const V3& sun) {
    const double z0 = rows[1][c];
    V3 n{0, 0, 0};
    auto neighbour = [&](int k) {
        const int32_t cc = c + kStepI[k];
        const double* row = rows[1 + kStepJ[k]];
        const double dz = (row != nullptr && cc >= 0 && cc < width) ? row[cc] - z0 : 0.0;
        return V3::make(kStepI[k] * dx, kStepJ[k] * dy, dz);
    };
    V3 p = neighbour(7);
    for (int k = 0; k < 8; ++k) {
        const V3 cur = neighbour(k);
        const V3 normal = cross(p, cur);
        n = V3::make(n.x + normal.x, n.y + normal.y, n.z + normal.z);
        p = cur;
    }
    const double dot = n.x * sun.x + n.y * sun.y + n.z * sun.z;
    const double modul = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    return 100 * dot / modul;
}

/// The same values as cellIllumination for the cells c0..c1-1 of a row whose eight
/// neighbours all lie inside the grid and hold finite values. The neighbour vectors there are
/// (i X, j Y, dz) with X = dx and Y = dy, so each cross product of two consecutive ones has
/// terms with an exact zero factor; dropping those terms changes no rounding (a - (+-0) is a,
/// 0 - b is -b), and every component is still stored through the 1e-10 rule at the same
/// step. The third component of the sum is the same for every cell (nz). Written branch-free
/// so the compiler can run it on several cells at once, in wider registers where the processor
/// has them (the same operations in the same order, so the same results).
__attribute__((target_clones("avx512f", "avx2", "default"))) void interiorRun(
    const double* below, const double* row, const double* above, int32_t c0, int32_t c1, double X,
    double Y, double nz, const V3& sun, double* out) {
    auto snap = [](double v) { return (v < 0 ? -v : v) < 1e-10 ? 0.0 : v; };
    for (int32_t c = c0; c < c1; ++c) {
        const double z0 = row[c];
        const double d0 = snap(row[c + 1] - z0);
        const double d1 = snap(above[c + 1] - z0);
        const double d2 = snap(above[c] - z0);
        const double d3 = snap(above[c - 1] - z0);
        const double d4 = snap(row[c - 1] - z0);
        const double d5 = snap(below[c - 1] - z0);
        const double d6 = snap(below[c] - z0);
        const double d7 = snap(below[c + 1] - z0);
        // Directions 7 -> 0, 0 -> 1, ... 6 -> 7, summed in that order.
        double nx = snap(-(Y * d0));
        double ny = snap(snap(d7 * X - X * d0));
        nx = snap(nx + snap(-(d0 * Y)));
        ny = snap(ny + snap(d0 * X - X * d1));
        nx = snap(nx + snap(Y * d2 - d1 * Y));
        ny = snap(ny + snap(-(X * d2)));
        nx = snap(nx + snap(Y * d3 - d2 * Y));
        ny = snap(ny + snap(-(d2 * X)));
        nx = snap(nx + snap(Y * d4));
        ny = snap(ny + snap(X * d4 - d3 * X));
        nx = snap(nx + snap(d4 * Y));
        ny = snap(ny + snap(X * d5 - d4 * X));
        nx = snap(nx + snap(d5 * Y - Y * d6));
        ny = snap(ny + snap(X * d6));
        nx = snap(nx + snap(d6 * Y - Y * d7));
        ny = snap(ny + snap(d6 * X));
        const double dot = nx * sun.x + ny * sun.y + nz * sun.z;
        const double modul = std::sqrt(nx * nx + ny * ny + nz * nz);
        out[c] = 100 * dot / modul;
    }
}

/// Third component of the normal sum, the same for every inner cell.
double interiorNormalZ(double X, double Y) {
    double nz = 0;
    for (int k = 0; k < 8; ++k)
        nz = clsVector::snap(nz + clsVector::snap(X * Y));
    return nz;
}

bool allFinite(const double* values, std::size_t count) {
    bool finite = true;
    for (std::size_t i = 0; i < count; ++i)
        finite &= std::isfinite(values[i]);
    return finite;
}

/// The bits of a double turned into an integer with the same order (for numbers): negative
/// values have all bits but the sign flipped. The mapping is its own inverse.
inline int64_t orderedKey(int64_t bits) {
    return bits ^ ((bits >> 63) & INT64_MAX);
}

inline double fromOrderedKey(int64_t key) {
    const int64_t bits = orderedKey(key);
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

/// Smallest and largest ordered key of the values other than noData (INT64_MAX and INT64_MIN
/// when there are none). Integer minimum and maximum are exact whatever the order of the
/// lanes, which lets the compiler run the loop on several values at once.
__attribute__((target_clones("avx512f", "avx2", "default"))) void orderedKeyRange(
    const double* __restrict values, std::size_t count, double noData, int64_t& low,
    int64_t& high) {
    int64_t lo = INT64_MAX, hi = INT64_MIN;
    for (std::size_t i = 0; i < count; ++i) {
        int64_t bits;
        std::memcpy(&bits, values + i, 8);
        const int64_t key = orderedKey(bits);
        const int64_t counted = values[i] != noData ? -1 : 0;
        const int64_t forMin = (key & counted) | (INT64_MAX & ~counted);
        const int64_t forMax = (key & counted) | (INT64_MIN & ~counted);
        lo = forMin < lo ? forMin : lo;
        hi = forMax > hi ? forMax : hi;
    }
    low = lo;
    high = hi;
}

struct MinMax {
    double min = 0, max = 0;
    bool valid = false;
    bool failed = false;
    /// note() over a run, in one pass the compiler vectorises (see orderedKeyRange). Only
    /// the choice between +0 and -0, which compare equal, can differ from noting the values one
    /// by one (the first one seen stays), so a zero result is redone in order.
    void noteRun(const double* values, std::size_t count, double noData) {
        int64_t low = 0, high = 0;
        orderedKeyRange(values, count, noData, low, high);
        if (low == INT64_MAX && high == INT64_MIN)
            return;  // nothing but NoData
        double lo = fromOrderedKey(low);
        double hi = fromOrderedKey(high);
        if (lo == 0 || hi == 0) {
            bool first = true;
            for (std::size_t k = 0; k < count; ++k) {
                const double v = values[k];
                if (v == noData)
                    continue;
                if (first || v < lo)
                    lo = v;
                if (first || v > hi)
                    hi = v;
                first = false;
            }
        }
        note(lo, noData);
        note(hi, noData);
    }
    void note(double v, double noData) {
        if (v == noData)
            return;
        if (!valid) {
            min = max = v;
            valid = true;
        } else {
            if (v < min)
                min = v;
            if (v > max)
                max = v;
        }
    }
};

}  // namespace

template <typename Grid>
std::unique_ptr<clsBitmap> Passes::colour(Grid& grid, const std::string& bmpPath,
                                          const std::string& palettePath,
                                          std::optional<double> minimum,
                                          std::optional<double> maximum) {
    std::unique_ptr<clsBitmap> bmp;
    try {
        if (!cellsReadable(grid) || grid.m_width <= 0 || grid.m_height <= 0 || bmpPath.empty())
            return nullptr;
        const std::string worldPath = clsWorldFile::PathFor(bmpPath, "bpw");
        for (const std::string& output : {bmpPath, worldPath}) {
            if (isFileOf(grid, output) || sameFile(output, palettePath))
                return nullptr;
        }
        const double lo = minimum.value_or(grid.m_min);
        const double hi = maximum.value_or(grid.m_max);
        const double step = (hi - lo) / 256;
        if (step == 0)
            return nullptr;  // an empty value range has no colour scale
        bmp = std::make_unique<clsBitmap>();
        bmp->Height(grid.m_height);
        bmp->Width(grid.m_width);
        bmp->PaletaMiramon(palettePath);
        bmp->TipusBMP(BMP_256);
        if (!bmp->Inicialitza(siblingTempPath(bmpPath))) {
            bmp.reset();
            return nullptr;
        }
        const int32_t width = grid.m_width;
        const int64_t rowBytes = bitmapRowBytes(*bmp);
        const int32_t block = rowsPerBlock(width);
        std::vector<double> values(static_cast<std::size_t>(block) *
                                   static_cast<std::size_t>(width));
        std::vector<uint8_t> buffers[2];
        for (auto& b : buffers)
            b.assign(static_cast<std::size_t>(block * rowBytes), 0);
        BackgroundWriter writer;
        int turn = 0;
        for (int32_t r0 = 0; r0 < grid.m_height; r0 += block) {
            const int32_t rows = std::min(block, grid.m_height - r0);
            std::vector<uint8_t>& pixels = buffers[turn];
            turn = 1 - turn;
            if (!grid.readRowValues(r0, rows, values.data())) {
                writer.wait();
                discardBitmap(bmp);
                return nullptr;
            }
            parallelFor(static_cast<std::size_t>(rows), 8, [&](std::size_t begin, std::size_t end) {
                for (std::size_t r = begin; r < end; ++r) {
                    const double* in = values.data() + r * static_cast<std::size_t>(width);
                    uint8_t* out = pixels.data() + r * static_cast<std::size_t>(rowBytes);
                    for (int32_t c = 0; c < width; ++c)
                        out[c] = colourIndex(in[c], lo, step);
                }
            });
            if (!submitBitmapRows(writer, *bmp, r0, rows, pixels.data())) {
                writer.wait();
                discardBitmap(bmp);
                return nullptr;
            }
            for (int32_t r = r0; r < r0 + rows; ++r)
                grid.raiseAfterRow(r + 1);
        }
        if (!writer.wait()) {
            discardBitmap(bmp);
            return nullptr;
        }
        // The picture's outer corner is the grid's north-west corner; the world file holds the
        // centre of that pixel, as every world-file reader expects.
        clsWorldFile world;
        world.dx(grid.m_dx);
        world.dy(-grid.m_dy);
        world.SetCorner(grid.m_x1, grid.m_y2);
        if (!world.Accio(worldPath, false)) {
            discardBitmap(bmp);
            return nullptr;
        }
        if (!commitBitmap(*bmp, bmpPath)) {
            bmp.reset();
            return nullptr;
        }
        return bmp;
    } catch (...) {
        discardBitmap(bmp);
        return nullptr;
    }
}

template <typename Grid>
std::unique_ptr<clsDatFile> Passes::illumination(Grid& grid, const std::string& path,
                                                 const clsVector& sun) {
    std::unique_ptr<clsDatFile> model;
    std::string temp;
    try {
        if (!cellsReadable(grid) || grid.m_width <= 0 || grid.m_height <= 0 || path.empty() ||
            isFileOf(grid, path))
            return nullptr;
        const double dx = grid.m_dx;
        const double dy = grid.m_dy;
        // Without a cell extent every normal is the zero vector and no cosine exists.
        if (clsVector::snap(dx) == 0 || clsVector::snap(dy) == 0 || !std::isfinite(dx) ||
            !std::isfinite(dy)) {
            return nullptr;
        }
        model = std::make_unique<clsDatFile>();
        model->CopiarCapçalera(grid);
        std::string comment = grid.Comment();
        const auto lead = comment.find_first_not_of(' ');
        comment = lead == std::string::npos
                      ? ""
                      : comment.substr(lead, comment.find_last_not_of(' ') - lead + 1);
        model->Comment(comment + " Il");
        model->Multiplier(100);
        model->Offset(0);
        temp = siblingTempPath(path);
        if (!model->Inicialitza(temp))
            return nullptr;

        const int32_t width = grid.m_width;
        const int32_t height = grid.m_height;
        const std::size_t w = static_cast<std::size_t>(width);
        const int32_t block = rowsPerBlock(width);
        const V3 sunV{sun.x(), sun.y(), sun.z()};
        const double innerZ = interiorNormalZ(clsVector::snap(dx), clsVector::snap(dy));
        const CellCodec codec(model->m_bytesPerPixel, model->m_multiplier, model->m_offset);
        const std::size_t bpp = static_cast<std::size_t>(codec.bytes());
        // The block's rows plus the row below and the row above it.
        std::vector<double> window((static_cast<std::size_t>(block) + 2) * w);
        std::vector<uint8_t> buffers[2];
        for (auto& b : buffers)
            b.resize(static_cast<std::size_t>(block) * w * bpp);
        BackgroundWriter writer;
        int turn = 0;
        bool ok = true;
        for (int32_t r0 = 0; r0 < height && ok; r0 += block) {
            const int32_t rows = std::min(block, height - r0);
            std::vector<uint8_t>& raw = buffers[turn];
            turn = 1 - turn;
            const int32_t first = std::max(0, r0 - 1);
            const int32_t last = std::min(height - 1, r0 + rows);  // inclusive
            if (!grid.readRowValues(first, last - first + 1, window.data())) {
                ok = false;
                break;
            }
            const double* base =
                window.data() - static_cast<std::ptrdiff_t>(first) * width;  // row r at base + r*w
            const bool finite =
                allFinite(window.data(), static_cast<std::size_t>(last - first + 1) * w);
            std::vector<MinMax> parts(workerCount());
            std::atomic<std::size_t> nextPart{0};
            parallelFor(static_cast<std::size_t>(rows), 8, [&](std::size_t begin, std::size_t end) {
                MinMax& mm = parts[nextPart++];
                std::vector<double> values(w);
                std::vector<int32_t> scratch;
                for (std::size_t i = begin; i < end; ++i) {
                    const int32_t r = r0 + static_cast<int32_t>(i);
                    const double* rowsAround[3] = {
                        r > 0 ? base + static_cast<std::ptrdiff_t>(r - 1) * width : nullptr,
                        base + static_cast<std::ptrdiff_t>(r) * width,
                        r + 1 < height ? base + static_cast<std::ptrdiff_t>(r + 1) * width
                                       : nullptr};
                    const bool inner =
                        finite && rowsAround[0] != nullptr && rowsAround[2] != nullptr && width > 2;
                    if (inner) {
                        interiorRun(rowsAround[0], rowsAround[1], rowsAround[2], 1, width - 1, dx,
                                    dy, innerZ, sunV, values.data());
                        values[0] = cellIllumination(rowsAround, 0, width, dx, dy, sunV);
                        values[w - 1] =
                            cellIllumination(rowsAround, width - 1, width, dx, dy, sunV);
                    } else {
                        for (int32_t c = 0; c < width; ++c) {
                            values[static_cast<std::size_t>(c)] =
                                cellIllumination(rowsAround, c, width, dx, dy, sunV);
                        }
                    }
                    if (!codec.encodeRun(values.data(), w, raw.data() + i * w * bpp, scratch))
                        mm.failed = true;
                    mm.noteRun(values.data(), w, model->m_noData);
                }
            });
            for (const MinMax& mm : parts) {
                if (mm.failed)
                    ok = false;
                if (mm.valid) {
                    model->noteValue(mm.min);
                    model->noteValue(mm.max);
                }
            }
            const int64_t offset = GridHeader::kHeaderSize +
                                   static_cast<int64_t>(r0) * width * static_cast<int64_t>(bpp);
            if (!ok || !writer.submit(model->m_fd, raw.data(),
                                      static_cast<std::size_t>(rows) * w * bpp, offset)) {
                ok = false;
                break;
            }
            for (int32_t r = r0; r < r0 + rows; ++r)
                grid.raiseAfterRow(r + 1);
        }
        if (!writer.wait())
            ok = false;
        if (!ok || !model->writeHeader() || std::rename(temp.c_str(), path.c_str()) != 0) {
            model->Tancar();
            std::remove(temp.c_str());
            return nullptr;
        }
        model->m_path = path;
        model->m_pos = GridHeader::kHeaderSize;
        return model;
    } catch (...) {
        if (model && model->IsOpen()) {
            model->Tancar();
            std::remove(temp.c_str());
        }
        return nullptr;
    }
}

template std::unique_ptr<clsBitmap> Passes::colour(clsDatFile&, const std::string&,
                                                   const std::string&, std::optional<double>,
                                                   std::optional<double>);
template std::unique_ptr<clsBitmap> Passes::colour(clsDatFileMem&, const std::string&,
                                                   const std::string&, std::optional<double>,
                                                   std::optional<double>);
template std::unique_ptr<clsDatFile> Passes::illumination(clsDatFile&, const std::string&,
                                                          const clsVector&);
template std::unique_ptr<clsDatFile> Passes::illumination(clsDatFileMem&, const std::string&,
                                                          const clsVector&);

}  // namespace detail

std::unique_ptr<clsBitmap> clsDatFile::Convertir_a_BMP(const std::string& sBMP,
                                                       const std::string& sPAL,
                                                       std::optional<double> nMinim,
                                                       std::optional<double> nMaxim) {
    return detail::Passes::colour(*this, sBMP, sPAL, nMinim, nMaxim);
}

std::unique_ptr<clsDatFile> clsDatFile::Generar_Model_Iluminacio(const std::string& sArxiu,
                                                                 const clsVector& vSol) {
    return detail::Passes::illumination(*this, sArxiu, vSol);
}

std::unique_ptr<clsBitmap> clsDatFileMem::Convertir_a_BMP(const std::string& sBMP,
                                                          const std::string& sPAL,
                                                          std::optional<double> nMinim,
                                                          std::optional<double> nMaxim) {
    return detail::Passes::colour(*this, sBMP, sPAL, nMinim, nMaxim);
}

std::unique_ptr<clsDatFile> clsDatFileMem::Generar_Model_Iluminacio(const std::string& sArxiu,
                                                                    const clsVector& vSol) {
    return detail::Passes::illumination(*this, sArxiu, vSol);
}

}  // namespace tervex
