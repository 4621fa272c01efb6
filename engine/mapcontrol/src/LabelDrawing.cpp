/*
 * Places and draws the text labels of a map layer. VisitLabelled walks the features in view, skips
 * those with empty text or no anchor, and passes each one's row, text, device anchor and line
 * direction on. DrawStaticLabels draws each label at its anchor with a symbol picked by a number
 * field; DrawPlacedLabels picks a symbol by value class and tries positions above, on and below
 * the anchor against an Occupancy grid, dropping labels that would cover earlier labels or other
 * features' point symbols. Anchors are a point's first coordinate, the middle of a line's longest
 * part, or an inside point of a polygon.
 */
#include "LabelDrawing.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/LabelPlacer.h"
#include "engine/LabelRenderer.h"
#include "engine/MapColor.h"
#include "engine/MapLayer.h"
#include "engine/TextAlignment.h"
#include "engine/TextPainter.h"

namespace engine::detail {

namespace {

// Sums segment lengths to find the longest part, then walks half that length along it. Example:
// part (0, 0), (4, 0), (4, 6) is 10 long; the first step of 4 leaves 1, and the second step of 6
// gives t = 1/6 and the point (4, 1).
std::optional<Point> LineMiddle(const FeatureView& feature) {
    double best = -1.0;
    std::uint32_t longest = 0;
    for (std::uint32_t part = 0; part < feature.PartCount(); ++part) {
        const auto xy = feature.Part(part);
        double length = 0.0;
        for (std::size_t i = 2; i + 1 < xy.size(); i += 2) {
            length += std::hypot(xy[i] - xy[i - 2], xy[i + 1] - xy[i - 1]);
        }
        if (length > best) {
            best = length;
            longest = part;
        }
    }
    const auto xy = feature.Part(longest);
    // A longest part without a whole coordinate pair gives no anchor.
    if (xy.size() < 2) {
        return std::nullopt;
    }
    double remaining = best / 2.0;
    for (std::size_t i = 2; i + 1 < xy.size(); i += 2) {
        const double step = std::hypot(xy[i] - xy[i - 2], xy[i + 1] - xy[i - 1]);
        if (step >= remaining && step > 0.0) {
            const double t = remaining / step;
            return Point{xy[i - 2] + (xy[i] - xy[i - 2]) * t,
                         xy[i - 1] + (xy[i + 1] - xy[i - 1]) * t};
        }
        remaining -= step;
    }
    // A part of zero length, or of one point, is anchored at its first vertex.
    return Point{xy[0], xy[1]};
}

// Direction of the longest part at its middle, in degrees counter-clockwise from the x axis,
// turned so that text along it never reads upside down.
double LineDirection(const FeatureView& feature) {
    double best = -1.0;
    std::uint32_t longest = 0;
    for (std::uint32_t part = 0; part < feature.PartCount(); ++part) {
        const auto xy = feature.Part(part);
        double length = 0.0;
        for (std::size_t i = 2; i + 1 < xy.size(); i += 2) {
            length += std::hypot(xy[i] - xy[i - 2], xy[i + 1] - xy[i - 1]);
        }
        if (length > best) {
            best = length;
            longest = part;
        }
    }
    const auto xy = feature.Part(longest);
    double remaining = best / 2.0;
    for (std::size_t i = 2; i + 1 < xy.size(); i += 2) {
        const double dx = xy[i] - xy[i - 2];
        const double dy = xy[i + 1] - xy[i - 1];
        const double step = std::hypot(dx, dy);
        if (step >= remaining && step > 0.0) {
            // Angles are in map units with y growing upward, so they run counter-clockwise.
            // Example: a segment heading left (180°) becomes 0°, one heading down-left (-135°)
            // becomes 45°.
            double angle = std::atan2(dy, dx) * 180.0 / M_PI;
            if (angle > 90.0) {
                angle -= 180.0;
            } else if (angle <= -90.0) {
                angle += 180.0;
            }
            return angle;
        }
        remaining -= step;
    }
    // A part of zero length gives no turn.
    return 0.0;
}

std::optional<Point> InsidePoint(const FeatureView& feature) {
    double bestArea = -1.0;
    Rectangle box;
    for (std::uint32_t part = 0; part < feature.PartCount(); ++part) {
        const auto xy = feature.Part(part);
        // Only the magnitudes are compared, so ring orientation does not matter when picking the
        // largest ring.
        const double area = std::abs(SignedArea2(xy.data(), xy.size() / 2));
        if (area > bestArea) {
            bestArea = area;
            box = Rectangle::Nothing();
            for (std::size_t i = 0; i + 1 < xy.size(); i += 2) {
                box.Include(Point{xy[i], xy[i + 1]});
            }
        }
    }
    if (box.IsEmpty()) {
        return std::nullopt;
    }
    // Crossings of a horizontal line through the ring's middle with every ring; between the
    // first and second crossing, the third and fourth, ... lies the inside (even-odd).
    const double y = box.Center().Y;
    std::vector<double> crossings;
    for (std::uint32_t part = 0; part < feature.PartCount(); ++part) {
        const auto xy = feature.Part(part);
        const std::size_t n = xy.size() / 2;
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t j = (i + 1) % n;
            const double y1 = xy[2 * i + 1];
            const double y2 = xy[2 * j + 1];
            // The half-open test counts a vertex lying exactly on the line once and never counts
            // horizontal edges, so the division below never meets y2 = y1.
            if ((y1 > y) != (y2 > y)) {
                const double x1 = xy[2 * i];
                const double x2 = xy[2 * j];
                crossings.push_back(x1 + (y - y1) * (x2 - x1) / (y2 - y1));
            }
        }
    }
    std::sort(crossings.begin(), crossings.end());
    double widest = -1.0;
    Point best = box.Center();
    // Example: sorted crossings 0, 2, 5, 9 give spans [0, 2] and [5, 9]; the wider one puts the
    // anchor at x = 7. With fewer than two crossings the box centre stays.
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
        if (crossings[i + 1] - crossings[i] > widest) {
            widest = crossings[i + 1] - crossings[i];
            best = Point{(crossings[i] + crossings[i + 1]) / 2.0, y};
        }
    }
    return best;
}

