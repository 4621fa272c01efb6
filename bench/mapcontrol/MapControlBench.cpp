// Benchmark of the map control's drawing against gdal_rasterize of the same data.
//
// Uses the map engine's benchmark data (1,000,000 points; 100,000 polygons; 200,000 lines with a
// whole, a real and a text attribute), generated here with the same seeds when the data folder
// lacks it. For each layer it measures, at 1600 x 1200 pixels: a full-extent render with a
// single symbol, with a value map on the text field and with class breaks on the real field, a
// render after zooming to 1/16 of the extent, a full redraw of the Map widget and a refresh
// that finds the layer unchanged, and gdal_rasterize of the same file to the same size as the
// floor reference. Times are the best of three runs.
//
//   mapcontrol_bench [--scale 0.1] [--data DIR]

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <gdal.h>
#include <ogr_api.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/ClassBreaksRenderer.h"
#include "engine/LayerDrawing.h"
#include "engine/Map.h"
#include "engine/MapLayer.h"
#include "engine/ValueMapRenderer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kWorld = 1'000'000.0;
constexpr int kWidth = 1600;
constexpr int kHeight = 1200;

double Seconds(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Best(int runs, const std::function<void()>& work) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        best = std::min(best, Seconds(work));
    }
    return best;
}

const char* kWords[] = {"alba", "bosc", "camp", "riu",  "serra", "torre", "vall",   "mas",
                        "pla",  "roca", "font", "prat", "coll",  "puig",  "estany", "barri"};

bool Generate(const std::string& path, OGRwkbGeometryType type, std::size_t count, unsigned seed) {
    GDALDriverH driver = GDALGetDriverByName("ESRI Shapefile");
    GDALDatasetH ds = GDALCreate(driver, path.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
    if (ds == nullptr) {
        return false;
    }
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
            const int n = 8 + static_cast<int>(unit(rng) * 33);
            const double radius = 50 + unit(rng) * 450;
            for (int k = 0; k < n; ++k) {
                const double a = -2 * M_PI * k / n;  // clockwise outer ring
                const double r = radius * (0.6 + 0.4 * unit(rng));
                OGR_G_AddPoint_2D(ring, x + r * std::cos(a), y + r * std::sin(a));
            }
            OGR_G_AddPoint_2D(ring, x + 0, y + 0);  // replaced below by the first vertex
            OGR_G_SetPoint_2D(ring, n, OGR_G_GetX(ring, 0), OGR_G_GetY(ring, 0));
            OGR_G_AddGeometryDirectly(g, ring);
        }
        OGR_F_SetGeometryDirectly(f, g);
        OGR_F_SetFieldInteger(f, 0, ival(rng));
        OGR_F_SetFieldDouble(f, 1, unit(rng) * 1000.0);
        const std::string text = std::string(kWords[word(rng)]) + " " + kWords[word(rng)];
        OGR_F_SetFieldString(f, 2, text.c_str());
        const bool written = OGR_L_CreateFeature(layer, f) == OGRERR_NONE;
        OGR_F_Destroy(f);
        if (!written) {
            GDALClose(ds);
            return false;
        }
    }
    GDALClose(ds);
    return true;
}

double Render(const engine::MapLayer& layer, const engine::Rectangle& extent) {
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    return Best(3, [&] {
        image.fill(Qt::white);
        QPainter painter(&image);
        engine::DrawContext context;
        context.Painter = &painter;
        context.Transform = engine::MapTransform(extent, QSizeF(kWidth, kHeight));
        engine::DrawLayer(layer, context);
    });
}

double Rasterize(const std::string& path, const std::string& out) {
    const std::string command = "gdal_rasterize -q -burn 255 -ot Byte -of GTiff -ts " +
                                std::to_string(kWidth) + " " + std::to_string(kHeight) + " \"" +
                                path + "\" \"" + out + "\"";
    return Best(3, [&] {
        std::filesystem::remove(out);
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "gdal_rasterize failed\n");
        }
    });
}

void Row(const char* what, double seconds, double floor) {
    std::printf("  %-34s %9.1f ms   %5.2f x gdal_rasterize\n", what, seconds * 1000.0,
                seconds / floor);
}

