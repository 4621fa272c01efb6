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

#include "BenchData.h"
#include "engine/ClassBreaksRenderer.h"
#include "engine/LayerDrawing.h"
#include "engine/Map.h"
#include "engine/MapLayer.h"
#include "engine/ValueMapRenderer.h"

namespace {

using bench::Best;
using bench::HeapBytes;
using bench::kWords;
using bench::kWorld;
using bench::Seconds;
constexpr int kWidth = 1600;
constexpr int kHeight = 1200;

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
    bench::Options options;
    if (!bench::ReadOptions(argc, argv, "mapcontrol_bench", options)) {
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    GDALAllRegister();
    const struct {
        const char* name;
        bench::DataLayer data;
    } kinds[] = {{"points", bench::DataLayer::Points},
                 {"polygons", bench::DataLayer::Polygons},
                 {"lines", bench::DataLayer::Lines}};
    std::printf("mapcontrol_bench: %d x %d pixels, scale %.3g, data in %s\n", kWidth, kHeight,
                options.scale, options.folder.c_str());
    for (const auto& kind : kinds) {
        const std::string path = bench::EnsureLayer(options.folder, kind.data, options.scale);
        if (path.empty()) {
            std::fprintf(stderr, "cannot write the %s layer in %s\n", kind.name,
                         options.folder.c_str());
            return 1;
        }
        RunLayer(kind.name, path, options.folder);
    }
    return 0;
}