// Taken boxes (labels, and the symbols of point features), each with the row of its feature,
// found through a coarse grid so that many labels stay cheap.
class Occupancy {
public:
    // Row of boxes that belong to no feature, such as placed labels.
    static constexpr std::uint64_t NoRow = ~std::uint64_t{0};

    /// True when `box` meets no taken box other than those of feature `own`.
    bool Free(const QRectF& box, std::uint64_t own = NoRow) const {
        bool free = true;
        ForCells(box, [&](std::int64_t key) {
            const auto found = cells_.find(key);
            if (found == cells_.end()) {
                return;
            }
            for (std::size_t index : found->second) {
                // A feature's own boxes never block it, so its label may cover its own symbol.
                free = free && (rows_[index] == own || !boxes_[index].intersects(box));
            }
        });
        return free;
    }
    void Take(const QRectF& box, std::uint64_t row = NoRow) {
        boxes_.push_back(box);
        rows_.push_back(row);
        // The box is listed in every cell it touches, so Free finds it from any of them.
        ForCells(box, [&](std::int64_t key) { cells_[key].push_back(boxes_.size() - 1); });
    }

private:
    template <typename F>
    static void ForCells(const QRectF& box, F&& f) {
        constexpr double cell = 64.0;
        // Boxes are in surface pixels. One reaching beyond a million cells either way (or not
        // finite) lies far outside any surface; it shares the one cell of huge labels, so the
        // casts below only see small whole numbers and the cell product cannot overflow.
        constexpr double reach = 1e6 * cell;
        const double sides[] = {box.left(), box.right(), box.top(), box.bottom()};
        if (!std::all_of(std::begin(sides), std::end(sides),
                         [](double v) { return std::fabs(v) <= reach; })) {
            f(std::int64_t{-1});
            return;
        }
        const auto x0 = static_cast<std::int64_t>(std::floor(box.left() / cell));
        const auto x1 = static_cast<std::int64_t>(std::floor(box.right() / cell));
        const auto y0 = static_cast<std::int64_t>(std::floor(box.top() / cell));
        const auto y1 = static_cast<std::int64_t>(std::floor(box.bottom() / cell));
        // Example: a 200 × 100 label covers at most 5 × 3 cells; only boxes over 4096 cells go to
        // the shared cell.
        if ((x1 - x0 + 1) * (y1 - y0 + 1) > 4096) {
            f(std::int64_t{-1});  // a huge label: one shared cell is enough to be checked
            return;
        }
        for (std::int64_t y = y0; y <= y1; ++y) {
            for (std::int64_t x = x0; x <= x1; ++x) {
                // y fills the high 32 bits and the low 32 bits of x the rest; both lie within ±1e6
                // after the reach check.
                f((y << 32) ^ (x & 0xFFFFFFFF));
            }
        }
    }
    std::vector<QRectF> boxes_;
    std::vector<std::uint64_t> rows_;
    std::unordered_map<std::int64_t, std::vector<std::size_t>> cells_;
};

// Text painters made once per text symbol of a drawing.
class TextPainters {
public:
    explicit TextPainters(const DrawContext& context) : context_(context) {}
    const TextPainter& For(const TextSymbol& symbol) {
        // Keyed by the symbol's address, so each symbol object gets one painter per drawing;
        // symbols and context must outlive this object.
        auto& slot = painters_[&symbol];
        if (!slot) {
            slot = std::make_unique<TextPainter>(symbol, context_.Transform.UnitsPerPixel(),
                                                 context_.SymbolScale);
        }
        return *slot;
    }

private:
    const DrawContext& context_;
    std::map<const TextSymbol*, std::unique_ptr<TextPainter>> painters_;
};