void RunLayer(const char* name, const std::string& path, const std::string& folder) {
    auto layer = std::make_unique<engine::MapLayer>(path);
    if (!layer->Valid()) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        return;
    }
    const engine::Rectangle full = layer->Extent();
    const double floor = Rasterize(path, folder + "/rasterized.tif");
    std::printf("%s: %zu features\n", name, layer->FeatureCount());
    std::printf("  %-34s %9.1f ms\n", "gdal_rasterize (floor)", floor * 1000.0);

    layer->Symbol.SymbolType = layer->ShapeType() - 21;
    layer->Symbol.Color = 0x2080C0;
    layer->Symbol.OutlineColor = 0x404040;
    layer->Symbol.Size = layer->ShapeType() == 21 ? 3 : 1;
    Row("single symbol, full extent", Render(*layer, full), floor);

    auto values = std::make_shared<engine::ValueMapRenderer>();
    values->Field = "TXT";
    values->SetSymbolType(layer->ShapeType() - 21);
    std::set<std::string> texts;
    for (const char* a : kWords) {
        for (const char* b : kWords) {
            texts.insert(std::string(a) + " " + b);
        }
    }
    values->SetValueCount(static_cast<int>(texts.size()));
    int i = 0;
    for (const std::string& t : texts) {
        values->SetValue(i, t);
        values->Symbol(i).Size = layer->Symbol.Size;
        ++i;
    }
    layer->Renderer = values;
    Row("value map on TXT, full extent", Render(*layer, full), floor);

    auto breaks = std::make_shared<engine::ClassBreaksRenderer>();
    breaks->Field = "RVAL";
    breaks->SetSymbolType(layer->ShapeType() - 21);
    breaks->SetBreakCount(4);
    for (int b = 0; b < 4; ++b) {
        breaks->SetBreak(b, 200.0 * (b + 1));
    }
    breaks->RampColors(0x00FFFF, 0x0000FF);
    breaks->SizeSymbols(layer->Symbol.Size, layer->Symbol.Size);
    layer->Renderer = breaks;
    Row("class breaks on RVAL, full extent", Render(*layer, full), floor);

    layer->Renderer.reset();
    engine::Rectangle zoomed = full;
    zoomed.ScaleRectangle(0.25);  // a quarter of the width and height: 1/16 of the area
    Row("single symbol, 1/16 of the extent", Render(*layer, zoomed), floor);

    engine::Map map;
    map.resize(kWidth, kHeight);
    map.Layers().Add(std::move(layer));
    map.SetExtent(full);
    map.Picture();
    Row("Map widget full redraw", Best(3, [&] { map.RefreshLayer(0); }), floor);
    // What the viewer pays after a change elsewhere (selection, another layer, visibility).
    Row("Map widget refresh, layer unchanged", Best(3, [&] { map.Refresh(); }), floor);
    map.SetExtent(zoomed);
    map.Picture();
    const double cached = Best(3, [&] {
        map.DrawShape(engine::Point{0, 0}, engine::Symbol{});  // repaint over the kept picture
        map.Picture();
    });
    Row("Map widget repaint, cached layer", cached, floor);
}

}  // namespace

int main(int argc, char** argv) {
    double scale = 1.0;
    std::string folder = "engine-bench-data";
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--scale") == 0) {
            scale = std::atof(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--data") == 0) {
            folder = argv[i + 1];
        }
    }
    if (!(scale > 0.0)) {
        std::fprintf(stderr, "usage: mapcontrol_bench [--scale f] [--data folder]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    GDALAllRegister();
    std::filesystem::create_directories(folder);
    const struct {
        const char* name;
        OGRwkbGeometryType ogrType;
        unsigned seed;
        std::size_t count;
    } specs[] = {{"points", wkbPoint, 1234u + 21u, 1'000'000},
                 {"polygons", wkbPolygon, 1234u + 23u, 100'000},
                 {"lines", wkbLineString, 1234u + 22u, 200'000}};
    std::printf("mapcontrol_bench: %d x %d pixels, scale %.3g, data in %s\n", kWidth, kHeight,
                scale, folder.c_str());
    for (const auto& spec : specs) {
        const auto count = static_cast<std::size_t>(std::llround(spec.count * scale));
        const std::string path = (std::filesystem::path(folder) /
                                  (std::string(spec.name) + "_" + std::to_string(count) + ".shp"))
                                     .string();
        if (!std::filesystem::exists(path)) {
            std::printf("generating %s ...\n", path.c_str());
            std::fflush(stdout);
            if (!Generate(path, spec.ogrType, count, spec.seed)) {
                std::fprintf(stderr, "cannot write %s\n", path.c_str());
                return 1;
            }
        }
        RunLayer(spec.name, path, folder);
    }
    return 0;
}
