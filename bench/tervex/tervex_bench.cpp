// Benchmark of the tervex passes against GDAL's tools on the same terrain, in one run.
//
//   tervex_bench [SIZE] [--repeat N] [--workdir DIR] [--keep]
//
// Generates a reproducible SIZE x SIZE elevation model (default 8000) as an ESRI ASCII grid,
// then times, each as a child process:
//   import:  tervex import-ascii grid.asc grid.dat      vs  gdal_translate grid.asc grid.tif
//   relief:  tervex illumination + tervex shade          vs  gdaldem hillshade grid.tif
// The GeoTIFF made by gdal_translate is the input of gdaldem, and our imported grid the input
// of our passes, so both sides work on the same values (whole metres, read exactly by both).
// Before each run the files written so far are flushed (sync). For each it prints wall time, cells
// per second, peak memory (maximum resident set of the child) and the ratio ours / GDAL's. Each
// command runs N times (default 3), ours and GDAL's in turn, and the best time counts, so that
// other work on the machine disturbs the ratios less.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Result {
    bool ok = false;
    double seconds = 0;
    long maxRssKb = 0;
};

/// Runs a program with its output going to `log`, and measures wall time and peak memory.
/// Files written by the runs before are flushed to disk first, so that no run pays for the
/// write-back of another's output.
Result runChild(const std::vector<std::string>& argv, const std::string& log) {
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::sync();
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            ::dup2(fd, STDOUT_FILENO);
            ::dup2(fd, STDERR_FILENO);
        }
        ::execvp(args[0], args.data());
        std::_Exit(127);
    }
    Result result;
    if (pid < 0)
        return result;
    int status = 0;
    struct rusage usage {};
    if (::wait4(pid, &status, 0, &usage) < 0)
        return result;
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.maxRssKb = usage.ru_maxrss;
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return result;
}

