// Benchmark of the selection on the benchmark points (1,000,000 at full scale), on a map of
// 1000 × 800 pixels showing the whole layer:
//
// - select all, then the redraw that shows it (the layer's picture kept, the selection drawn
//   over it), and for comparison a full redraw that draws the layer again too;
// - the heap the selection holds per selected feature;
// - a Shift+click with the point tool that removes one feature from a selection of 100,000
//   (search, toggle and redraw), zoomed in so that the click finds one feature.

#include <QApplication>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "BenchData.h"
#include "engine/Map.h"
#include "engine/MapLayer.h"
#include "foundation/ScriptedInteraction.h"
#include "mapview/MapController.h"
#include "mapview/MapTools.h"
#include "mapview/selection/FeatureSearch.h"
#include "mapview/selection/SelectionDrawing.h"
#include "mapview/selection/SelectionModel.h"
#include "project/LayerRecord.h"
#include "project/ProjectDocument.h"

namespace {

using bench::Seconds;

void Report(const char* what, double value, const char* unit, const char* goal = "",
            bool ok = true) {
    std::printf("  %-52s %12.3f %-6s %s%s\n", what, value, unit, goal,
                *goal == '\0' ? "" : (ok ? "  ok" : "  MISSED"));
}

int Run(const std::string& path) {
    using namespace korvalen;
    engine::Map map;
    map.SetBackgroundDrawing(false);
    map.resize(1000, 800);
    ProjectDocument document(&map);
    MapController controller(&map, nullptr);
    ScriptedInteraction ui;
    SelectionModel selection(document, ui);
    FeatureSearch search(selection, controller, ui);
    SelectionDrawing drawing(selection, controller);

    auto opened = std::make_unique<engine::MapLayer>(path);
    if (!opened->Valid()) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        return 1;
    }
    opened->Name = "points";
    const engine::MapLayer* layer = opened.get();
    LayerRecord* record = document.AddLayer(std::move(opened));
    record->visible = true;
    record->queryable = true;
    document.SetActiveLayer(record);
    const std::size_t count = layer->FeatureCount();
    std::printf("\npoints (%s): %zu features\n", path.c_str(), count);

    map.SetExtent(layer->Extent());
    map.Refresh();  // the layer's picture for this view, as the user has it before selecting

    malloc_trim(0);
    const std::size_t heapBefore = bench::HeapBytes();
    double selectOnly = 0.0;
    const double selectAll = Seconds([&] {
        // The drawing redraws at the change: measured apart, then together.
        QObject::disconnect(&selection, nullptr, &drawing, nullptr);
        selectOnly = Seconds([&] { selection.SelectAll(); });
        map.Refresh();
    });
    malloc_trim(0);
    const std::size_t heapAfter = bench::HeapBytes();
    Report("select all (the model)", selectOnly * 1000.0, "ms");
    Report("select all, then the redraw with the selection drawn", selectAll * 1000.0, "ms",
           "< 1000 ms", selectAll < 1.0);
    const double fullRedraw = Seconds([&] { map.RefreshLayer(0); });
    Report("full redraw: the layer and its selection drawn again", fullRedraw * 1000.0, "ms");
    const double perFeature = static_cast<double>(selection.MemoryBytes()) / count;
    const double heapPerFeature =
        heapAfter > heapBefore ? static_cast<double>(heapAfter - heapBefore) / count : 0.0;
    Report("selection's bytes per selected feature", perFeature, "B", "< 100 B", perFeature < 100);
    Report("heap grown per selected feature", heapPerFeature, "B", "< 100 B", heapPerFeature < 100);

    // A selection of 100,000 (or all when the layer is smaller), picked in a spread order.
    const std::size_t picked = std::min<std::size_t>(100'000, count);
    std::vector<std::uint32_t> rows(picked);
    for (std::size_t i = 0; i < picked; ++i) {
        rows[i] = static_cast<std::uint32_t>((i * 7919u) % count);
    }
    selection.Replace(*record, layer->RecordsAt(rows));
    QObject::connect(&selection, &SelectionModel::selectionChanged, &drawing,
                     [&map] { map.Refresh(); });
    const std::uint32_t target = rows[picked / 2];
    const engine::Rectangle box = layer->Feature(target).Extent();
    const engine::Point at = box.Center();
    map.SetExtent(engine::Rectangle(at.X - 5'000, at.Y - 4'000, at.X + 5'000, at.Y + 4'000));
    map.Refresh();
    const int before = selection.Count();
    const double click = Seconds([&] { search.SearchFeatures(at, korvalen::ToolSelPunt, true); });
    char text[96];
    std::snprintf(text, sizeof text, "Shift+click removing from %d selected (%d removed)", before,
                  before - selection.Count());
    Report(text, click * 1000.0, "ms", "< 50 ms", click < 0.05 && before - selection.Count() == 1);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    bench::Options options;
    if (!bench::ReadOptions(argc, argv, "selection_bench", options)) {
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    std::printf("selection_bench: 1000 x 800 pixels, scale %.3g, data in %s\n", options.scale,
                options.folder.c_str());
    const std::string path =
        bench::EnsureLayer(options.folder, bench::DataLayer::Points, options.scale);
    if (path.empty()) {
        std::fprintf(stderr, "cannot write the points layer in %s\n", options.folder.c_str());
        return 1;
    }
    return Run(path);
}
