#include "engine/SpatialJoin.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

#include "LayerData.h"
#include "ShapeTester.h"
#include "engine/MapLayer.h"

namespace engine {

namespace detail {

struct LayerAccess {
    static const LayerData* Data(const MapLayer& layer) { return layer.data_.get(); }
};

}  // namespace detail

namespace {

using detail::GeometryPtr;
using detail::GeosContext;
using detail::LayerData;
using detail::PackedRTree;
using detail::ShapeTester;

/// Target features handled between two questions to the progress object: about two hundred
/// questions in all, so that a bar moves on small layers of heavy features too, and never more
/// than a few thousand features between two.
std::size_t ProgressStep(std::size_t total) {
    return std::clamp<std::size_t>(total / 200, 1, 4096);
}

bool KnownMethod(int method) {
    return method == 0 || method == 2 || method == 6 || method == 8 || method == 9 || method == 12;
}

// GEOS's distance from a point to a segment (algorithm::Distance::pointToSegment), step for
// step, so that a point's distance to a line measured here is the one GEOS measures.
double PointToSegment(double px, double py, double ax, double ay, double bx, double by) {
    if (ax == bx && ay == by) {
        return std::sqrt((px - ax) * (px - ax) + (py - ay) * (py - ay));
    }
    const double len2 = (bx - ax) * (bx - ax) + (by - ay) * (by - ay);
    const double r = ((px - ax) * (bx - ax) + (py - ay) * (by - ay)) / len2;
    if (r <= 0.0) {
        return std::sqrt((px - ax) * (px - ax) + (py - ay) * (py - ay));
    }
    if (r >= 1.0) {
        return std::sqrt((px - bx) * (px - bx) + (py - by) * (py - by));
    }
    const double s = ((ay - py) * (bx - ax) - (ax - px) * (by - ay)) / len2;
    return std::fabs(s) * std::sqrt(len2);
}

// What GEOS's prepared distance test answers for a point and a stored line: segment after
// segment until one lies within the distance (a part of one vertex counts as a point, as the
// line GEOS is given repeats it). GEOS first rules out lines whose envelope lies farther, a
// shortcut that never changes the answer.
bool PointNearLine(double px, double py, const FeatureView& line, double distance) {
    // A segment whose box lies farther than the distance on one axis is farther away: passed
    // over with four comparisons, as GEOS's own envelope test passes lines over.
    const double left = px - distance, right = px + distance;
    const double bottom = py - distance, top = py + distance;
    for (std::uint32_t p = 0; p < line.PartCount(); ++p) {
        const auto xy = line.Part(p);
        const std::size_t n = xy.size() / 2;
        if (n == 1 && PointToSegment(px, py, xy[0], xy[1], xy[0], xy[1]) <= distance) {
            return true;
        }
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const double ax = xy[2 * i], ay = xy[2 * i + 1];
            const double bx = xy[2 * i + 2], by = xy[2 * i + 3];
            if ((ax < left && bx < left) || (ax > right && bx > right) ||
                (ay < bottom && by < bottom) || (ay > top && by > top)) {
                continue;
            }
            if (PointToSegment(px, py, ax, ay, bx, by) <= distance) {
                return true;
            }
        }
    }
    return false;
}

/// The features a join starts from: their spatial index (the layer's own when they are the
/// whole layer) and their prepared GEOS forms, made when first needed and kept, since a source
/// feature is usually near several targets. Point features are cheap to remake and many, so
/// they are not kept.
class Sources {
public:
    Sources(const GeosContext& ctx, const LayerData& data, std::vector<std::uint32_t> rows)
        : ctx_(ctx), data_(data), rows_(std::move(rows)) {
        const std::size_t count = data_.Count();
        std::erase_if(rows_, [count](std::uint32_t row) { return row >= count; });
        std::sort(rows_.begin(), rows_.end());
        rows_.erase(std::unique(rows_.begin(), rows_.end()), rows_.end());
        whole_ = rows_.size() == count;
        if (whole_) {
            extent_ = data_.extent;
        } else {
            std::vector<PackedRTree::Box> boxes;
            boxes.reserve(rows_.size());
            for (std::uint32_t row : rows_) {
                const Rectangle r = data_.geometry.FeatureExtent(row);
                boxes.push_back({r.Left, r.Bottom, r.Right, r.Top});
                if (!r.IsEmpty() && std::isfinite(r.Left) && std::isfinite(r.Top)) {
                    extent_.Include(r);
                }
            }
            own_.Build(boxes);
        }
        if (data_.geometry.Type() != ShapeType::Point) {
            testers_.resize(count);
        }
    }

    bool Empty() const { return rows_.empty() || extent_.IsEmpty(); }
    const Rectangle& Extent() const { return extent_; }
    ShapeType Kind() const { return data_.geometry.Type(); }

    /// True when `related(row)` answers true for a source feature whose box meets `box`.
    template <class Related>
    bool Any(const Rectangle& box, Related&& related) const {
        if (whole_) {
            return data_.index.SearchUntil(box.Left, box.Bottom, box.Right, box.Top, related);
        }
        return own_.SearchUntil(box.Left, box.Bottom, box.Right, box.Top,
                                [&](std::uint32_t item) { return related(rows_[item]); });
    }

    FeatureView Feature(std::uint32_t row) const { return data_.geometry.Feature(row); }

    /// The source feature prepared as a search shape; null when it has no GEOS form (a search
    /// by it would have failed).
    const ShapeTester* Tester(std::uint32_t row) const {
        if (testers_.empty()) {
            scratch_ = Make(row);
            return scratch_.get();
        }
        auto& slot = testers_[row];
        if (!slot.made) {
            slot.tester = Make(row);
            slot.made = true;
        }
        return slot.tester.get();
    }

private:
    struct Slot {
        std::unique_ptr<ShapeTester> tester;
        bool made = false;
    };

