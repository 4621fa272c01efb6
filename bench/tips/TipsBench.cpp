// Benchmark of the map tips on the benchmark points (1,000,000 at full scale) and polygons
// (100,000), on a map of 1000 × 800 pixels: the time from the still tick to the tip on screen
// (the search at the pointer, the mark-up of three fields and the pop-up), over a grid of 400
// rest positions with the whole layer in view and zoomed in a hundred times, and over 400
// features with 10 km in view. The tip should
// come well within one tick of the rest timer (100 ms).

#include <QApplication>
#include <QLabel>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "BenchData.h"
#include "engine/Map.h"
#include "engine/MapLayer.h"
#include "mapview/tips/clsMapTip.h"
#include "project/LayerRecord.h"
#include "project/ProjectDocument.h"

namespace {

using bench::Seconds;

struct Figures {
    double mean = 0.0;
    double worst = 0.0;
    int shown = 0;
    int positions = 0;
};

// Rests the pointer on a 20 × 20 grid of the map and times each still tick.
Figures RestOverGrid(korvalen::clsMapTip& tip, const engine::Map& map) {
    Figures f;
    double total = 0.0;
    for (int j = 0; j < 20; ++j) {
        for (int i = 0; i < 20; ++i) {
            const QPointF at((i + 0.5) * map.width() / 20.0, (j + 0.5) * map.height() / 20.0);
            tip.Switch(tip.LayerId(), tip.Fields());  // the tip of the last position goes
            tip.MouseMove(at);
            const double seconds = Seconds([&] { tip.Timer(); });
            total += seconds;
            f.worst = std::max(f.worst, seconds);
            f.shown += tip.Visible() ? 1 : 0;
            ++f.positions;
        }
    }
    f.mean = total / f.positions;
    return f;
}

// A point of a feature: the point itself, or the mean of a polygon's outer ring (inside the
// benchmark's star-shaped polygons).
std::optional<engine::Point> PointOf(const engine::Shape& shape) {
    if (const auto* p = std::get_if<engine::Point>(&shape)) {
        return *p;
    }
    const auto* polygon = std::get_if<engine::Polygon>(&shape);
    if (polygon == nullptr || polygon->Parts.empty() || polygon->Parts.front().empty()) {
        return std::nullopt;
    }
    engine::Point sum;
    for (const engine::Point& v : polygon->Parts.front()) {
        sum.X += v.X;
        sum.Y += v.Y;
    }
    const auto n = static_cast<double>(polygon->Parts.front().size());
    return engine::Point{sum.X / n, sum.Y / n};
}

// Rests the pointer over 400 features spread through the layer, zoomed so that each fills some
// pixels, and times each still tick.
Figures RestOverFeatures(korvalen::clsMapTip& tip, engine::Map& map,
                         const engine::MapLayer& layer) {
    Figures f;
    double total = 0.0;
    const std::size_t count = layer.FeatureCount();
    for (std::size_t k = 0; k < 400 && count > 0; ++k) {
        const auto row = static_cast<std::uint32_t>(k * count / 400);
        const auto at = PointOf(layer.RecordsAt({row}).Shape());
        if (!at) {
            continue;
        }
        map.SetExtent(
            engine::Rectangle(at->X - 5000.0, at->Y - 4000.0, at->X + 5000.0, at->Y + 4000.0));
        tip.Switch(tip.LayerId(), tip.Fields());
        tip.MouseMove(map.MapToPixel(*at));
        const double seconds = Seconds([&] { tip.Timer(); });
        total += seconds;
        f.worst = std::max(f.worst, seconds);
        f.shown += tip.Visible() ? 1 : 0;
        ++f.positions;
    }
    f.mean = f.positions > 0 ? total / f.positions : 0.0;
    return f;
}

void Report(const char* what, const Figures& f) {
    const bool ok = f.worst < 0.1;
    std::printf(
        "  %-34s mean %8.3f ms  worst %8.3f ms  tips %3d of %3d  (goal: worst < 100 ms)%s\n", what,
        f.mean * 1000.0, f.worst * 1000.0, f.shown, f.positions, ok ? "  ok" : "  MISSED");
}

int Run(const std::string& path, const char* name) {
    using namespace korvalen;
    engine::Map map;
    map.SetBackgroundDrawing(false);
    map.resize(1000, 800);
    map.show();
    ProjectDocument document(&map);
    clsMapTip tip(map, document);

    auto opened = std::make_unique<engine::MapLayer>(path);
    if (!opened->Valid()) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        return 1;
    }
    opened->Name = name;
    const engine::MapLayer* layer = opened.get();
    LayerRecord* record = document.AddLayer(std::move(opened));
    record->visible = true;
    record->queryable = true;
    record->displayName = QString::fromLatin1(name);
    std::printf("\n%s (%s): %zu features\n", name, path.c_str(),
                static_cast<std::size_t>(layer->FeatureCount()));

    tip.Switch(record->id, {QStringLiteral("IVAL"), QStringLiteral("RVAL"), QStringLiteral("TXT")});
    const engine::Rectangle whole = layer->Extent();
    map.SetExtent(whole);
    Report("whole layer in view", RestOverGrid(tip, map));
    const double cx = 0.5 * (whole.Left + whole.Right);
    const double cy = 0.5 * (whole.Top + whole.Bottom);
    const double hw = 0.005 * (whole.Right - whole.Left);
    const double hh = 0.005 * std::abs(whole.Top - whole.Bottom);
    map.SetExtent(engine::Rectangle(cx - hw, cy - hh, cx + hw, cy + hh));
    Report("zoomed in 100 times", RestOverGrid(tip, map));
    Report("over 400 features, 10 km in view", RestOverFeatures(tip, map, *layer));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    bench::Options options;
    if (!bench::ReadOptions(argc, argv, "tips_bench", options)) {
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const std::string points =
        bench::EnsureLayer(options.folder, bench::DataLayer::Points, options.scale);
    const std::string polygons =
        bench::EnsureLayer(options.folder, bench::DataLayer::Polygons, options.scale);
    if (points.empty() || polygons.empty()) {
        std::fprintf(stderr, "cannot write the benchmark layers in %s\n", options.folder.c_str());
        return 1;
    }
    std::printf("map tips: the still tick to the tip on screen, on a 1000 x 800 map\n");
    int failed = Run(points, "points");
    failed += Run(polygons, "polygons");
    return failed == 0 ? 0 : 1;
}
