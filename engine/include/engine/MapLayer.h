#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/GeometryStore.h"
#include "engine/Layer.h"
#include "engine/Recordset.h"
#include "engine/Renderer.h"
#include "engine/Symbol.h"
#include "engine/TableDesc.h"

namespace engine {

namespace detail {
struct LayerData;
struct LayerAccess;
}  // namespace detail

/// Search methods of `MapLayer::SearchShape`.
enum class SearchMethod : int {
    ExtentOverlap = 0,
    LineCross = 2,
    Intersect = 6,
    Containing = 8,
    ContainedBy = 9,
    PointInPolygon = 12,
};

/// A vector layer opened from a data-source text:
///
/// - a path to a shapefile (.shp; read directly, the .dbf read in place on demand; shape types
///   the direct reader does not know, such as multipatches, through OGR);
/// - "[arc]" + coverage folder + "." + table kind + subclass, an ARC/INFO binary coverage:
///   ".aat" its arcs, ".pat" its polygons (or its label points when it has no polygons),
///   ".txt" its annotation, ".tat"/".pat" + subclass its annotation / region subclass (GDAL's
///   coverage layers), ".nat" its nodes and ".rat" + subclass the routes of a route system
///   (built here from the arcs and the coverage's INFO tables); any other text is invalid;
/// - "[CAD]", "[CADPoint]", "[CADLine]", "[CADArea]" or "[CADText]" + a DXF, DWG or DGN path:
///   the drawing's entities of that kind (all, points, lines, closed areas, texts);
/// - a path to a GeoPackage, GeoJSON or E00 file, or any other vector source OGR opens (its
///   first layer with features).
///
/// "\" counts as "/" and a path that does not exist is looked up without regard to letter
/// case. The whole geometry is loaded into packed storage with a spatial index when the layer
/// opens; attributes stay in their file. Everything answers through return values: no member
/// throws, a damaged file gives an invalid layer or the records that could be read.
///
/// FeatureId: for shapefiles, coverage nodes and routes the record number counted from 0, for
/// other OGR sources the OGR feature id (row numbers when those repeat or come from several
/// layers, as in drawings). Records are always in feature (file) order.
class MapLayer : public Layer {
public:
    MapLayer();
    explicit MapLayer(const std::string& dataSource);
    ~MapLayer() override;

    bool SetFile(const std::string& dataSource) override;
    bool Valid() const override;
    int LayerType() const override { return static_cast<int>(LayerKind::Vector); }
    /// The layer's extent; all zeros when it holds no geometry.
    Rectangle Extent() const override;

    /// 21 point, 22 line, 23 polygon, 24 multipoint.
    int ShapeType() const;
    engine::ShapeType Kind() const;
    /// Every record, in feature order.
    Recordset Records() const;
    /// The records of the given layer rows, in the order given (selections keep the order in
    /// which features were picked); rows past the last feature are dropped.
    Recordset RecordsAt(std::vector<std::uint32_t> rows) const;
    engine::TableDesc TableDesc() const;

    engine::Symbol Symbol;
    std::shared_ptr<engine::Renderer> Renderer;

