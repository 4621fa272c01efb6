// Shapefiles opened as vector layers: geometry from the .shp (with the .shx
// offsets), attributes from the .dbf, then a walk over every record and an
// area search through GEOS, as the map, the tables and the selection tools do.
// The input is the .shp, then the .shx, then the .dbf; an empty part is a
// missing file.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "engine/MapLayer.h"
#include "engine/Recordset.h"

using namespace korvalen::fuzz;

namespace {

// Records walked per input; searches still see every feature.
constexpr std::int64_t kWalkedRecords = 2000;

void WriteOrRemove(const std::string& name, std::string_view bytes) {
    if (bytes.empty()) {
        RemoveWorkFile(name);
    } else {
        WriteWorkFile(name, bytes);
    }
}

void WalkRecords(const engine::MapLayer& layer) {
    engine::Recordset records = layer.Records();
    const int fields = records.TableDesc().FieldCount();
    for (std::int64_t n = 0; !records.Eof() && n < kWalkedRecords; ++n, records.MoveNext()) {
        records.Shape();
        records.FeatureId();
        for (int f = 0; f < fields; ++f) {
            engine::ValueText(records.Value(f));
        }
    }
}

void SearchMiddle(const engine::MapLayer& layer) {
    const engine::Rectangle extent = layer.Extent();
    const double quarterX = extent.Width() / 4;
    const double quarterY = extent.Height() / 4;
    const engine::Rectangle middle(extent.Left + quarterX, extent.Bottom + quarterY,
                                   extent.Right - quarterX, extent.Top - quarterY);
    for (const auto method : {engine::SearchMethod::Intersect, engine::SearchMethod::ContainedBy}) {
        layer.SearchShape(engine::Shape(middle), static_cast<int>(method), "");
    }
    layer.SearchByDistance(engine::Shape(middle.Center()), quarterX, "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = SplitInput(AsText(data, size), 3);
    const std::string path = WriteWorkFile("layer.shp", parts[0]);
    WriteOrRemove("layer.shx", parts[1]);
    WriteOrRemove("layer.dbf", parts[2]);
    engine::MapLayer layer(path);
    if (layer.Valid()) {
        WalkRecords(layer);
        SearchMiddle(layer);
    }
    return 0;
}