// A fitted text symbol on a line is turned to run along it.
std::optional<TextPainter> FittedPainter(const TextSymbol& symbol, double along,
                                         const DrawContext& context) {
    // A painter is built per label here because its angle depends on the line; the common case
    // uses the cached painter instead.
    if (!symbol.Fitted || along == 0.0) {
        return std::nullopt;
    }
    TextSymbol turned = symbol;
    turned.Rotation += along;
    return TextPainter(turned, context.Transform.UnitsPerPixel(), context.SymbolScale);
}

template <typename Visit>
bool VisitLabelled(const MapLayer& layer, const std::string& fieldName, const DrawContext& context,
                   Visit&& visit) {
    const auto field = layer.FieldIndex(fieldName);
    // Without the label field or a painter nothing is drawn, and only cancellation makes the
    // result false.
    if (!field || context.Painter == nullptr) {
        return !context.Cancelled();
    }
    bool cancelled = false;
    layer.VisitFeatures(context.Transform.Extent(), [&](const FeatureView& feature) {
        // Once cancelled, later features are skipped without reading their attributes.
        if (cancelled || context.Cancelled()) {
            cancelled = true;
            return;
        }
        const std::string text = ValueText(layer.Attribute(feature.Row(), *field));
        if (text.empty()) {
            return;
        }
        const auto anchor = LabelAnchor(feature);
        if (!anchor) {
            return;
        }
        // Only line features carry a direction; other shapes pass 0.
        const double along = feature.Type() == ShapeType::Line ? LineDirection(feature) : 0.0;
        visit(feature.Row(), text, context.Transform.ToDevice(anchor->X, anchor->Y), along);
    });
    return !cancelled && !context.Cancelled();
}

// The symbols of a point layer's features in view, as boxes of the placer's symbol size that
// labels of other features must not cover.
void TakeSymbols(const MapLayer& layer, const LabelPlacer& placer, const DrawContext& context,
                 Occupancy& taken) {
    const bool points = layer.Kind() == ShapeType::Point || layer.Kind() == ShapeType::MultiPoint;
    // Sizes are clamped, then scaled to device pixels, e.g. 10 at scale 1.5 gives a 15-pixel box.
    const double width = ClampedSize(placer.SymbolWidth, MaxSymbolSize) * context.SymbolScale;
    const double height = ClampedSize(placer.SymbolHeight, MaxSymbolSize) * context.SymbolScale;
    // Written as !(x > 0) so NaN sizes are rejected too.
    if (!points || !(width > 0.0) || !(height > 0.0)) {
        return;
    }
    layer.VisitFeatures(context.Transform.Extent(), [&](const FeatureView& feature) {
        if (const auto anchor = LabelAnchor(feature)) {
            const QPointF at = context.Transform.ToDevice(anchor->X, anchor->Y);
            // Tagged with the row so the feature's own label may still cover its symbol.
            taken.Take(QRectF(at.x() - width / 2.0, at.y() - height / 2.0, width, height),
                       feature.Row());
        }
    });
}

}  // namespace

std::optional<Point> LabelAnchor(const FeatureView& feature) {
    if (feature.IsNull()) {
        return std::nullopt;
    }
    switch (feature.Type()) {
        case ShapeType::Point:
        case ShapeType::MultiPoint: {
            const auto xy = feature.Part(0);
            // A multipoint is labelled at its first point only.
            if (xy.size() < 2 || std::isnan(xy[0]) || std::isnan(xy[1])) {
                return std::nullopt;
            }
            return Point{xy[0], xy[1]};
        }
        case ShapeType::Line:
            return LineMiddle(feature);
        case ShapeType::Polygon:
            return InsidePoint(feature);
    }
    return std::nullopt;
}