    /// Features found by `shape` with a search method (the `SearchMethod` numbers); `expression`
    /// (may be "") filters them further. "Covers" means no point of the other geometry lies
    /// outside (boundaries count); "linework" is a line itself, the boundary of a polygon,
    /// rectangle or ellipse, or a point itself. By method and feature kind:
    ///
    /// - 0 ExtentOverlap: the feature's extent and the shape's extent share a point, whatever
    ///   the kinds (a point feature: the point lies in the shape's extent, edges included).
    /// - 2 LineCross: the feature's linework shares a point with the shape's linework.
    ///   Lines: the line touches or crosses the shape's line or outline. Polygons: the
    ///   polygon's boundary meets the shape's line or outline, so a polygon lying wholly inside
    ///   a search area, or holding it wholly, is not found. Points have no lines: they are
    ///   found as by Intersect, so the "intersecting" selection mode still picks points.
    /// - 6 Intersect: the feature and the shape share at least one point (touching counts).
    ///   Points: the point lies in or on the shape. Lines: any part of the line touches it.
    ///   Polygons: the polygon's area or boundary touches it (a point in a hole does not).
    /// - 8 Containing: the feature covers the shape. Polygons: the shape lies inside the
    ///   polygon or on its boundary. Lines and points only cover shapes lying on them (a point
    ///   on a line, the same point), so an area never finds them.
    /// - 9 ContainedBy: the shape covers the feature: the point, the whole line or the whole
    ///   polygon lies inside the shape or on its boundary.
    /// - 12 PointInPolygon: meant for a point shape on polygon layers: the polygons that cover
    ///   the point (boundary included, a hole excluded). For other shapes and kinds it is the
    ///   same as Containing.
    ///
    /// These are GEOS's Intersects, Covers and CoveredBy on the same geometries; a polygon whose
    /// rings cross itself is repaired (GEOS MakeValid) when GEOS cannot evaluate it. A search
    /// shape that is a Rectangle or Ellipse is its area; a Points shape is a multipoint.
    /// Returns nullopt with `error` set for an unknown method, an empty shape or a malformed
    /// expression.
    std::optional<Recordset> SearchShape(const Shape& shape, int method,
                                         const std::string& expression,
                                         std::string* error = nullptr) const;
    /// Features whose distance to `shape` is at most `distance` map units (0 = touching),
    /// filtered by `expression`. Distances are Euclidean between the nearest points.
    std::optional<Recordset> SearchByDistance(const Shape& shape, double distance,
                                              const std::string& expression,
                                              std::string* error = nullptr) const;
    /// Features whose attributes satisfy `expression`, written in this language:
    ///
    ///   expression := term { OR term }          term := factor { AND factor }
    ///   factor     := NOT factor | "(" expression ")" | TRUE | FALSE | comparison
    ///               | a Boolean field alone
    ///   comparison := operand ( = | <> | != | < | <= | > | >= ) operand
    ///               | operand [NOT] LIKE 'pattern'      (% any run, _ one character)
    ///   operand    := field | 'text' ('' for a quote) | number | TRUE | FALSE | #YYYY-MM-DD#
    ///   field      := name | "quoted name" | FeatureId
    ///
    /// Keywords and field names ignore letter case, and so do text comparisons (ASCII letters).
    /// A comparison with a missing value is neither true nor false, so NOT does not select it.
    /// A text compared with a number is compared as a number when it reads as one; dates compare
    /// with 'YYYY-MM-DD' texts. "" matches every record. "FeatureId = n" (alone or joined by
    /// AND) is answered by lookup, without a scan. A malformed expression or an unknown field
    /// gives nullopt with `error` set.
    std::optional<Recordset> SearchExpression(const std::string& expression,
                                              std::string* error = nullptr) const;

    // ---- Access for drawing code -------------------------------------------------------
    //
    // Drawing visits the features intersecting the visible area in feature order with
    // `VisitFeatures`; each `FeatureView` gives the feature's row (to read attributes for
    // renderers with `Attribute`) and its packed coordinates, part by part, without copying.
    // Views and the callback run on the caller's thread; the layer must not be reopened
    // meanwhile.

    /// Number of features.
    std::size_t FeatureCount() const;
    /// Calls `visit` for every feature whose extent intersects `area`, in feature order.
    void VisitFeatures(const Rectangle& area,
                       const std::function<void(const FeatureView&)>& visit) const;
    FeatureView Feature(std::uint32_t row) const;
    /// Index of an attribute field by name (without regard to case).
    std::optional<std::size_t> FieldIndex(std::string_view name) const;
    FieldValue Attribute(std::uint32_t row, std::size_t field) const;
    std::int64_t FeatureIdOf(std::uint32_t row) const;

    /// Heap bytes held by the geometry, index and id tables.
    std::size_t MemoryBytes() const;

private:
    friend struct detail::LayerAccess;  // the batch joins read the packed data directly
    std::optional<Recordset> Finish(std::vector<std::uint32_t> rows, const std::string& expression,
                                    std::string* error) const;
    std::shared_ptr<detail::LayerData> data_;
};

}  // namespace engine
