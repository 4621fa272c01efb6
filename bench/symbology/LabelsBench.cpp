// Cost of labels on a big layer: applying dynamic labels from the labels dialog, and drawing
// the labelled view again at the same extent with and without labels that keep their font size
// on the screen. The second drawing reuses the layer's picture of its features either way (the
// rescaled height holds for the drawing only), so it costs the label placing alone.
//
//   labels_bench [--scale 0.1] [--data DIR]

#include <QApplication>
#include <QComboBox>
#include <QPushButton>

#include <cstdio>
#include <string>

#include "BenchData.h"
#include "engine/Map.h"
#include "engine/MapLayer.h"
#include "foundation/ScaleMath.h"
#include "foundation/ScriptedInteraction.h"
#include "project/AddLayers.h"
#include "project/LayerRecord.h"
#include "project/ProjectDocument.h"
#include "symbology/frmEtiquetes.h"

namespace {

// A tenth of the world wide: a hundredth of the points in view.
const engine::Rectangle kView(450'000, 450'000, 550'000, 550'000);

void Report(const char* what, double seconds) {
    std::printf("%-58s %9.1f ms\n", what, seconds * 1000.0);
}

}  // namespace

int main(int argc, char** argv) {
    bench::Options options;
    if (!bench::ReadOptions(argc, argv, "labels_bench", options)) {
        return 2;
    }
    QApplication app(argc, argv);
    const std::string path =
        bench::EnsureLayer(options.folder, bench::DataLayer::Points, options.scale);
    if (path.empty()) {
        std::fprintf(stderr, "cannot write the benchmark points in %s\n", options.folder.c_str());
        return 1;
    }
    engine::Map map;
    map.resize(1000, 800);
    map.SetBackgroundDrawing(false);
    korvalen::ProjectDocument document(&map);
    korvalen::ScriptedInteraction ui;
    korvalen::LayerRecord* record =
        korvalen::AddLayerFromFile(document, ui, QString::fromStdString(path));
    if (record == nullptr) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        return 1;
    }
    record->visible = true;
    document.ApplyVisibility(*record);
    map.SetExtent(kView);
    // The scale the window would show, from which applied labels take their map height.
    document.ApplyScale(
        korvalen::ComputeScale(map.Extent().Width(), map.width() * map.TwipsPerPixelX()));
    map.Refresh();
    std::printf("points: %s, view: a tenth of the world wide, 1000 x 800 pixels, 1:%.0f\n",
                path.c_str(), document.Scale());

    korvalen::frmEtiquetes dialog(document, ui);
    dialog.Etiquetar(*record);
    auto* field = dialog.findChild<QComboBox*>(QStringLiteral("cboCamp"));
    field->setCurrentIndex(field->findText(QStringLiteral("TXT")));
    auto* apply = dialog.findChild<QPushButton*>(QStringLiteral("btnAplicar"));
    Report("Apply: labels on the layer and the view drawn again",
           bench::Best(3, [&] { apply->click(); }));
    for (const bool autoScale : {false, true}) {
        record->labelAutoScale = autoScale;
        map.Refresh();
        Report(autoScale ? "same view again, labels keeping their size on the screen"
                         : "same view again, labels of a fixed map height",
               bench::Best(3, [&] {
                   map.Refresh();
                   map.Picture();
               }));
    }
    return 0;
}
