// Speed of generating unique values and class breaks in the rendering dialog.
//
// Uses the benchmark points (1,000,000 at full scale) twice: as they are (the text field TXT
// holds two of sixteen words, up to 256 values; the whole IVAL runs over 0 … 999,999), and
// with an attribute table of its own beside the same geometry, whose text field CLASS holds
// 8 distinct values and whose whole VALUE runs 0 … 9,999. For each it times the column scans
// alone (distinct values, range) and the dialog's whole "Generate..." (the scan, the renderer,
// the legend texts and pictures), best of three runs with a warm file cache.

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchData.h"
#include "engine/Map.h"
#include "engine/MapLayer.h"
#include "foundation/FormUtils.h"
#include "foundation/ScriptedInteraction.h"
#include "project/AddLayers.h"
#include "project/LayerRecord.h"
#include "project/ProjectDocument.h"
#include "symbology/RendererGeneration.h"
#include "symbology/frmRepresentacio.h"

#include <QComboBox>

namespace {

namespace fs = std::filesystem;

constexpr const char* kClasses[8] = {"alba",  "bosc",  "camp", "riu",
                                     "serra", "torre", "vall", "mas"};

void PutLittle(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

void PutField(std::string& out, const char* name, char type, int width) {
    char descriptor[32] = {};
    std::strncpy(descriptor, name, 10);
    descriptor[11] = type;
    descriptor[16] = static_cast<char>(width);
    out.append(descriptor, 32);
}

// A dBase table of `rows` records: CLASS (8 values in turn) and VALUE (row mod 10,000).
bool WriteClassTable(const fs::path& path, std::size_t rows) {
    constexpr int kClassWidth = 8;
    constexpr int kValueWidth = 6;
    std::string header;
    header.push_back(3);
    header.append({126, 12, 13});
    PutLittle(header, static_cast<std::uint32_t>(rows), 4);
    PutLittle(header, 32 + 2 * 32 + 1, 2);
    PutLittle(header, 1 + kClassWidth + kValueWidth, 2);
    header.append(20, '\0');
    PutField(header, "CLASS", 'C', kClassWidth);
    PutField(header, "VALUE", 'N', kValueWidth);
    header.push_back(0x0D);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << header;
    char record[1 + kClassWidth + kValueWidth + 1];
    for (std::size_t row = 0; row < rows; ++row) {
        std::snprintf(record, sizeof record, " %-8s%6u", kClasses[row % 8],
                      static_cast<unsigned>(row % 10000));
        out.write(record, sizeof record - 1);
    }
    out.put(0x1A);
    return static_cast<bool>(out);
}

// The points' geometry with the 8-class table; "" when it cannot be written.
std::string EnsureClassLayer(const std::string& points) {
    const fs::path source(points);
    const fs::path target = source.parent_path() / ("classes_" + source.stem().string() + ".shp");
    std::error_code error;
    if (fs::exists(target) && fs::exists(fs::path(target).replace_extension(".dbf"))) {
        return target.string();
    }
    for (const char* extension : {".shp", ".shx"}) {
        fs::copy_file(fs::path(source).replace_extension(extension),
                      fs::path(target).replace_extension(extension),
                      fs::copy_options::overwrite_existing, error);
        if (error) {
            return "";
        }
    }
    const engine::MapLayer layer(points);
    if (!WriteClassTable(fs::path(target).replace_extension(".dbf"), layer.FeatureCount())) {
        return "";
    }
    return target.string();
}

void Report(const char* what, double seconds) {
    std::printf("  %-52s %8.3f s\n", what, seconds);
}

// The dialog opened on the layer, the field chosen, "Generate..." pressed.
double TimeDialog(korvalen::ProjectDocument& document, korvalen::LayerRecord& record, int kind,
                  const char* list, const char* field, std::size_t& rows) {
    korvalen::ScriptedInteraction ui;
    ui.SetDefaultAnswer(QMessageBox::No);
    korvalen::frmRepresentacio dialog(document, ui, nullptr);
    dialog.Representacio(record);
    auto* box = dialog.findChild<QComboBox*>(QString::fromLatin1(list));
    box->setCurrentIndex(box->findText(QString::fromLatin1(field)));
    const double seconds = bench::Best(3, [&] { dialog.Generate(kind); });
    rows = static_cast<std::size_t>(dialog.LegendTexts().size());
    return seconds;
}

void Measure(const char* title, const std::string& path, const char* text, const char* number) {
    engine::Map map;
    korvalen::ProjectDocument document(&map);
    korvalen::ScriptedInteraction ui;
    korvalen::LayerRecord* record = nullptr;
    const double open = bench::Seconds(
        [&] { record = korvalen::AddLayerFromFile(document, ui, QString::fromStdString(path)); });
    if (record == nullptr) {
        std::printf("%s: cannot open %s\n", title, path.c_str());
        return;
    }
    const auto& layer = dynamic_cast<const engine::MapLayer&>(*record->layer);
    std::printf("%s: %zu points (opened in %.3f s)\n", title, layer.FeatureCount(), open);
    const std::size_t textField = *layer.FieldIndex(text);
    const std::size_t numberField = *layer.FieldIndex(number);
    std::size_t values = 0;
    Report("distinct values of the text field (scan)", bench::Best(3, [&] {
               values = korvalen::DistinctFieldValues(layer, textField, nullptr)->size();
           }));
    Report("range of the number field (scan)",
           bench::Best(3, [&] { korvalen::FieldRange(layer, numberField); }));
    std::size_t rows = 0;
    Report("Generate... unique values (dialog)",
           TimeDialog(document, *record, korvalen::RenderUniqueValues, "cboVCamp", text, rows));
    std::printf("  %-52s %8zu\n", "  distinct values / legend rows", values);
    Report("Generate... class breaks, 5 groups (dialog)",
           TimeDialog(document, *record, korvalen::RenderClassBreaks, "cboACamp", number, rows));
    std::printf("  %-52s %8zu\n", "  legend rows", rows);
}

}  // namespace

int main(int argc, char** argv) {
    bench::Options options;
    if (!bench::ReadOptions(argc, argv, "symbology_bench", options)) {
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const std::string points =
        bench::EnsureLayer(options.folder, bench::DataLayer::Points, options.scale);
    if (points.empty()) {
        std::printf("cannot write the benchmark points in %s\n", options.folder.c_str());
        return 1;
    }
    const std::string classes = EnsureClassLayer(points);
    if (classes.empty()) {
        std::printf("cannot write the 8-class table beside %s\n", points.c_str());
        return 1;
    }
    Measure("Points, 8 classes", classes, "CLASS", "VALUE");
    Measure("Points, benchmark attributes", points, "TXT", "IVAL");
    return 0;
}