bool DrawPlacedLabels(const MapLayer& layer, const LabelPlacer& placer,
                      const DrawContext& context) {
    const auto valueField =
        placer.ValueField.empty() ? std::nullopt : layer.FieldIndex(placer.ValueField);
    std::unordered_map<std::string, int> classes;
    // Runs backwards so that with duplicate values the lowest index wins: values "a", "b", "a" map
    // "a" to 0.
    for (int i = placer.ValueCount() - 1; i >= 0; --i) {
        classes[placer.Value(i)] = i;
    }
    enum Place { Above, On, Below };
    std::vector<Place> order;
    // The first set flag wins in the order above, on, below; with none set labels go on the
    // anchor. The other places follow in fixed order, e.g. PlaceBelow alone tries below, above,
    // on.
    const Place preferred = placer.PlaceAbove   ? Above
                            : placer.PlaceOn    ? On
                            : placer.PlaceBelow ? Below
                                                : On;
    order.push_back(preferred);
    for (Place p : {Above, On, Below}) {
        if (p != preferred) {
            order.push_back(p);
        }
    }
    // Half the symbol height plus one pixel, so a label above or below clears its symbol: height 8
    // at scale 1 gives 5.
    const double gap =
        ClampedSize(placer.SymbolHeight, MaxSymbolSize) * context.SymbolScale / 2.0 + 1.0;
    const std::optional<QColor> mask =
        placer.MaskLabels ? std::optional<QColor>(ToQColor(placer.MaskColor)) : std::nullopt;
    TextPainters painters(context);
    Occupancy taken;
    TakeSymbols(layer, placer, context, taken);
    std::unordered_set<std::string> seen;
    QPainter& painter = *context.Painter;
    return VisitLabelled(
        layer, placer.Field, context,
        [&](std::uint32_t row, const std::string& text, const QPointF& anchor, double along) {
            // A matching value class overrides the default symbol, even when UseDefault is off.
            const TextSymbol* symbol = placer.UseDefault ? &placer.DefaultSymbol : nullptr;
            if (valueField) {
                const auto found = classes.find(ValueText(layer.Attribute(row, *valueField)));
                if (found != classes.end()) {
                    symbol = &placer.Symbol(found->second);
                }
            }
            // seen is filled only when a label is drawn, so text that found no place does not
            // block a later feature with the same text.
            if (symbol == nullptr || (!placer.AllowDuplicates && seen.count(text) != 0)) {
                return;
            }
            const auto fitted = FittedPainter(*symbol, along, context);
            const TextPainter& tp = fitted ? *fitted : painters.For(*symbol);
            if (!tp.Visible()) {
                return;
            }
            const QString label = QString::fromStdString(text);
            const int centre = static_cast<int>(TextAlignment::Center);
            // "Above" is across the text's own baseline, also for text turned along a line.
            const double turn =
                (fitted ? symbol->Rotation + along : symbol->Rotation) * M_PI / 180.0;
            // Points from the anchor toward the text's top: rotation 0 gives (0, -gap), up on
            // screen; 90° gives (-gap, 0), to the left.
            const QPointF up(-std::sin(turn) * gap, -std::cos(turn) * gap);
            for (Place place : order) {
                QPointF at = anchor;
                // On keeps the anchor and centres the text; Above puts the text's bottom at the
                // raised point and Below its top at the lowered one.
                int vertical = centre;
                if (place == Above) {
                    at += up;
                    vertical = static_cast<int>(TextAlignment::Bottom);
                } else if (place == Below) {
                    at -= up;
                    vertical = static_cast<int>(TextAlignment::Top);
                }
                const QRectF box = tp.Bounds(label, at, centre, vertical);
                if (taken.Free(box, row)) {
                    // Taken without a row, so a placed label blocks every later label, its own
                    // feature's included.
                    taken.Take(box);
                    tp.Draw(painter, label, at, centre, vertical, mask);
                    seen.insert(text);
                    // The first free place wins; when none is free the label is left out.
                    return;
                }
            }
        });
}

bool DrawStaticLabels(const MapLayer& layer, const LabelRenderer& renderer,
                      const DrawContext& context) {
    const auto symbolField =
        renderer.SymbolField.empty() ? std::nullopt : layer.FieldIndex(renderer.SymbolField);
    TextPainters painters(context);
    std::unordered_set<std::string> seen;
    QPainter& painter = *context.Painter;
    return VisitLabelled(
        layer, renderer.Field, context,
        [&](std::uint32_t row, const std::string& text, const QPointF& anchor, double along) {
            // Text is marked seen before its painter is checked, so an invisible label still
            // blocks its duplicates.
            if (!renderer.AllowDuplicates && !seen.insert(text).second) {
                return;
            }
            int index = 0;
            if (symbolField) {
                const auto number = ValueNumber(layer.Attribute(row, *symbolField));
                // Negative, too large or non-numeric values fall back to symbol 0, e.g. 3 with
                // three symbols.
                if (number && *number >= 0 && *number < renderer.SymbolCount()) {
                    index = static_cast<int>(*number);
                }
            }
            const TextSymbol& symbol = renderer.Symbol(index);
            const auto fitted = FittedPainter(symbol, along, context);
            const TextPainter& tp = fitted ? *fitted : painters.For(symbol);
            if (tp.Visible()) {
                // Static labels use the symbol's own alignment numbers, while placed labels are
                // always centred horizontally.
                tp.Draw(painter, QString::fromStdString(text), anchor, symbol.HorizontalAlignment,
                        symbol.VerticalAlignment);
            }
        });
}

}  // namespace engine::detail