/// The best of `times` runs: shortest wall time, largest peak memory; failed if any failed.
template <typename Run>
Result best(int times, Run run) {
    Result result;
    for (int i = 0; i < times; ++i) {
        const Result r = run();
        if (!r.ok)
            return r;
        result.seconds = i == 0 ? r.seconds : std::min(result.seconds, r.seconds);
        result.maxRssKb = std::max(result.maxRssKb, r.maxRssKb);
        result.ok = true;
    }
    return result;
}

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (path == nullptr)
        return false;
    std::string dirs = path;
    std::size_t start = 0;
    while (start <= dirs.size()) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const fs::path candidate = fs::path(dirs.substr(start, end - start)) / program;
        if (::access(candidate.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

/// A reproducible terrain in whole metres: broad ranges, valleys, ridges and a little noise.
int elevation(int64_t c, int64_t r) {
    const double x = static_cast<double>(c), y = static_cast<double>(r);
    double h = 1400 + 800 * std::sin(x * 0.0021 + 0.3) * std::cos(y * 0.0017) +
               350 * std::sin(x * 0.013 + y * 0.007) +
               120 * std::sin(x * 0.051) * std::sin(y * 0.047);
    uint64_t k = static_cast<uint64_t>(c) * 0x9E3779B97F4A7C15ull ^
                 static_cast<uint64_t>(r) * 0xC2B2AE3D27D4EB4Full;
    k ^= k >> 29;
    k *= 0xBF58476D1CE4E5B9ull;
    k ^= k >> 32;
    h += static_cast<double>(k % 21) - 10;
    return static_cast<int>(std::lround(h));
}

bool writeAscii(const std::string& path, int size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    std::fprintf(f,
                 "ncols %d\nnrows %d\nxllcorner 400000\nyllcorner 4500000\ncellsize "
                 "25\nNODATA_value -9999\n",
                 size, size);
    std::string line;
    char number[16];
    for (int r = 0; r < size; ++r) {
        line.clear();
        for (int c = 0; c < size; ++c) {
            line += ' ';
            const auto end = std::to_chars(number, number + sizeof number, elevation(c, r)).ptr;
            line.append(number, end);
        }
        line += '\n';
        if (std::fwrite(line.data(), 1, line.size(), f) != line.size()) {
            std::fclose(f);
            return false;
        }
    }
    return std::fclose(f) == 0;
}

std::string megabytes(double bytes) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.0f MB", bytes / (1024.0 * 1024.0));
    return buffer;
}

void printRow(const char* name, const Result& r, double cells) {
    std::printf("  %-40s %8.2f s  %7.1f Mcells/s  peak %8s\n", name, r.seconds,
                cells / r.seconds / 1e6, megabytes(static_cast<double>(r.maxRssKb) * 1024).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    int size = 8000;
    std::string workdir;
    bool keep = false;
    int repeat = 3;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--keep") {
            keep = true;
        } else if (arg == "--repeat" && i + 1 < argc) {
            repeat = std::atoi(argv[++i]);
            if (repeat < 1 || repeat > 20) {
                std::fprintf(stderr, "tervex_bench: --repeat takes 1 to 20\n");
                return 2;
            }
        } else if (arg == "--workdir" && i + 1 < argc) {
            workdir = argv[++i];
        } else if (arg == "--help" || arg == "-h") {
            std::printf(
                "Usage: tervex_bench [SIZE] [--repeat N] [--workdir DIR] [--keep]\n"
                "Times tervex against gdal_translate and gdaldem hillshade on a SIZE x SIZE grid "
                "(default 8000).\n");
            return 0;
        } else {
            const auto result = std::from_chars(arg.data(), arg.data() + arg.size(), size);
            if (result.ec != std::errc() || result.ptr != arg.data() + arg.size() || size < 16 ||
                size > 40000) {
                std::fprintf(
                    stderr,
                    "tervex_bench: SIZE must be a whole number from 16 to 40000, not '%s'\n",
                    arg.c_str());
                return 2;
            }
        }
    }
    const char* toolEnv = std::getenv("TERVEX_TOOL");
    const std::string tool = toolEnv != nullptr ? toolEnv : TERVEX_TOOL_PATH;
    const bool haveGdal = onPath("gdal_translate") && onPath("gdaldem");
    bool ownDir = false;
    if (workdir.empty()) {
        workdir =
            (fs::temp_directory_path() / ("tervex-bench-" + std::to_string(::getpid()))).string();
        ownDir = !keep;
    }
    fs::create_directories(workdir);
    auto file = [&](const char* name) { return (fs::path(workdir) / name).string(); };
    const std::string log = file("bench.log");
    const double cells = static_cast<double>(size) * size;

    std::printf(
        "tervex benchmark: %d x %d grid (%.1f million cells), %u cores, best of %d runs\n"
        "work folder %s\n",
        size, size, cells / 1e6, std::thread::hardware_concurrency(), repeat, workdir.c_str());
    const auto genStart = std::chrono::steady_clock::now();
    if (!writeAscii(file("grid.asc"), size)) {
        std::fprintf(stderr, "tervex_bench: cannot write %s\n", file("grid.asc").c_str());
        return 1;
    }
    std::printf("  generated grid.asc (%s) in %.1f s\n\n",
                megabytes(static_cast<double>(fs::file_size(file("grid.asc")))).c_str(),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - genStart).count());

    int status = 0;
    auto must = [&](const Result& r, const char* what) {
        if (!r.ok) {
            std::fprintf(stderr, "tervex_bench: %s failed; see %s\n", what, log.c_str());
            status = 1;
        }
        return r.ok;
    };

    // Ours and GDAL's run in turn, `repeat` times; each keeps its best time.
    auto keepBest = [](Result& kept, const Result& r) {
        if (!r.ok) {
            kept.ok = false;
            return;
        }
        kept.seconds = kept.maxRssKb == 0 ? r.seconds : std::min(kept.seconds, r.seconds);
        kept.maxRssKb = std::max(kept.maxRssKb, r.maxRssKb);
        kept.ok = true;
    };

    std::printf("ASCII grid import\n");
    Result ourImport, gdalImport;
    for (int i = 0; i < repeat; ++i) {
        keepBest(ourImport,
                 runChild({tool, "import-ascii", file("grid.asc"), file("grid.dat")}, log));
        if (!must(ourImport, "tervex import-ascii"))
            return 1;
        if (haveGdal) {
            keepBest(gdalImport, runChild({"gdal_translate", "-q", "-of", "GTiff", file("grid.asc"),
                                           file("grid.tif")},
                                          log));
        }
    }
    printRow("tervex import-ascii -> grid.dat", ourImport, cells);
    if (haveGdal && must(gdalImport, "gdal_translate")) {
        printRow("gdal_translate -> grid.tif", gdalImport, cells);
        std::printf("  ratio tervex / GDAL: %.2f\n", ourImport.seconds / gdalImport.seconds);
    }

    std::printf("\nShaded relief (illumination model + shading vs hillshade)\n");
    const Result colour = runChild({tool, "colour", file("grid.dat"), file("colour.bmp")}, log);
    if (!must(colour, "tervex colour"))
        return 1;
    Result model, shade, ours, hillshade;
    for (int i = 0; i < repeat; ++i) {
        const Result m = runChild({tool, "illumination", file("grid.dat"), file("model.dat")}, log);
        const Result sh = runChild(
            {tool, "shade", file("colour.bmp"), file("model.dat"), file("shaded.bmp")}, log);
        if (!must(m, "tervex illumination") || !must(sh, "tervex shade"))
            return 1;
        keepBest(model, m);
        keepBest(shade, sh);
        keepBest(ours, Result{true, m.seconds + sh.seconds, std::max(m.maxRssKb, sh.maxRssKb)});
        if (haveGdal && gdalImport.ok) {
            keepBest(hillshade, runChild({"gdaldem", "hillshade", "-q", file("grid.tif"),
                                          file("hillshade.tif")},
                                         log));
        }
    }
    printRow("tervex colour (not in the ratio)", colour, cells);
    printRow("tervex illumination", model, cells);
    printRow("tervex shade", shade, cells);
    printRow("tervex illumination + shade", ours, cells);
    if (haveGdal && gdalImport.ok && must(hillshade, "gdaldem hillshade")) {
        printRow("gdaldem hillshade", hillshade, cells);
        std::printf("  ratio tervex / GDAL: %.2f\n", ours.seconds / hillshade.seconds);
    }
    const Result relief = runChild({tool, "relief", file("grid.dat"), file("relief.bmp")}, log);
    if (must(relief, "tervex relief"))
        printRow("tervex relief (colour + both, one call)", relief, cells);

    std::printf(
        "\nSizes: grid.dat %s, model.dat %s, shaded.bmp %s; the streaming passes hold a few\n"
        "blocks of rows, so their peak memory stays far below these.\n",
        megabytes(static_cast<double>(fs::file_size(file("grid.dat")))).c_str(),
        megabytes(static_cast<double>(fs::file_size(file("model.dat")))).c_str(),
        megabytes(static_cast<double>(fs::file_size(file("shaded.bmp")))).c_str());
    if (!haveGdal)
        std::printf("GDAL's tools (gdal_translate, gdaldem) were not found: no ratios.\n");
    if (ownDir) {
        std::error_code ec;
        fs::remove_all(workdir, ec);
    } else {
        std::printf("Files kept in %s\n", workdir.c_str());
    }
    return status;
}
