// Benchmark of the dBase export: the attributes of every polygon of the benchmark layer
// (100,000 at full scale) picked as a selection, written as a dBase table, against ogr2ogr
// writing the same attributes to a .dbf. ogr2ogr runs twice: from the shapefile (as the
// selection's layer is) and from its .dbf alone, which spares it the geometry.
//
//   dbase_bench [--scale 0.1] [--data DIR]

#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "BenchData.h"
#include "engine/MapLayer.h"
#include "mapview/dbase/ExportDbase.h"
#include "mapview/dbase/clsDBF.h"

namespace {

// Quotes a path for the shell.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

bool RunOgr2ogr(const std::string& source, const std::string& target) {
    std::filesystem::remove(target);
    const std::string command = "ogr2ogr -f 'ESRI Shapefile' -nlt NONE " + Quoted(target) + " " +
                                Quoted(source) + " > /dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bench::Options options;
    if (!bench::ReadOptions(argc, argv, "dbase_bench", options)) {
        return 2;
    }
    const std::string shp =
        bench::EnsureLayer(options.folder, bench::DataLayer::Polygons, options.scale);
    if (shp.empty()) {
        std::fprintf(stderr, "cannot write the polygon layer in %s\n", options.folder.c_str());
        return 1;
    }
    engine::MapLayer layer(shp);
    if (!layer.Valid()) {
        std::fprintf(stderr, "cannot open %s\n", shp.c_str());
        return 1;
    }
    const std::filesystem::path work = std::filesystem::temp_directory_path() / "dbase_bench";
    std::filesystem::create_directories(work);
    const QString ours = QString::fromStdString((work / "ours.dbf").string());
    const std::string peer = (work / "peer.dbf").string();
    const std::string dbf = shp.substr(0, shp.size() - 4) + ".dbf";

    std::vector<std::uint32_t> rows(layer.FeatureCount());
    std::iota(rows.begin(), rows.end(), 0u);
    bool written = true;
    const double export_s = bench::Best(3, [&] {
        // The selection's records, as the export receives them, then the table.
        written = written && korvalen::WriteDbase(layer.RecordsAt(rows), ours);
    });
    bool ran = true;
    const double fromShp = bench::Best(3, [&] { ran = ran && RunOgr2ogr(shp, peer); });
    const double fromDbf = bench::Best(3, [&] { ran = ran && RunOgr2ogr(dbf, peer); });
    if (!written || !ran) {
        std::fprintf(stderr, "%s\n", !written ? "the export failed" : "ogr2ogr failed");
        return 1;
    }
    korvalen::clsDBF check;
    const bool read = check.OpenDBF(ours);
    std::printf("dbase_bench: scale %.3g, %zu polygons, %d fields, data in %s\n", options.scale,
                layer.FeatureCount(), layer.TableDesc().FieldCount(), options.folder.c_str());
    std::printf("  export (records + table)   %8.3f s  (%lld records read back, %lld bytes)\n",
                export_s, read ? static_cast<long long>(check.RecordCount()) : -1LL,
                static_cast<long long>(QFile(ours).size()));
    std::printf("  ogr2ogr from the .shp      %8.3f s  ratio ours/peer %.2f\n", fromShp,
                export_s / fromShp);
    std::printf("  ogr2ogr from the .dbf      %8.3f s  ratio ours/peer %.2f\n", fromDbf,
                export_s / fromDbf);
    return 0;
}
