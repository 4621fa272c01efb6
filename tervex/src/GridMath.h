#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <thread>
#include <vector>

#include "CellCodec.h"

namespace tervex::detail {

/// Rounds to the nearest 32-bit integer (halves to even); false when out of range or NaN.
inline bool toInt32(double v, int32_t& out) {
    const double r = roundHalfEven(v);
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        return false;
    out = static_cast<int32_t>(r);
    return true;
}

/// Cell index of a whole map coordinate: round(coord - origin) divided by round(cell), both
/// rounded halves to even. The quotient is rounded down, so a point that lies less than one cell
/// before the origin falls outside the grid (index -1) instead of into its first cell, as a
/// quotient truncated toward zero would have it. False when the rounded cell size is 0 or a
/// step overflows.
inline bool mapToCell(int32_t coord, double origin, double cell, int32_t& out) {
    int32_t distance = 0;
    int32_t size = 0;
    if (!toInt32(static_cast<double>(coord) - origin, distance) || !toInt32(cell, size) ||
        size == 0) {
        return false;
    }
    if (distance == INT32_MIN && size == -1)
        return false;
    int32_t quotient = distance / size;
    if (distance % size != 0 && ((distance < 0) != (size < 0)))
        --quotient;
    out = quotient;
    return true;
}

/// Bytes of the cells of a grid of the given size, or -1 when the size or the cell width is
/// not one a file can have (so that no offset computed from them can overflow).
inline int64_t gridCellBytes(int32_t width, int32_t height, int bytesPerPixel) {
    if (!CellCodec::validBytesPerPixel(bytesPerPixel) || width < 0 || height < 0)
        return -1;
    const int64_t cells = static_cast<int64_t>(width) * height;
    if (cells > (int64_t{1} << 59))
        return -1;
    return cells * bytesPerPixel;
}

/// Decodes `count` cells of the codec's encoding into values.
inline void decodeCells(const CellCodec& codec, const uint8_t* raw, std::size_t count,
                        double* out) {
    const double m = codec.multiplier();
    const double o = codec.offset();
    switch (codec.bytes()) {
        case 1:
            for (std::size_t i = 0; i < count; ++i)
                out[i] = raw[i] / m + o;
            break;
        case 2:
            for (std::size_t i = 0; i < count; ++i) {
                int16_t v;
                std::memcpy(&v, raw + 2 * i, 2);
                out[i] = v / m + o;
            }
            break;
        case 4:
            for (std::size_t i = 0; i < count; ++i) {
                int32_t v;
                std::memcpy(&v, raw + 4 * i, 4);
                out[i] = v / m + o;
            }
            break;
        default:
            for (std::size_t i = 0; i < count; ++i) {
                double v;
                std::memcpy(&v, raw + 8 * i, 8);
                out[i] = v / m + o;
            }
    }
}

/// Number of worker threads for whole-grid passes.
inline unsigned workerCount() {
    const unsigned n = std::thread::hardware_concurrency();
    return std::clamp(n, 1u, 8u);
}

/// Runs fn(begin, end) over [0, n) split into contiguous parts, one per worker; the calling
/// thread takes the first part. An exception thrown by fn in any part (an allocation that
/// fails, say) is rethrown here once every part has ended, so it reaches the pass's own error
/// handling instead of ending the program; a worker that cannot be started runs its part on the
/// calling thread.
template <typename Fn>
void parallelFor(std::size_t n, std::size_t minPerWorker, Fn&& fn) {
    const std::size_t workers = std::max<std::size_t>(
        1, std::min<std::size_t>(workerCount(), n / std::max<std::size_t>(1, minPerWorker)));
    if (workers <= 1) {
        fn(std::size_t{0}, n);
        return;
    }
    std::vector<std::exception_ptr> errors(workers);
    auto guarded = [&fn, &errors](std::size_t part, std::size_t begin, std::size_t end) {
        try {
            fn(begin, end);
        } catch (...) {
            errors[part] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(workers - 1);
    const std::size_t chunk = (n + workers - 1) / workers;
    for (std::size_t w = 1; w < workers; ++w) {
        const std::size_t begin = std::min(n, w * chunk);
        const std::size_t end = std::min(n, begin + chunk);
        try {
            threads.emplace_back(guarded, w, begin, end);
        } catch (...) {
            guarded(w, begin, end);
        }
    }
    guarded(0, 0, std::min(n, chunk));
    for (auto& t : threads)
        t.join();
    for (const auto& error : errors) {
        if (error)
            std::rethrow_exception(error);
    }
}

}  // namespace tervex::detail
