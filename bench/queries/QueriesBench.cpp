// Benchmark of the attribute and spatial queries on the benchmark layers (not run by ctest):
//   queries_bench [--scale 0.1] [--data DIR]

#include <cstdio>
#include <memory>

#include "BenchData.h"
#include "JoinBench.h"

int main(int argc, char** argv) {
    bench::Options options;
    if (!bench::ReadOptions(argc, argv, "queries_bench", options)) {
        return 2;
    }
    queriesbench::Layers layers;
    const auto open = [&](bench::DataLayer which) {
        const std::string path = bench::EnsureLayer(options.folder, which, options.scale);
        auto layer = std::make_unique<engine::MapLayer>(path);
        if (path.empty() || !layer->Valid()) {
            std::fprintf(stderr, "queries_bench: cannot open the layer %s\n", path.c_str());
            return std::unique_ptr<engine::MapLayer>();
        }
        return layer;
    };
    layers.points = open(bench::DataLayer::Points);
    layers.polygons = open(bench::DataLayer::Polygons);
    layers.lines = open(bench::DataLayer::Lines);
    if (!layers.points || !layers.polygons || !layers.lines) {
        return 1;
    }
    std::printf("Layers: %zu points, %zu polygons, %zu lines\n", layers.points->FeatureCount(),
                layers.polygons->FeatureCount(), layers.lines->FeatureCount());
    queriesbench::RunJoins(layers);
    return 0;
}
