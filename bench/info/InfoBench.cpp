// Benchmark of the information window on the benchmark points (1,000,000 at full scale): the
// time from a change of the selection to the filled window (the list sorted, the first
// feature's data shown), with the list labelled by FeatureID, by the real field RVAL and by
// the text field TXT, for 100,000 selected points spread over the layer and for every point.

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchData.h"
#include "engine/Map.h"
#include "engine/MapLayer.h"
#include "foundation/ScriptedInteraction.h"
#include "foundation/SessionState.h"
#include "mapview/MapController.h"
#include "mapview/info/InfoIdModel.h"
#include "mapview/info/InfoWindow.h"
#include "mapview/info/frmInfo.h"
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

// Times the window filled for the selection as it is, then relabelled by each field.
void Measure(korvalen::InfoWindow& info, const korvalen::SelectionModel& selection,
             const char* goal, double limit) {
    char text[96];
    const double fill = Seconds([&] { info.MostraInfoSeleccio(); });
    const int listed = info.Window()->IdModel().rowCount();
    std::snprintf(text, sizeof text, "%d selected: filled by FeatureID (%d rows)",
                  selection.Count(), listed);
    Report(text, fill * 1000.0, "ms", goal, fill < limit && listed == selection.Count());
    for (const char* field : {"RVAL", "TXT"}) {
        const double relabel =
            Seconds([&] { info.Window()->FillList(QString::fromLatin1(field)); });
        std::snprintf(text, sizeof text, "%d selected: relabelled by %s", selection.Count(), field);
        Report(text, relabel * 1000.0, "ms", goal, relabel < limit);
    }
    // Back to FeatureID for the next run.
    info.Window()->FillList(QStringLiteral("FeatureID"));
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
    InfoWindow info(selection, controller, ui, nullptr);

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

    // The window fills from the selection's signal only while the tool is on; the benchmark
    // asks it directly, as the "info" command does.
    Session().InfoOn = false;
    const std::size_t picked = std::min<std::size_t>(100'000, count);
    std::vector<std::uint32_t> rows(picked);
    for (std::size_t i = 0; i < picked; ++i) {
        rows[i] = static_cast<std::uint32_t>((i * 7919u) % count);
    }
    selection.Replace(*record, layer->RecordsAt(rows));
    Measure(info, selection, "< 2 s", 2.0);
    selection.SelectAll();
    Measure(info, selection, "", 1e9);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    bench::Options options;
    if (!bench::ReadOptions(argc, argv, "info_bench", options)) {
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    std::printf("info_bench: scale %.3g, data in %s\n", options.scale, options.folder.c_str());
    const std::string path =
        bench::EnsureLayer(options.folder, bench::DataLayer::Points, options.scale);
    if (path.empty()) {
        std::fprintf(stderr, "cannot write the points layer in %s\n", options.folder.c_str());
        return 1;
    }
    return Run(path);
}
