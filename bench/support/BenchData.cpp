/*
 * Writes reproducible synthetic shapefile layers with GDAL/OGR, and gives the benchmarks their
 * option reading, timing and heap measurement. EnsureLayer picks a layer kind, scales its full
 * count and names the file after the kind and the count. It returns a file that is already there
 * as it is, or has Generate write it from the kind's fixed seed. Generate creates the three
 * attribute fields, then draws each feature's position, geometry and attributes from one random
 * sequence. Seconds and Best time work with the steady clock, and HeapBytes reads glibc's
 * allocator totals.
 */
#include "BenchData.h"

#include <gdal.h>
#include <malloc.h>
#include <ogr_api.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

namespace bench {

const char* const kWords[16] = {"alba", "bosc", "camp",   "riu",  "serra", "torre",
                                "vall", "mas",  "pla",    "roca", "font",  "prat",
                                "coll", "puig", "estany", "barri"};

namespace {

bool Generate(const std::string& path, OGRwkbGeometryType type, std::size_t count, unsigned seed) {
    GDALDriverH driver = GDALGetDriverByName("ESRI Shapefile");
    GDALDatasetH ds = GDALCreate(driver, path.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
    if (ds == nullptr) {
        return false;
    }
    // The layer is named after the file's stem.
    OGRLayerH layer = GDALDatasetCreateLayer(ds, std::filesystem::path(path).stem().c_str(),
                                             nullptr, type, nullptr);
    const struct {
        const char* name;
        OGRFieldType type;
        int width, precision;
    } fields[] = {{"IVAL", OFTInteger, 9, 0}, {"RVAL", OFTReal, 14, 3}, {"TXT", OFTString, 16, 0}};
    for (const auto& f : fields) {
        OGRFieldDefnH def = OGR_Fld_Create(f.name, f.type);
        OGR_Fld_SetWidth(def, f.width);
        OGR_Fld_SetPrecision(def, f.precision);
        OGR_L_CreateField(layer, def, TRUE);
        OGR_Fld_Destroy(def);
    }
    // All draws come from one generator in a fixed order, so a given seed and count always give
    // the same features; adding or reordering a draw changes every later feature.
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> pos(0, kWorld), unit(0, 1);
    std::uniform_int_distribution<int> ival(0, 999'999), word(0, 15);
    OGRFeatureDefnH defn = OGR_L_GetLayerDefn(layer);
    for (std::size_t i = 0; i < count; ++i) {
        OGRFeatureH f = OGR_F_Create(defn);
        OGRGeometryH g = nullptr;
        const double x = pos(rng), y = pos(rng);
        if (type == wkbPoint) {
            g = OGR_G_CreateGeometry(wkbPoint);
            OGR_G_SetPoint_2D(g, 0, x, y);
        } else if (type == wkbLineString) {
            g = OGR_G_CreateGeometry(wkbLineString);
            // unit lies in [0, 1), so n runs from 10 to 50. Each step turns the heading by up to
            // half a radian either way and moves 20 to 200 m, a random walk from (x, y).
            const int n = 10 + static_cast<int>(unit(rng) * 41);
            double cx = x, cy = y, heading = unit(rng) * 2 * M_PI;
            for (int k = 0; k < n; ++k) {
                OGR_G_AddPoint_2D(g, cx, cy);
                heading += (unit(rng) - 0.5);
                const double step = 20 + unit(rng) * 180;
                cx += step * std::cos(heading);
                cy += step * std::sin(heading);
            }
        } else {
            g = OGR_G_CreateGeometry(wkbPolygon);
            OGRGeometryH ring = OGR_G_CreateGeometry(wkbLinearRing);
            // n runs from 8 to 40 vertices around (x, y) at a base radius of 50 to 500 m, each
            // vertex at 0.6 to 1 times that radius; the negative angles make the ring clockwise.
            const int n = 8 + static_cast<int>(unit(rng) * 33);
            const double radius = 50 + unit(rng) * 450;
            for (int k = 0; k < n; ++k) {
                const double a = -2 * M_PI * k / n;  // clockwise outer ring
                const double r = radius * (0.6 + 0.4 * unit(rng));
                OGR_G_AddPoint_2D(ring, x + r * std::cos(a), y + r * std::sin(a));
            }
            // Closes the ring: point n is added, then set to vertex 0, so a ring with n = 8 holds
            // 9 points and the last equals the first.
            OGR_G_AddPoint_2D(ring, x + 0, y + 0);  // replaced below by the first vertex
            OGR_G_SetPoint_2D(ring, n, OGR_G_GetX(ring, 0), OGR_G_GetY(ring, 0));
            // The polygon takes ownership of the ring, and the feature then takes the polygon, so
            // OGR_F_Destroy frees all three.
            OGR_G_AddGeometryDirectly(g, ring);
        }
        OGR_F_SetGeometryDirectly(f, g);
        OGR_F_SetFieldInteger(f, 0, ival(rng));
        OGR_F_SetFieldDouble(f, 1, unit(rng) * 1000.0);
        const std::string text = std::string(kWords[word(rng)]) + " " + kWords[word(rng)];
        OGR_F_SetFieldString(f, 2, text.c_str());
        const bool written = OGR_L_CreateFeature(layer, f) == OGRERR_NONE;
        OGR_F_Destroy(f);
        // A failed write closes the dataset and gives false.
        if (!written) {
            GDALClose(ds);
            return false;
        }
    }
    GDALClose(ds);
    return true;
}

}  // namespace

std::string EnsureLayer(const std::string& folder, DataLayer layer, double scale) {
    static const struct {
        const char* name;
        OGRwkbGeometryType ogrType;
        unsigned seed;
        std::size_t count;
    } kinds[] = {{"points", wkbPoint, 1234u + 21u, 1'000'000},
                 {"polygons", wkbPolygon, 1234u + 23u, 100'000},
                 {"lines", wkbLineString, 1234u + 22u, 200'000}};
    // The table is indexed by the enum's value, so its rows must stay in the order Points,
    // Polygons, Lines.
    const auto& kind = kinds[static_cast<int>(layer)];
    // Registers the drivers, so that GDALGetDriverByName in Generate can find the shapefile
    // driver.
    GDALAllRegister();
    std::filesystem::create_directories(folder);
    // At scale 0.1, for example, the points get llround(1,000,000 × 0.1) = 100,000 features in
    // points_100000.shp. The same scale always names the same file, which is then reused.
    const auto count =
        static_cast<std::size_t>(std::llround(static_cast<double>(kind.count) * scale));
    const std::string path = (std::filesystem::path(folder) /
                              (std::string(kind.name) + "_" + std::to_string(count) + ".shp"))
                                 .string();
    if (std::filesystem::exists(path)) {
        return path;
    }
    std::printf("generating %s ...\n", path.c_str());
    std::fflush(stdout);
    return Generate(path, kind.ogrType, count, kind.seed) ? path : std::string();
}

bool ReadOptions(int argc, char** argv, const char* program, Options& options) {
    // Reads the arguments in pairs, so an unknown flag is skipped together with its value and a
    // last unpaired argument is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--scale") == 0) {
            options.scale = std::atof(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--data") == 0) {
            options.folder = argv[i + 1];
        }
    }
    // atof gives 0 for text that is not a number, so that text is rejected like any scale not
    // above 0 (NaN fails the comparison too) or any scale above 100.
    if (!(options.scale > 0.0) || options.scale > 100.0) {
        std::fprintf(stderr, "usage: %s [--scale f] [--data folder]\n", program);
        return false;
    }
    return true;
}

double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Best(int runs, const std::function<void()>& work) {
    // Starts high so that the first run replaces it; with 0 runs or fewer, Best returns 1e300.
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        best = std::min(best, Seconds(work));
    }
    return best;
}

std::size_t HeapBytes() {
    const struct mallinfo2 info = mallinfo2();
    // Bytes in use in malloc's arena plus those in separately mapped blocks.
    return info.uordblks + info.hblkhd;
}

}  // namespace bench
