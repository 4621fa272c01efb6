/*
 * Wraps one loaded vector data source as a map layer. SetFile resolves and loads the source into
 * shared LayerData, then derives the layer's name and default symbol. Spatial searches use the
 * data's index to collect candidate rows, confirm them either by extent or by an exact GEOS test,
 * and hand them to Finish, which sorts them and filters them by an attribute expression. The other
 * accessors read the same LayerData and return empty values, zero or -1 when no data is loaded.
 * Recordsets share the data, so they stay usable after the layer reloads.
 */
#include "engine/MapLayer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <filesystem>

#include "DataSourceText.h"
#include "Expression.h"
#include "GeosSupport.h"
#include "LayerData.h"
#include "OgrSource.h"
#include "PathLookup.h"
#include "ShapeTester.h"
#include "ShapefileReader.h"

namespace engine {

namespace {

std::string LowerExtension(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    for (char& c : ext) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return ext;
}

void SetError(std::string* error, const std::string& message) {
    if (error != nullptr) {
        *error = message;
    }
}

/// Colours handed to new layers in turn, so that layers added one after another differ.
std::uint32_t NextDefaultColor() {
    // The counter is static, so it is shared by every layer in the process. It cycles through the
    // eight entries, and the ninth call returns the first colour again.
    static const std::uint32_t colors[] = {0x3C8C28, 0x2850B4, 0x1E78DC, 0x8C3CA0,
                                           0x50A0A0, 0xB4643C, 0x6E6E6E, 0x28A0DC};
    static std::size_t next = 0;
    return colors[next++ % (sizeof colors / sizeof colors[0])];
}

bool KnownMethod(int method) {
    // Only these values pass. SearchShape then casts them straight to SearchMethod.
    return method == 0 || method == 2 || method == 6 || method == 8 || method == 9 || method == 12;
}

}  // namespace

MapLayer::MapLayer() = default;

MapLayer::MapLayer(const std::string& dataSource) {
    SetFile(dataSource);
}

MapLayer::~MapLayer() = default;

bool MapLayer::SetFile(const std::string& dataSource) {
    // State is cleared before loading, so a failed load leaves the layer invalid with only the new
    // error set, not the previous data.
    file_ = dataSource;
    error_.clear();
    data_.reset();
    try {
        auto data = std::make_shared<detail::LayerData>();
        const detail::DataSourceText source = detail::ParseDataSourceText(dataSource);
        bool ok = false;
        if (source.kind == detail::DataSourceText::Kind::File &&
            LowerExtension(source.path) == ".shp") {
            const std::string path = detail::FindPath(source.path);
            if (path.empty()) {
                error_ = "not found: " + source.path;
            } else {
                ok = detail::LoadShapefile(path, *data, error_);
                std::string ogrError;
                // If the OGR fallback also fails, error_ keeps the direct reader's message and the
                // OGR message is discarded.
                if (!ok && detail::LoadOgr(source, *data, ogrError, "ESRI Shapefile")) {
                    // Shape types the direct reader leaves to OGR (multipatches).
                    ok = true;
                    error_.clear();
                }
            }
        } else {
            ok = detail::LoadOgr(source, *data, error_);
        }
        if (!ok) {
            return false;
        }
        // Data is published only after a successful load. Everything below derives from it through
        // Kind().
        data_ = std::move(data);
        std::filesystem::path p(source.path);
        // Coverages keep the whole last path component, while files drop their extension; for
        // example, "roads.shp" becomes "roads".
        Name = source.kind == detail::DataSourceText::Kind::Coverage ? p.filename().string()
                                                                     : p.stem().string();
        Symbol = engine::Symbol{};
        Symbol.SymbolType = Kind() == engine::ShapeType::Line ? static_cast<int>(SymbolKind::Line)
                            : Kind() == engine::ShapeType::Polygon
                                ? static_cast<int>(SymbolKind::Fill)
                                : static_cast<int>(SymbolKind::Marker);
        Symbol.Color = NextDefaultColor();
        // Markers get size 7, while lines and fills get width 1.
        Symbol.Size = Symbol.SymbolType == static_cast<int>(SymbolKind::Marker) ? 7 : 1;
        return true;
    } catch (const std::exception& e) {
        error_ = e.what();
        data_.reset();
        return false;
    }
}

bool MapLayer::Valid() const {
    return data_ != nullptr;
}

Rectangle MapLayer::Extent() const {
    if (!data_ || data_->extent.IsEmpty()) {
        return Rectangle();
    }
    return data_->extent;
}

int MapLayer::ShapeType() const {
    return static_cast<int>(Kind());
}

engine::ShapeType MapLayer::Kind() const {
    // An invalid layer reports Point.
    return data_ ? data_->geometry.Type() : engine::ShapeType::Point;
}

Recordset MapLayer::Records() const {
    // Unlike the row-list forms, this passes no rows and a flag that is true only when data is
    // loaded.
    return Recordset(data_, {}, data_ != nullptr);
}

Recordset MapLayer::RecordsAt(std::vector<std::uint32_t> rows) const {
    const std::size_t count = FeatureCount();
    // Rows at or beyond the feature count are dropped; order and duplicates are kept. With 5
    // features, {7,2,2} becomes {2,2}.
    std::erase_if(rows, [count](std::uint32_t row) { return row >= count; });
    return Recordset(data_, std::move(rows), false);
}

engine::TableDesc MapLayer::TableDesc() const {
    return data_ ? engine::TableDesc(data_->table->Fields(), data_->table->CodePage())
                 : engine::TableDesc();
}

std::optional<Recordset> MapLayer::Finish(std::vector<std::uint32_t> rows,
                                          const std::string& expression, std::string* error) const {
    std::string message;
    // The expression is parsed against the table's field list. A parse failure yields no
    // recordset, and its message goes to `error`.
    const auto compiled = detail::Expression::Parse(expression, data_->table->Fields(), message);
    if (!compiled) {
        SetError(error, message);
        return std::nullopt;
    }
    // Sorting makes every search result ascend by row, whatever order the index returned rows in.
    std::sort(rows.begin(), rows.end());
    // Expressions that accept every row skip the per-row evaluation.
    if (!compiled->MatchesEverything()) {
        std::erase_if(rows, [&](std::uint32_t row) {
            return !compiled->Matches(*data_->table, row, data_->FeatureId(row));
        });
    }
    return Recordset(data_, std::move(rows), false);
}

std::optional<Recordset> MapLayer::SearchShape(const Shape& shape, int method,
                                               const std::string& expression,
                                               std::string* error) const {
    try {
        // Checks run in order: the layer must be valid, then the method known, then the shape's
        // extent non-empty.
        if (!data_) {
            SetError(error, "the layer is not valid");
            return std::nullopt;
        }
        if (!KnownMethod(method)) {
            SetError(error, "unknown search method " + std::to_string(method));
            return std::nullopt;
        }
        const Rectangle box = ShapeExtent(shape);
        if (box.IsEmpty()) {
            SetError(error, "empty search shape");
            return std::nullopt;
        }
        const auto how = static_cast<SearchMethod>(method);
        std::vector<std::uint32_t> rows;
        const auto& store = data_->geometry;
        const bool pointLayer = store.Type() == engine::ShapeType::Point;
        const auto* rect = std::get_if<Rectangle>(&shape);
        // ExtentOverlap, and a rectangle against a point layer (except for Containing and
        // PointInPolygon), are decided only by comparing each candidate's extent with the search
        // box.
        if (how == SearchMethod::ExtentOverlap ||
            (pointLayer && rect != nullptr && how != SearchMethod::Containing &&
             how != SearchMethod::PointInPolygon)) {
            // Extent tests, and points against a rectangle, need no GEOS.
            data_->index.Search(box.Left, box.Bottom, box.Right, box.Top, [&](std::uint32_t row) {
                if (store.FeatureExtent(row).Intersects(box)) {
                    rows.push_back(row);
                }
            });
            return Finish(std::move(rows), expression, error);
        }
        // Every other case builds a GEOS copy of the search shape. The index still narrows the
        // candidates to the box, and the tester makes the exact decision for each one.
        detail::GeosContext ctx;
        detail::GeometryPtr geometry = detail::ToGeos(ctx, shape);
        if (!geometry) {
            SetError(error, "empty search shape");
            return std::nullopt;
        }
        detail::ShapeTester tester(ctx, std::move(geometry));
        data_->index.Search(box.Left, box.Bottom, box.Right, box.Top, [&](std::uint32_t row) {
            if (tester.Matches(how, store.Feature(row))) {
                rows.push_back(row);
            }
        });
        return Finish(std::move(rows), expression, error);
    } catch (const std::exception& e) {
        SetError(error, e.what());
        return std::nullopt;
    }
}

std::optional<Recordset> MapLayer::SearchByDistance(const Shape& shape, double distance,
                                                    const std::string& expression,
                                                    std::string* error) const {
    try {
        if (!data_) {
            SetError(error, "the layer is not valid");
            return std::nullopt;
        }
        // NaN and infinite distances are refused. Negative distances are then clamped to 0.
        if (!std::isfinite(distance)) {
            SetError(error, "the distance is not a number");
            return std::nullopt;
        }
        distance = std::max(distance, 0.0);
        Rectangle box = ShapeExtent(shape);
        if (box.IsEmpty()) {
            SetError(error, "empty search shape");
            return std::nullopt;
        }
        // The box grows by the distance on each side; for example, (0,0,10,10) with distance 2
        // becomes (-2,-2,12,12). Any feature within reach therefore has an extent touching it.
        box = Rectangle(box.Left - distance, box.Bottom - distance, box.Right + distance,
                        box.Top + distance);
        std::vector<std::uint32_t> rows;
        const auto& store = data_->geometry;
        const auto* point = std::get_if<Point>(&shape);
        // A point searched against a point layer uses the plain Euclidean distance to each
        // candidate's first vertex, so GEOS is not needed.
        if (point != nullptr && store.Type() == engine::ShapeType::Point) {
            data_->index.Search(box.Left, box.Bottom, box.Right, box.Top, [&](std::uint32_t row) {
                const auto xy = store.Feature(row).Part(0);
                if (std::hypot(xy[0] - point->X, xy[1] - point->Y) <= distance) {
                    rows.push_back(row);
                }
            });
            return Finish(std::move(rows), expression, error);
        }
        detail::GeosContext ctx;
        detail::GeometryPtr geometry = detail::ToGeos(ctx, shape);
        if (!geometry) {
            SetError(error, "empty search shape");
            return std::nullopt;
        }
        detail::ShapeTester tester(ctx, std::move(geometry));
        data_->index.Search(box.Left, box.Bottom, box.Right, box.Top, [&](std::uint32_t row) {
            if (tester.WithinDistance(store.Feature(row), distance)) {
                rows.push_back(row);
            }
        });
        return Finish(std::move(rows), expression, error);
    } catch (const std::exception& e) {
        SetError(error, e.what());
        return std::nullopt;
    }
}

std::optional<Recordset> MapLayer::SearchExpression(const std::string& expression,
                                                    std::string* error) const {
    try {
        if (!data_) {
            SetError(error, "the layer is not valid");
            return std::nullopt;
        }
        std::string message;
        const auto compiled =
            detail::Expression::Parse(expression, data_->table->Fields(), message);
        if (!compiled) {
            SetError(error, message);
            return std::nullopt;
        }
        std::vector<std::uint32_t> rows;
        // An expression recognised as a feature-id equality is answered by one direct lookup
        // instead of a scan.
        if (const auto id = compiled->FeatureIdEquality()) {
            const double whole = std::floor(*id);
            // Only whole ids below 9.0e18 in magnitude are looked up, which keeps the int64 cast
            // in range. An id of 12.5 fails the floor test and yields no rows.
            if (whole == *id && std::abs(whole) < 9.0e18) {
                const auto row = data_->RowOf(static_cast<std::int64_t>(whole));
                // The whole expression is still evaluated on the found row, so any other
                // conditions in it still apply.
                if (row && compiled->Matches(*data_->table, *row, data_->FeatureId(*row))) {
                    rows.push_back(*row);
                }
            }
            return Recordset(data_, std::move(rows), false);
        }
        // The full scan visits rows in order, so the result ascends without sorting.
        const auto count = static_cast<std::uint32_t>(data_->Count());
        for (std::uint32_t row = 0; row < count; ++row) {
            if (compiled->Matches(*data_->table, row, data_->FeatureId(row))) {
                rows.push_back(row);
            }
        }
        return Recordset(data_, std::move(rows), false);
    } catch (const std::exception& e) {
        SetError(error, e.what());
        return std::nullopt;
    }
}

std::size_t MapLayer::FeatureCount() const {
    return data_ ? data_->Count() : 0;
}

void MapLayer::VisitFeatures(const Rectangle& area,
                             const std::function<void(const FeatureView&)>& visit) const {
    // An invalid layer or an empty area visits nothing.
    if (!data_ || area.IsEmpty()) {
        return;
    }
    std::vector<std::uint32_t> rows;
    const auto& store = data_->geometry;
    data_->index.Search(area.Left, area.Bottom, area.Right, area.Top,
                        [&](std::uint32_t row) { rows.push_back(row); });
    // Candidates are sorted so that features are visited in row order.
    std::sort(rows.begin(), rows.end());
    for (std::uint32_t row : rows) {
        const FeatureView view = store.Feature(row);
        // The index returns only candidates, so each feature's own extent is checked again before
        // it is visited.
        if (view.Extent().Intersects(area)) {
            visit(view);
        }
    }
}

FeatureView MapLayer::Feature(std::uint32_t row) const {
    // Rows outside the data give an empty FeatureView rather than failing.
    if (!data_ || row >= data_->Count()) {
        return FeatureView();
    }
    return data_->geometry.Feature(row);
}

std::optional<std::size_t> MapLayer::FieldIndex(std::string_view name) const {
    if (!data_) {
        return std::nullopt;
    }
    const auto& fields = data_->table->Fields();
    // Field names match case-insensitively, and the first matching field wins.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto& n = fields[i].Name;
        if (n.size() == name.size() &&
            std::equal(n.begin(), n.end(), name.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            })) {
            return i;
        }
    }
    return std::nullopt;
}

FieldValue MapLayer::Attribute(std::uint32_t row, std::size_t field) const {
    return data_ ? data_->table->Value(row, field) : FieldValue{};
}

std::int64_t MapLayer::FeatureIdOf(std::uint32_t row) const {
    // -1 marks an invalid layer.
    return data_ ? data_->FeatureId(row) : -1;
}

std::size_t MapLayer::MemoryBytes() const {
    return data_ ? data_->MemoryBytes() : 0;
}

}  // namespace engine
