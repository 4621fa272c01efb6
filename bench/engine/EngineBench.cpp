// Benchmark of the map engine's data side against a plain OGR scan of the same shapefiles.
//
// Generates reproducible data (1,000,000 points; 100,000 polygons of 8 to 40 vertices;
// 200,000 lines of 10 to 50 vertices; each with a whole, a real and a text attribute) in a data
// folder (reused when already there), then measures for each layer: opening against a minimal
// OGR loop over the features, memory held per feature and per vertex (heap bytes from
// mallinfo2 before and after opening), a point search at the click tolerance, rectangle and
// polygon searches with every method, 1,000 successive small-rectangle searches and an
// expression over every record.

#include <gdal.h>
#include <malloc.h>
#include <ogr_api.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchData.h"
#include "engine/MapLayer.h"

namespace {

using bench::Best;
using bench::HeapBytes;
using bench::kWords;
using bench::kWorld;
using bench::Seconds;

std::size_t VertexCount(OGRGeometryH g) {
    const int parts = OGR_G_GetGeometryCount(g);
    if (parts == 0) {
        return static_cast<std::size_t>(std::max(1, OGR_G_GetPointCount(g)));
    }
    std::size_t n = 0;
    for (int i = 0; i < parts; ++i) {
        n += VertexCount(OGR_G_GetGeometryRef(g, i));
    }
    return n;
}

/// The baseline: open the file with OGR and walk every feature, touching its geometry.
std::size_t OgrScan(const std::string& path) {
    GDALDatasetH ds = GDALOpenEx(path.c_str(), GDAL_OF_VECTOR, nullptr, nullptr, nullptr);
    OGRLayerH layer = GDALDatasetGetLayer(ds, 0);
    std::size_t vertices = 0;
    while (OGRFeatureH f = OGR_L_GetNextFeature(layer)) {
        if (OGRGeometryH g = OGR_F_GetGeometryRef(f)) {
            vertices += VertexCount(g);
        }
        OGR_F_Destroy(f);
    }
    GDALClose(ds);
    return vertices;
}

struct Figures {
    double searchMs = 0;
    std::int64_t found = 0;
};

Figures Repeat(int times, const std::function<std::int64_t(int)>& search) {
    Figures f;
    const double total = Seconds([&] {
        for (int i = 0; i < times; ++i) {
            f.found += search(i);
        }
    });
    f.searchMs = total * 1000.0 / times;
    return f;
}

std::int64_t CountOf(const std::optional<engine::Recordset>& rs) {
    return rs ? rs->Count() : -1;
}

void Report(const char* what, double value, const char* unit, const char* goal = "",
            bool ok = true) {
    std::printf("  %-46s %12.3f %-6s %s%s\n", what, value, unit, goal,
                *goal == '\0' ? "" : (ok ? "  ok" : "  MISSED"));
}

void RunLayer(const std::string& label, const std::string& path, engine::ShapeType type) {
    std::printf("\n%s (%s)\n", label.c_str(), path.c_str());
    std::size_t vertices = 0;
    const double ogr = Best(2, [&] { vertices = OgrScan(path); });
    std::unique_ptr<engine::MapLayer> layer;
    std::size_t heap = 0;
    const double open = Best(2, [&] {
        layer.reset();
        malloc_trim(0);
        const std::size_t before = HeapBytes();
        layer = std::make_unique<engine::MapLayer>(path);
        heap = HeapBytes() - before;
    });
    if (!layer->Valid()) {
        std::printf("  could not open: %s\n", layer->OpenError().c_str());
        return;
    }
    const double features = static_cast<double>(layer->FeatureCount());
    Report("features", features, "");
    Report("vertices", static_cast<double>(vertices), "");
    Report("plain OGR scan", ogr * 1000, "ms");
    Report("engine open (geometry + index)", open * 1000, "ms");
    Report("open / OGR scan", open / ogr, "x", "goal <= 1.5", open / ogr <= 1.5);
    Report("heap bytes per feature", heap / features, "B",
           type == engine::ShapeType::Point ? "goal < 48" : "",
           type != engine::ShapeType::Point || heap / features < 48);
    if (type != engine::ShapeType::Point) {
        Report("heap bytes per vertex", heap / static_cast<double>(vertices), "B", "goal < 24",
               heap / static_cast<double>(vertices) < 24);
    }

    const engine::Rectangle extent = layer->Extent();
    // A click: the view shows the whole extent 1,000 pixels wide; the tolerance of 50 screen
    // units (twips, 15 to the pixel) is 3.3 pixels.
    const double tolerance = 50.0 / 15.0 * extent.Width() / 1000.0;
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> ux(extent.Left, extent.Right),
        uy(extent.Bottom, extent.Top);
    std::vector<engine::Point> clicks(1000);
    for (auto& p : clicks) {
        p = {ux(rng), uy(rng)};
    }
    const Figures click = Repeat(1000, [&](int i) {
        return type == engine::ShapeType::Polygon
                   ? CountOf(layer->SearchShape(clicks[i], 12, ""))
                   : CountOf(layer->SearchByDistance(clicks[i], tolerance, ""));
    });
    char text[128];
    std::snprintf(text, sizeof text, "point search (tolerance %.0f m), mean of 1000", tolerance);
    Report(text, click.searchMs, "ms", "goal < 1", click.searchMs < 1.0);
    Report("  features found per click", click.found / 1000.0, "");

    // Rectangle and polygon of a tenth of the extent's width around the centre.
    const engine::Point c = extent.Center();
    const double h = extent.Width() / 20;
    const engine::Rectangle rect(c.X - h, c.Y - h, c.X + h, c.Y + h);
    engine::Polygon hexagon;
    hexagon.Parts.emplace_back();
    for (int k = 0; k <= 6; ++k) {
        hexagon.Parts[0].push_back(
            {c.X + h * std::cos(M_PI * k / 3), c.Y + h * std::sin(M_PI * k / 3)});
    }
    for (int method : {0, 2, 6, 8, 9, 12}) {
        for (const auto& [name, shape] :
             {std::pair<const char*, engine::Shape>{"rectangle", rect},
              std::pair<const char*, engine::Shape>{"polygon", hexagon}}) {
            std::int64_t found = 0;
            const double t =
                Best(3, [&] { found = CountOf(layer->SearchShape(shape, method, "")); });
            std::snprintf(text, sizeof text, "%s (1%% of area) method %d: %lld found", name, method,
                          static_cast<long long>(found));
            Report(text, t * 1000, "ms");
        }
    }
    // A rectangle of 1 % of the area holds no whole polygon of at most 1 km across, so methods 8
    // and 12 rightly find nothing above; around each feature's centre a 1 m square is held by
    // the polygons there (method 8, and 12 with the centre point), never by lines or points.
    const std::size_t count = layer->FeatureCount();
    for (int method : {8, 12}) {
        const Figures inner = Repeat(1000, [&](int i) {
            const auto row = static_cast<std::uint32_t>(static_cast<std::size_t>(i) * count / 1000);
            const engine::Point at = layer->Feature(row).Extent().Center();
            if (method == 12) {
                return CountOf(layer->SearchShape(at, method, ""));
            }
            return CountOf(layer->SearchShape(
                engine::Rectangle(at.X - 0.5, at.Y - 0.5, at.X + 0.5, at.Y + 0.5), method, ""));
        });
        std::snprintf(text, sizeof text, "%s at centres, method %d, mean of 1000",
                      method == 8 ? "1 m square" : "point", method);
        Report(text, inner.searchMs, "ms");
        Report("  features found per search", inner.found / 1000.0, "");
    }
    // The spatial-query loop: 1,000 small rectangles (a 1/200 of the width) one after another.
    const double small = extent.Width() / 400;
    const Figures loop = Repeat(1000, [&](int i) {
        const engine::Rectangle r(clicks[i].X - small, clicks[i].Y - small, clicks[i].X + small,
                                  clicks[i].Y + small);
        return CountOf(layer->SearchShape(r, 6, ""));
    });
    Report("small-rectangle search, mean of 1000 in a row", loop.searchMs, "ms", "goal < 5",
           loop.searchMs < 5.0);
    Report("  features found per rectangle", loop.found / 1000.0, "");
    std::int64_t matched = 0;
    const double expr = Best(2, [&] {
        matched = CountOf(layer->SearchExpression("IVAL > 500000 AND TXT like 'b%' OR RVAL < 1"));
    });
    std::snprintf(text, sizeof text, "expression over every record: %lld found",
                  static_cast<long long>(matched));
    Report(text, expr * 1000, "ms");
    const double fid =
        Best(3, [&] { matched = CountOf(layer->SearchExpression("FeatureId = 12345")); });
    Report("\"FeatureId = 12345\"", fid * 1000, "ms");
    const double stats = Best(2, [&] { layer->Records().CalculateStatistics("RVAL"); });
    Report("statistics of RVAL over every record", stats * 1000, "ms");
}

}  // namespace

int main(int argc, char** argv) {
    bench::Options options;
    if (!bench::ReadOptions(argc, argv, "engine_bench", options)) {
        return 2;
    }
    GDALAllRegister();
    const struct {
        const char* name;
        bench::DataLayer data;
        engine::ShapeType type;
    } kinds[] = {{"points", bench::DataLayer::Points, engine::ShapeType::Point},
                 {"polygons", bench::DataLayer::Polygons, engine::ShapeType::Polygon},
                 {"lines", bench::DataLayer::Lines, engine::ShapeType::Line}};
    std::printf("engine_bench: scale %.3g, data in %s\n", options.scale, options.folder.c_str());
    for (const auto& kind : kinds) {
        const std::string path = bench::EnsureLayer(options.folder, kind.data, options.scale);
        if (path.empty()) {
            std::fprintf(stderr, "cannot write the %s layer in %s\n", kind.name,
                         options.folder.c_str());
            return 1;
        }
        RunLayer(kind.name, path, kind.type);
    }
    return 0;
}
