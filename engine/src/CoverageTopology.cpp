/*
 * Builds point layers for coverage nodes and line layers for coverage route systems out of the
 * arcs of a coverage's ARC layer, then attaches the matching INFO table as the attributes.
 * ReadArcs collects each arc's end-node numbers and vertices, keyed by feature id.
 * LoadCoverageNodes places node n at an end of an arc that names it. LoadCoverageRoutes cuts
 * sections out of arcs with Stretch and groups them by route. Both loaders add exactly one feature
 * per table row and then call Finish, which moves the INFO rows into a MemoryTable, finishes the
 * GeometryStore and rebuilds the layer's index, so feature n lines up with record n.
 */
#include "CoverageTopology.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>

#include "InfoTable.h"
#include "engine/FiniteCoordinates.h"

namespace engine::detail {

namespace {

using Vertices = std::vector<double>;  // interleaved x, y

// One arc as read from the ARC layer: its from- and to-node numbers, which are 0 when the layer
// lacks FNODE_ or TNODE_, and its vertices, which are empty when the geometry is absent or
// refused.
struct Arc {
    std::int64_t fromNode = 0;
    std::int64_t toNode = 0;
    Vertices xy;
};

// Deleter that releases each feature returned by OGR_L_GetNextFeature with OGR_F_Destroy when its
// FeaturePtr goes out of scope, at the end of each loop iteration.
struct FeatureDestroyer {
    void operator()(OGRFeatureH f) const { OGR_F_Destroy(f); }
};
using FeaturePtr = std::unique_ptr<std::remove_pointer_t<OGRFeatureH>, FeatureDestroyer>;

/// The arcs by internal number (the ARC layer's feature id), in that order.
std::map<std::int64_t, Arc> ReadArcs(OGRLayerH layer) {
    // The std::map keeps arcs sorted by feature id, so callers iterate in ascending arc number
    // whatever order the layer reads in. A repeated id keeps its first arc, because emplace does
    // not overwrite.
    std::map<std::int64_t, Arc> arcs;
    OGRFeatureDefnH defn = OGR_L_GetLayerDefn(layer);
    // A missing field gives index -1, and the reads below then store 0 as the node number.
    const int from = OGR_FD_GetFieldIndex(defn, "FNODE_");
    const int to = OGR_FD_GetFieldIndex(defn, "TNODE_");
    // Rewinds the layer so that each call reads every feature from the start, even after an
    // earlier pass over the same layer.
    OGR_L_ResetReading(layer);
    while (FeaturePtr f{OGR_L_GetNextFeature(layer)}) {
        Arc arc;
        arc.fromNode = from >= 0 ? OGR_F_GetFieldAsInteger64(f.get(), from) : 0;
        arc.toNode = to >= 0 ? OGR_F_GetFieldAsInteger64(f.get(), to) : 0;
        OGRGeometryH g = OGR_F_GetGeometryRef(f.get());
        // A feature without geometry still adds an arc, with no vertices, so its id stays in the
        // map.
        const int n = g != nullptr ? OGR_G_GetPointCount(g) : 0;
        for (int i = 0; i < n; ++i) {
            arc.xy.push_back(OGR_G_GetX(g, i));
            arc.xy.push_back(OGR_G_GetY(g, i));
        }
        if (!AreUsableCoordinates(arc.xy.data(), arc.xy.size())) {
            arc.xy.clear();  // refused (see FiniteCoordinates.h): the arc gives no geometry
        }
        arcs.emplace(OGR_F_GetFID(f.get()), std::move(arc));
    }
    return arcs;
}

// Joins the last path component of the coverage folder and the table kind, then upper-cases the
// result: coverage "data/roads" with kind "RATbus" gives "ROADS.RATBUS".
std::string TableName(const std::string& coverage, const std::string& kind) {
    std::string name = std::filesystem::path(coverage).filename().string() + "." + kind;
    for (char& c : name) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return name;
}

std::optional<InfoTable> CoverageTable(const std::string& coverage, const std::string& kind,
                                       std::string& error) {
    // An empty result is reported here as a coverage without an INFO folder, instead of being
    // passed on to ReadInfoTable.
    const std::string info = InfoFolderOf(coverage);
    if (info.empty()) {
        error = "the coverage " + coverage + " has no INFO folder";
        return std::nullopt;
    }
    return ReadInfoTable(info, TableName(coverage, kind), error);
}

// Moves every INFO row into a new MemoryTable, which leaves the rows in `table` moved-from. It
// then seals the geometry, installs the table, clears any earlier feature-id list and rebuilds the
// index over the new geometry and table.
void Finish(LayerData& data, InfoTable& table) {
    // The MemoryTable copies the field list. AddRow fills a short row with empty values and
    // ignores entries beyond the field count.
    auto memory = std::make_unique<MemoryTable>(table.fields);
    for (auto& row : table.rows) {
        memory->AddRow(std::move(row));
    }
    data.geometry.Finish();
    data.table = std::move(memory);
    data.featureIds.clear();
    data.BuildIndex();
}

/// A section position (a percentage) as a fraction of the arc's length.
double Fraction(std::optional<double> percent, double otherwise) {
    // A missing or non-finite position falls back to `otherwise`. Callers pass 0 for F-POS and 1
    // for T-POS, so a blank section spans the whole arc. A position of 25 becomes 0.25; values
    // outside 0..100 are passed on and clamped later in Stretch.
    return percent && std::isfinite(*percent) ? *percent / 100.0 : otherwise;
}

/// The stretch of a line between two fractions of its length, in the direction from `from`
/// to `to`.
Vertices Stretch(const Vertices& xy, double from, double to) {
    // A reversed range is cut in arc order and the result is flipped at the end, so F-POS 75 and
    // T-POS 25 give the middle half of the arc, running backwards.
    const bool reversed = from > to;
    if (reversed) {
        std::swap(from, to);
    }
    const std::size_t n = xy.size() / 2;
    // along[i] is the distance walked from the first vertex to vertex i. For vertices (0,0),
    // (3,4), (3,10) it is 0, 5, 11.
    std::vector<double> along(n, 0.0);
    for (std::size_t i = 1; i < n; ++i) {
        along[i] =
            along[i - 1] + std::hypot(xy[2 * i] - xy[2 * i - 2], xy[2 * i + 1] - xy[2 * i - 1]);
    }
    const double total = n > 0 ? along.back() : 0.0;
    // Fractions are clamped to 0..1, so positions beyond either end of the arc stop at that end.
    const double a = std::clamp(from, 0.0, 1.0) * total;
    const double b = std::clamp(to, 0.0, 1.0) * total;
    // Appends the point at distance d along the line. It finds the first segment whose end lies at
    // or beyond d, or the last segment when d is past all of them, and interpolates inside it.
    // With along 0, 5, 11 and d = 8, i = 2 and t = 0.5, which gives (3,7). A zero-length segment
    // yields its start point.
    auto pointAt = [&](double d, Vertices& out) {
        std::size_t i = 1;
        while (i + 1 < n && along[i] < d) {
            ++i;
        }
        const double span = along[i] - along[i - 1];
        const double t = span > 0 ? (d - along[i - 1]) / span : 0.0;
        out.push_back(xy[2 * i - 2] + t * (xy[2 * i] - xy[2 * i - 2]));
        out.push_back(xy[2 * i - 1] + t * (xy[2 * i + 1] - xy[2 * i - 1]));
    };
    Vertices out;
    // An arc with fewer than two vertices, including one that ReadArcs refused, gives an empty
    // stretch, and the caller drops it.
    if (n < 2) {
        return out;
    }
    pointAt(a, out);
    // Only interior vertices strictly between the two cut distances are kept, so a cut that lands
    // exactly on a vertex does not duplicate that vertex.
    for (std::size_t i = 1; i + 1 < n; ++i) {
        if (along[i] > a && along[i] < b) {
            out.push_back(xy[2 * i]);
            out.push_back(xy[2 * i + 1]);
        }
    }
    pointAt(b, out);
    if (reversed) {
        // Reverses the order of the x, y pairs in place while keeping each pair intact. Here `out`
        // holds at least the two cut points, so j starts at 1 or more.
        for (std::size_t i = 0, j = out.size() / 2 - 1; i < j; ++i, --j) {
            std::swap(out[2 * i], out[2 * j]);
            std::swap(out[2 * i + 1], out[2 * j + 1]);
        }
    }
    return out;
}

}  // namespace

// Fails before reading any arc when the NAT table cannot be read. Otherwise it succeeds, even when
// no arc carries geometry.
bool LoadCoverageNodes(OGRLayerH arcs, const std::string& coverage, LayerData& data,
                       std::string& error) {
    auto table = CoverageTable(coverage, "NAT", error);
    if (!table) {
        return false;
    }
    // Where arcs disagree about a node (a damaged coverage), the arc numbered first wins.
    std::map<std::int64_t, std::pair<double, double>> position;
    // emplace keeps the first entry for each node, and the map yields arcs by ascending id. The
    // from-node takes the arc's first vertex and the to-node its last.
    for (const auto& [id, arc] : ReadArcs(arcs)) {
        const std::size_t n = arc.xy.size();
        // An arc with no vertices places neither of its nodes.
        if (n >= 2) {
            position.emplace(arc.fromNode, std::make_pair(arc.xy[0], arc.xy[1]));
            position.emplace(arc.toNode, std::make_pair(arc.xy[n - 2], arc.xy[n - 1]));
        }
    }
    data.geometry = GeometryStore(ShapeType::Point);
    for (std::size_t row = 0; row < table->rows.size(); ++row) {
        // Record n of the NAT (row n-1) is node n, so row 0 looks up node 1. Node 0, which arcs
        // get when the FNODE_/TNODE_ fields are absent, never matches a row.
        const auto it = position.find(static_cast<std::int64_t>(row) + 1);
        if (it == position.end()) {
            // A node that no arc reaches still gets a point, with NaN coordinates, so points stay
            // aligned with table rows.
            data.geometry.AddPoint(NAN, NAN);
        } else {
            data.geometry.AddPoint(it->second.first, it->second.second);
        }
    }
    Finish(data, *table);
    return true;
}

bool LoadCoverageRoutes(OGRLayerH arcs, const std::string& coverage, const std::string& subclass,
                        LayerData& data, std::string& error) {
    auto sections = CoverageTable(coverage, "SEC" + subclass, error);
    // The RAT table is read only when the section table was read, so `error` describes the first
    // table that failed.
    auto routes = sections ? CoverageTable(coverage, "RAT" + subclass, error) : std::nullopt;
    if (!sections || !routes) {
        return false;
    }
    const auto arcItem = sections->FieldIndex("ARCLINK#");
    const auto routeItem = sections->FieldIndex("ROUTELINK#");
    const auto fromItem = sections->FieldIndex("F-POS");
    const auto toItem = sections->FieldIndex("T-POS");
    // All four items are needed to tie a section to its arc, its route and its two positions.
    if (!arcItem || !routeItem || !fromItem || !toItem) {
        error = "the section table of route system " + subclass + " lacks its link items";
        return false;
    }
    const auto arcById = ReadArcs(arcs);
    // One list of pieces per route record. A route that no section names stays empty and becomes a
    // feature with no parts.
    std::vector<std::vector<Vertices>> parts(routes->rows.size());
    for (std::size_t s = 0; s < sections->rows.size(); ++s) {
        const auto route = sections->Number(s, *routeItem);
        const auto arc = sections->Number(s, *arcItem);
        // Skips a section whose route number is missing, below 1, NaN (which fails the >= test) or
        // beyond the route count, and one whose arc number is missing or not finite. Route numbers
        // are 1-based record numbers of the RAT.
        if (!route || !arc || !std::isfinite(*arc) || !(*route >= 1) ||
            *route > static_cast<double>(parts.size())) {
            continue;
        }
        // The arc number is truncated toward zero and matched against the ARC layer's feature ids.
        // A number with no feature drops the section.
        const auto it = arcById.find(static_cast<std::int64_t>(*arc));
        if (it == arcById.end()) {
            continue;
        }
        Vertices piece = Stretch(it->second.xy, Fraction(sections->Number(s, *fromItem), 0.0),
                                 Fraction(sections->Number(s, *toItem), 1.0));
        if (!piece.empty()) {
            // Pieces keep their section-table order within each route.
            parts[static_cast<std::size_t>(*route) - 1].push_back(std::move(piece));
        }
    }
    data.geometry = GeometryStore(ShapeType::Line);
    // Each route record becomes one feature, in RAT order, with one part per section piece.
    for (const auto& route : parts) {
        data.geometry.BeginFeature();
        for (const auto& piece : route) {
            data.geometry.AddPart(piece.data(), piece.size() / 2);
        }
    }
    Finish(data, *routes);
    return true;
}

}  // namespace engine::detail
