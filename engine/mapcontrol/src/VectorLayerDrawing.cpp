/*
 * Draws a vector layer's features and then its labels, choosing how by the renderer's concrete
 * type. Each thematic style becomes a chooser that picks a symbol for each attribute row.
 * DrawFeatures walks the features in the view plus a symbol margin, reusing one painter per
 * distinct symbol, while dot density scatters seeded random dots inside polygons. Each function
 * returns true only when drawing ran to the end without being cancelled, and DrawVectorLayer skips
 * the labels once feature drawing was cancelled.
 */
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <random>

#include "FeaturePainter.h"
#include "LabelDrawing.h"
#include "engine/ClassBreaksRenderer.h"
#include "engine/DotDensityRenderer.h"
#include "engine/ImageLayer.h"
#include "engine/LabelPlacer.h"
#include "engine/LabelRenderer.h"
#include "engine/LayerDrawing.h"
#include "engine/MapColor.h"
#include "engine/MapLayer.h"
#include "engine/RendererVisitor.h"
#include "engine/ValueMapRenderer.h"

namespace engine {

namespace {

using detail::FeaturePainter;

// Markers and wide lines reach beyond their features' extents; features that far outside the
// view still touch it.
Rectangle VisitArea(const DrawContext& context) {
    Rectangle area = context.Transform.Extent();
    // The margin is 64 device pixels, scaled by the symbol scale and converted to map units: at
    // scale 1 and 10 units per pixel, the extent grows by 640 units on every side.
    const double margin = 64.0 * context.SymbolScale * context.Transform.UnitsPerPixel();
    area.Left -= margin;
    area.Right += margin;
    area.Bottom -= margin;
    area.Top += margin;
    return area;
}

// Draws every visible feature with the symbol `choose` gives for its row (nullptr: not drawn).
// Painters are made once per distinct symbol object.
template <typename Choose>
bool DrawFeatures(const MapLayer& layer, const DrawContext& context, Choose&& choose) {
    // Painters are keyed by symbol address, so two equal symbols at different addresses get
    // separate painters.
    std::map<const Symbol*, std::unique_ptr<FeaturePainter>> painters;
    QPainter& painter = *context.Painter;
    bool cancelled = false;
    std::size_t visited = 0;
    layer.VisitFeatures(VisitArea(context), [&](const FeatureView& feature) {
        // The cancel flag is polled only on every 1024th feature, when the low ten bits of the
        // count wrap to zero; once it is seen, every remaining visit returns at once.
        if (cancelled || ((++visited & 1023u) == 0 && context.Cancelled())) {
            cancelled = true;
            return;
        }
        Symbol scratch;
        const Symbol* symbol = choose(feature.Row(), scratch);
        if (symbol == nullptr) {
            return;
        }
        // A symbol built per feature lives in scratch and changes from row to row, so it gets a
        // throwaway painter instead of a cached one.
        if (symbol == &scratch) {
            FeaturePainter(scratch, feature.Type(), context.SymbolScale)
                .Draw(painter, context.Transform, feature);
            return;
        }
        auto& slot = painters[symbol];
        if (!slot) {
            // The painter is built with the type of the first feature drawn with this symbol and
            // is reused for the later ones.
            slot = std::make_unique<FeaturePainter>(*symbol, feature.Type(), context.SymbolScale);
        }
        slot->Draw(painter, context.Transform, feature);
    });
    // A final check catches a cancellation that came after the last poll.
    return !cancelled && !context.Cancelled();
}

bool DrawSingle(const MapLayer& layer, const DrawContext& context) {
    const Symbol& symbol = layer.Symbol;
    return DrawFeatures(layer, context, [&](std::uint32_t, Symbol&) { return &symbol; });
}

bool DrawValueMap(const MapLayer& layer, const ValueMapRenderer& renderer,
                  const DrawContext& context) {
    const auto field = layer.FieldIndex(renderer.Field);
    // An empty field name means no override, and a named field missing from the layer also gives
    // no index.
    const auto scaling =
        renderer.ScalingField.empty() ? std::nullopt : layer.FieldIndex(renderer.ScalingField);
    const auto rotation =
        renderer.RotationField.empty() ? std::nullopt : layer.FieldIndex(renderer.RotationField);
    const bool markers = layer.Kind() == ShapeType::Point || layer.Kind() == ShapeType::MultiPoint;
    return DrawFeatures(layer, context, [&](std::uint32_t row, Symbol& scratch) {
        // Rows on a layer without the field look up the empty string, which matches a class with
        // an empty value or else falls back to the default symbol.
        const std::string text = field ? ValueText(layer.Attribute(row, *field)) : std::string();
        const Symbol* symbol = renderer.SymbolFor(text);
        // Only point and multipoint layers take size and rotation overrides; all other layers use
        // the class symbol as it is.
        if (symbol == nullptr || !markers || (!scaling && !rotation)) {
            return symbol;
        }
        // Size and turn come from the feature's own fields when they hold numbers.
        scratch = *symbol;
        if (scaling) {
            if (const auto size = ValueNumber(layer.Attribute(row, *scaling)); size && *size > 0) {
                // Sizes above zero are clamped to MaxSymbolSize and rounded; zero, negative or
                // non-numeric sizes keep the class size.
                scratch.Size = static_cast<int>(std::lround(ClampedSize(*size, MaxSymbolSize)));
            }
        }
        if (rotation) {
            if (const auto angle = ValueNumber(layer.Attribute(row, *rotation))) {
                scratch.Rotation = *angle;
            }
        }
        return static_cast<const Symbol*>(&scratch);
    });
}

bool DrawClassBreaks(const MapLayer& layer, const ClassBreaksRenderer& renderer,
                     const DrawContext& context) {
    const auto field = layer.FieldIndex(renderer.Field);
    // Without the field nothing is drawn, and the result only reports whether drawing was
    // cancelled.
    if (!field) {
        return !context.Cancelled();
    }
    return DrawFeatures(layer, context, [&](std::uint32_t row, Symbol&) -> const Symbol* {
        const auto value = ValueNumber(layer.Attribute(row, *field));
        // Rows with no number, or with NaN, are skipped rather than put into a class.
        if (!value || std::isnan(*value)) {
            return nullptr;
        }
        return &renderer.Symbol(renderer.ClassOf(*value));
    });
}

bool InsideRings(const FeatureView& feature, double x, double y) {
    // Inside-ness flips for each part that contains the point, so a point in a shell and in one of
    // its holes counts as outside.
    bool inside = false;
    for (std::uint32_t part = 0; part < feature.PartCount(); ++part) {
        const auto xy = feature.Part(part);
        // Each part holds x,y pairs in one flat list, so its point count is half the list's size.
        if (RingContains(xy.data(), xy.size() / 2, x, y)) {
            inside = !inside;
        }
    }
    return inside;
}

bool DrawDots(const MapLayer& layer, const DotDensityRenderer& renderer,
              const DrawContext& context) {
    const auto field = layer.FieldIndex(renderer.Field);
    // Only polygon layers with a positive dot value get dots; a NaN dot value fails this test too.
    if (!field || layer.Kind() != ShapeType::Polygon || !(renderer.DotValue > 0.0)) {
        return !context.Cancelled();
    }
    QPainter& painter = *context.Painter;
    const QColor color = ToQColor(renderer.DotColor);
    const double side =
        std::max(1.0, ClampedSize(renderer.DotSize, MaxSymbolSize) * context.SymbolScale);
    const double upp = context.Transform.UnitsPerPixel();
    bool cancelled = false;
    layer.VisitFeatures(VisitArea(context), [&](const FeatureView& feature) {
        // Unlike DrawFeatures, this polls for cancellation at every feature.
        if (cancelled || context.Cancelled()) {
            cancelled = true;
            return;
        }
        const auto value = ValueNumber(layer.Attribute(feature.Row(), *field));
        if (!value || !(*value > 0.0)) {
            return;
        }
        const Rectangle box = feature.Extent();
        // The dot count is capped by the pixel area of the feature's box and by a million: a 100
        // by 50 unit box at 10 units per pixel allows 11 × 6 = 66 dots.
        const double pixels = (box.Width() / upp + 1.0) * (box.Height() / upp + 1.0);
        const double wanted = std::floor(*value / renderer.DotValue);
        const auto count = static_cast<std::size_t>(std::clamp(wanted, 0.0, std::min(pixels, 1e6)));
        // Seeded by the row, so the dots stay in place from one drawing to the next.
        std::mt19937 random(feature.Row() * 2654435761u + 17u);
        std::uniform_real_distribution<double> ux(box.Left, box.Right);
        std::uniform_real_distribution<double> uy(box.Bottom, box.Top);
        std::size_t placed = 0;
        // Random points land in the box but not always in the polygon, so attempts are capped at
        // 20 per wanted dot plus 100, and thin shapes may end up with fewer dots.
        for (std::size_t attempt = 0; placed < count && attempt < count * 20 + 100; ++attempt) {
            const double x = ux(random);
            const double y = uy(random);
            if (!InsideRings(feature, x, y)) {
                continue;
            }
            const QPointF p = context.Transform.ToDevice(x, y);
            // Each square is centred on its point and snapped to whole pixels, so a 3-pixel dot
            // starts one pixel up and to the left.
            painter.fillRect(QRectF(std::floor(p.x() - (side - 1) / 2.0),
                                    std::floor(p.y() - (side - 1) / 2.0), side, side),
                             color);
            ++placed;
        }
    });
    return !cancelled && !context.Cancelled();
}

bool DrawFeaturesWith(const MapLayer& layer, const Renderer* renderer, const DrawContext& context) {
    if (renderer == nullptr) {
        return DrawSingle(layer, context);
    }
    bool done = false;
    VisitRenderer(
        *renderer,
        Overloaded{
            [&](const ValueMapRenderer& values) { done = DrawValueMap(layer, values, context); },
            [&](const ClassBreaksRenderer& breaks) {
                done = DrawClassBreaks(layer, breaks, context);
            },
            [&](const DotDensityRenderer& dots) {
                // The layer symbol is drawn first so the dots land on top, and a cancelled
                // background skips the dots.
                done = (!dots.DrawBackground || DrawSingle(layer, context)) &&
                       DrawDots(layer, dots, context);
            },
            [&](const LabelPlacer& placer) {
                // The thematic renderer a layer had before it was labelled keeps drawing its
                // features: labelled layers with classes store DrawBackground off, which only
                // concerns the layer's own symbol.
                if (const Renderer* background = placer.DrawnBackground()) {
                    done = DrawFeaturesWith(layer, background, context);
                } else {
                    done =
                        placer.DrawBackground ? DrawSingle(layer, context) : !context.Cancelled();
                }
            },
            [&](const LabelRenderer& labels) {
                done = labels.DrawBackground ? DrawSingle(layer, context) : !context.Cancelled();
            }});
    return done;
}

}  // namespace

bool DrawVectorFeatures(const MapLayer& layer, const Renderer* renderer,
                        const DrawContext& context) {
    // Returns only the cancellation state when there is no painter, the transform is invalid or
    // the layer cannot be read.
    if (context.Painter == nullptr || !context.Transform.IsValid() || !layer.Valid()) {
        return !context.Cancelled();
    }
    return DrawFeaturesWith(layer, renderer, context);
}

bool DrawVectorLabels(const MapLayer& layer, const Renderer* renderer, const DrawContext& context) {
    if (context.Painter == nullptr || !context.Transform.IsValid() || !layer.Valid() ||
        renderer == nullptr) {
        return !context.Cancelled();
    }
    bool done = !context.Cancelled();
    // Only label placers and label renderers draw anything here; the thematic renderers leave done
    // at the cancellation state.
    VisitRenderer(*renderer,
                  Overloaded{[](const ValueMapRenderer&) {}, [](const ClassBreaksRenderer&) {},
                             [](const DotDensityRenderer&) {},
                             [&](const LabelPlacer& placer) {
                                 done = detail::DrawPlacedLabels(layer, placer, context);
                             },
                             [&](const LabelRenderer& labels) {
                                 done = detail::DrawStaticLabels(layer, labels, context);
                             }});
    return done;
}

bool DrawVectorLayer(const MapLayer& layer, const Renderer* renderer, const DrawContext& context) {
    return DrawVectorFeatures(layer, renderer, context) &&
           DrawVectorLabels(layer, renderer, context);
}

bool DrawLayer(const Layer& layer, const DrawContext& context) {
    // Hidden or invalid layers draw nothing but still report whether drawing was cancelled.
    if (!layer.Visible || !layer.Valid()) {
        return !context.Cancelled();
    }
    if (const auto* vector = dynamic_cast<const MapLayer*>(&layer)) {
        return DrawVectorLayer(*vector, vector->Renderer.get(), context);
    }
    if (const auto* image = dynamic_cast<const ImageLayer*>(&layer)) {
        return DrawImageLayer(*image, context);
    }
    // Layers that are neither vector nor image layers are skipped.
    return !context.Cancelled();
}

}  // namespace engine
