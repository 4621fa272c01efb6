#pragma once

// What the benchmarks share: reproducible layers on disk and timing.

#include <cstddef>
#include <functional>
#include <string>

namespace bench {

/// The benchmark data covers 1,000 km x 1,000 km in metres.
inline constexpr double kWorld = 1'000'000.0;

/// The three benchmark layers: 1,000,000 points, 100,000 polygons of 8 to 40 vertices and
/// 200,000 lines of 10 to 50 vertices, each with a whole (IVAL, 0 to 999,999), a real (RVAL,
/// 0 to 1,000) and a text attribute (TXT, two of sixteen words).
/// The sixteen words the TXT values are made of.
extern const char* const kWords[16];

enum class DataLayer { Points, Polygons, Lines };

/// The path of a benchmark layer of `scale` times its full count in `folder`, written there
/// (the same features for the same scale) when it is not there yet; "" when it cannot be written.
std::string EnsureLayer(const std::string& folder, DataLayer layer, double scale);

/// Options every benchmark takes: `--scale f` (default 1) and `--data folder`
/// (default engine-bench-data). False, after a usage line, when they do not read.
struct Options {
    double scale = 1.0;
    std::string folder = "engine-bench-data";
};
bool ReadOptions(int argc, char** argv, const char* program, Options& options);

double Seconds(const std::function<void()>& work);
/// Best of `runs` timings, so that every side is measured with a warm file cache.
double Best(int runs, const std::function<void()>& work);
/// Heap bytes in use (mallinfo2).
std::size_t HeapBytes();

}  // namespace bench
