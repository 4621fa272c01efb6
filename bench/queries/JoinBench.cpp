// The spatial queries' batch joins against a plain join written here with GEOS's STRtree and
// prepared geometries on the same layers.

#include "JoinBench.h"

#define GEOS_USE_ONLY_R_API
#include <geos_c.h>

#include <cstdio>
#include <vector>

#include "BenchData.h"
#include "engine/MapLayer.h"
#include "engine/SpatialJoin.h"

namespace queriesbench {

namespace {

// Builds a GEOS geometry from a feature's interleaved x,y coordinates. It gives nullptr for a null
// feature or for any shape type other than point, line or polygon, and callers skip nullptr.
GEOSGeometry* ToGeos(GEOSContextHandle_t h, const engine::FeatureView& f) {
    if (f.IsNull()) {
        return nullptr;
    }
    // Copies part p as a 2D coordinate sequence with no z or m values, so a part of 2n doubles
    // gives n coordinates.
    const auto part = [&](std::uint32_t p) {
        const auto xy = f.Part(p);
        return GEOSCoordSeq_copyFromBuffer_r(h, xy.data(), static_cast<unsigned>(xy.size() / 2), 0,
                                             0);
    };
    switch (f.Type()) {
        case engine::ShapeType::Point:
            // Takes the point's x and y from the first two values of part 0.
            return GEOSGeom_createPointFromXY_r(h, f.Part(0)[0], f.Part(0)[1]);
        case engine::ShapeType::Line:
            return GEOSGeom_createLineString_r(h, part(0));
        case engine::ShapeType::Polygon:
            // The benchmark polygons have one closed ring each.
            return GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, part(0)), nullptr, 0);
        default:
            return nullptr;
    }
}

}  // namespace

// State shared by PlainGeosJoin and its tree callback, both indexed by target row. targets holds
// one geometry per row, or nullptr where ToGeos gave none; found holds a flag per row.
struct PlainJoin {
    GEOSContextHandle_t h;
    std::vector<GEOSGeometry*> targets;
    std::vector<char> found;
    const engine::JoinRelation* relation;
};

// The textbook join: the targets in an STRtree, each source prepared and asked about the
// targets near it that are not found yet.
std::size_t PlainGeosJoin(const engine::MapLayer& target, const engine::MapLayer& source,
                          const engine::JoinRelation& relation) {
    GEOSContextHandle_t h = GEOS_init_r();
    PlainJoin join{h, {}, {}, &relation};
    // Every target is inserted before the first query, since a GEOS STRtree takes no insertions
    // once it has been queried.
    GEOSSTRtree* tree = GEOSSTRtree_create_r(h, 10);
    join.targets.resize(target.FeatureCount());
    join.found.assign(target.FeatureCount(), 0);
    for (std::uint32_t r = 0; r < join.targets.size(); ++r) {
        join.targets[r] = ToGeos(h, target.Feature(r));
        if (join.targets[r] != nullptr) {
            // The tree item is the row number itself, stored in the pointer, so no per-item
            // allocation is needed.
            GEOSSTRtree_insert_r(h, tree, join.targets[r],
                                 reinterpret_cast<void*>(std::uintptr_t{r}));
        }
    }
    // Without a distance, d is 0 and the search box is the source's own extent. With one, the box
    // grows by d on every side: an x extent of 100..200 with d 500 searches -400..700, so the
    // envelope of any target within d overlaps it.
    const double d = relation.distance.value_or(0.0);
    for (std::uint32_t s = 0; s < source.FeatureCount(); ++s) {
        GEOSGeometry* g = ToGeos(h, source.Feature(s));
        if (g == nullptr) {
            continue;
        }
        const GEOSPreparedGeometry* prepared = GEOSPrepare_r(h, g);
        const engine::Rectangle e = source.Feature(s).Extent();
        GEOSGeometry* box =
            GEOSGeom_createRectangle_r(h, e.Left - d, e.Bottom - d, e.Right + d, e.Top + d);
        // The callback is a capture-less lambda passed as a C function pointer, so the join, the
        // prepared source and the distance reach it through this struct as its user data.
        struct Query {
            PlainJoin* join;
            const GEOSPreparedGeometry* prepared;
            double d;
        } q{&join, prepared, d};
        GEOSSTRtree_query_r(
            h, tree, box,
            [](void* item, void* data) {
                auto* query = static_cast<Query*>(data);
                // Turns the item back into the row number stored at insertion.
                const auto r = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(item));
                // A target already related to an earlier source is not tested again, so each
                // target counts at most once and the result is the number of distinct targets
                // related to any source.
                if (query->join->found[r] != 0) {
                    return;
                }
                // With a distance the relation is "within d" of the prepared source, otherwise
                // intersection. GEOS answers 1 for true, so 0 and error codes both count as no
                // hit.
                const bool hit =
                    query->join->relation->distance
                        ? GEOSPreparedDistanceWithin_r(query->join->h, query->prepared,
                                                       query->join->targets[r], query->d) == 1
                        : GEOSPreparedIntersects_r(query->join->h, query->prepared,
                                                   query->join->targets[r]) == 1;
                query->join->found[r] = hit ? 1 : 0;
            },
            &q);
        // The prepared geometry refers to g, so it is destroyed before g.
        GEOSGeom_destroy_r(h, box);
        GEOSPreparedGeom_destroy_r(h, prepared);
        GEOSGeom_destroy_r(h, g);
    }
    std::size_t count = 0;
    for (char f : join.found) {
        count += f != 0 ? 1 : 0;
    }
    // The tree does not own the target geometries, so they are destroyed separately after it, and
    // the context last.
    GEOSSTRtree_destroy_r(h, tree);
    for (GEOSGeometry* g : join.targets) {
        if (g != nullptr) {
            GEOSGeom_destroy_r(h, g);
        }
    }
    GEOS_finish_r(h);
    return count;
}

void CompareJoin(const char* label, const engine::MapLayer& destination,
                 const engine::MapLayer& origin, const engine::JoinRelation& relation,
                 const SpatialQuery& query) {
    std::size_t ours = 0, plain = 0;
    // Each side is timed as the best of two runs, and ours and plain keep the counts of the last
    // run. A ratio above 1 means the query was slower than the plain join, and MISMATCH marks
    // differing counts.
    const double oursSeconds = bench::Best(2, [&] { ours = query(destination, origin, relation); });
    const double plainSeconds =
        bench::Best(2, [&] { plain = PlainGeosJoin(destination, origin, relation); });
    std::printf("%-44s query %6.2f s  plain GEOS join %6.2f s  ratio %5.2f  found %zu / %zu%s\n",
                label, oursSeconds, plainSeconds, oursSeconds / plainSeconds, ours, plain,
                ours == plain ? "" : "  MISMATCH");
}

}  // namespace queriesbench