    std::unique_ptr<ShapeTester> Make(std::uint32_t row) const {
        GeometryPtr g = detail::ToGeos(ctx_, data_.geometry.Feature(row));
        return g ? std::make_unique<ShapeTester>(ctx_, std::move(g)) : nullptr;
    }

    const GeosContext& ctx_;
    const LayerData& data_;
    std::vector<std::uint32_t> rows_;
    bool whole_ = false;
    PackedRTree own_;
    Rectangle extent_ = Rectangle::Nothing();
    mutable std::vector<Slot> testers_;
    mutable std::unique_ptr<ShapeTester> scratch_;
};

/// One target feature against the sources near it, with the tests of the searches by one shape.
class TargetTest {
public:
    TargetTest(const GeosContext& ctx, const Sources& sources, ShapeType targetKind,
               const JoinRelation& relation)
        : ctx_(ctx), sources_(sources), targetKind_(targetKind), relation_(relation) {
        if (relation.distance) {
            distance_ = std::max(*relation.distance, 0.0);
            pointToPoint_ = sources.Kind() == ShapeType::Point && targetKind == ShapeType::Point;
            pointToLine_ = sources.Kind() == ShapeType::Line && targetKind == ShapeType::Point;
        }
        method_ = static_cast<SearchMethod>(relation.method);
        // Intersection is symmetric: a polygon prepared once answers for every source near it.
        preparedTarget_ = !relation.distance && method_ == SearchMethod::Intersect &&
                          targetKind == ShapeType::Polygon && sources.Kind() != ShapeType::Point;
    }

    bool Related(const FeatureView& target) const {
        if (target.IsNull()) {
            return false;
        }
        const Rectangle extent = target.Extent();
        if (extent.IsEmpty()) {
            return false;
        }
        const Rectangle box(extent.Left - distance_, extent.Bottom - distance_,
                            extent.Right + distance_, extent.Top + distance_);
        if (!box.Intersects(sources_.Extent())) {
            return false;
        }
        GeometryPtr geometry(nullptr, detail::GeometryDeleter{ctx_.Handle()});
        detail::PreparedPtr prepared(nullptr, detail::PreparedDeleter{ctx_.Handle()});
        bool converted = false;
        return sources_.Any(box, [&](std::uint32_t row) {
            const FeatureView source = sources_.Feature(row);
            if (!relation_.distance && method_ == SearchMethod::ExtentOverlap) {
                return source.Extent().Intersects(extent);
            }
            if (pointToPoint_) {
                const auto s = source.Part(0);
                const auto t = target.Part(0);
                return std::hypot(t[0] - s[0], t[1] - s[1]) <= distance_;
            }
            if (pointToLine_) {
                const auto t = target.Part(0);
                return PointNearLine(t[0], t[1], source, distance_);
            }
            if (!converted) {
                geometry = detail::ToGeos(ctx_, target);
                if (geometry && preparedTarget_) {
                    prepared.reset(GEOSPrepare_r(ctx_.Handle(), geometry.get()));
                }
                converted = true;
            }
            const ShapeTester* tester = geometry ? sources_.Tester(row) : nullptr;
            if (tester == nullptr) {
                return false;
            }
            if (prepared) {
                const char r =
                    GEOSPreparedIntersects_r(ctx_.Handle(), prepared.get(), tester->Shape());
                if (r != 2) {
                    return r == 1;
                }
                // GEOS could not decide (a polygon crossing itself): the search's own way.
            }
            return relation_.distance ? tester->WithinDistance(geometry.get(), distance_)
                                      : tester->Matches(method_, targetKind_, geometry.get());
        });
    }

private:
    const GeosContext& ctx_;
    const Sources& sources_;
    ShapeType targetKind_;
    const JoinRelation& relation_;
    SearchMethod method_ = SearchMethod::Intersect;
    double distance_ = 0.0;
    bool pointToPoint_ = false;
    // Points near lines, the common distance query, measured without building GEOS geometries.
    bool pointToLine_ = false;
    bool preparedTarget_ = false;
};

}  // namespace

JoinResult SpatialJoin(const MapLayer& target, const MapLayer& source,
                       const std::vector<std::uint32_t>& sourceRows, const JoinRelation& relation,
                       JoinProgress* progress) {
    JoinResult result;
    const LayerData* targetData = detail::LayerAccess::Data(target);
    const LayerData* sourceData = detail::LayerAccess::Data(source);
    if (relation.distance ? std::isnan(*relation.distance) : !KnownMethod(relation.method)) {
        result.valid = false;
        return result;
    }
    if (targetData == nullptr || sourceData == nullptr) {
        return result;
    }
    try {
        GeosContext ctx;
        const Sources sources(ctx, *sourceData, sourceRows);
        if (sources.Empty()) {
            return result;
        }
        const TargetTest test(ctx, sources, targetData->geometry.Type(), relation);
        const std::size_t total = targetData->Count();
        const std::size_t step = ProgressStep(total);
        for (std::size_t row = 0; row < total; ++row) {
            if (row % step == 0 && progress != nullptr && !progress->Continue(row, total)) {
                result.complete = false;
                return result;
            }
            const auto r = static_cast<std::uint32_t>(row);
            if (test.Related(targetData->geometry.Feature(r))) {
                result.rows.push_back(r);
            }
        }
        if (progress != nullptr) {
            progress->Continue(total, total);
        }
    } catch (const std::exception&) {
        // Out of memory inside GEOS: what was found so far stands.
        result.complete = false;
    }
    return result;
}

}  // namespace engine
