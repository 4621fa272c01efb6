/*
 * Paints the selection over the main map. SelectionDrawing paints during each redraw by answering
 * the controller's afterMapDrawn. It asks the map to recompose its kept layer pictures whenever
 * the selection or its current element changes. Painting derives a selection symbol from the
 * layer's own and hands it to a SelectionPainter. Points are drawn as marker stamps, with
 * duplicate pixels dropped through a PixelSet; lines and polygons are drawn feature by feature,
 * skipping those whose extent misses the view widened by the symbol's margin.
 */
#include "mapview/selection/SelectionDrawing.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/FillPainter.h"
#include "engine/LinePainter.h"
#include "engine/Map.h"
#include "engine/MapLayer.h"
#include "engine/MapTransform.h"
#include "engine/MarkerPainter.h"
#include "engine/SymbolCopy.h"
#include "foundation/Settings.h"
#include "mapview/MapController.h"
#include "mapview/selection/SelectionModel.h"

namespace korvalen {

namespace {

using engine::ShapeType;

// Which pixels already hold a stamped point: one bit per pixel of the view and its margin.
class PixelSet {
public:
    // The grid covers the view plus margin pixels on every side, rounded up to whole 64-bit words:
    // a 100 × 50 view with margin 9 needs 118 × 68 = 8024 bits, so 126 words.
    PixelSet(int width, int height, int margin)
        : margin_(margin),
          width_(width + 2 * margin),
          height_(height + 2 * margin),
          bits_((static_cast<std::size_t>(width_) * height_ + 63) / 64, 0) {}

    // True the first time a pixel inside the view and its margin is named.
    bool Take(double x, double y) {
        // The test is written negated so that NaN coordinates fail it; with width 100 and margin
        // 9, x from -9 up to below 109 is kept.
        if (!(x >= -margin_ && y >= -margin_ && x < width_ - margin_ && y < height_ - margin_)) {
            return false;
        }
        // Adding the margin moves -9.0 to column 0 and 108.7 to column 117 of the padded grid.
        const auto col = static_cast<std::size_t>(std::floor(x) + margin_);
        const auto line = static_cast<std::size_t>(std::floor(y) + margin_);
        const std::size_t index = line * static_cast<std::size_t>(width_) + col;
        const std::uint64_t bit = std::uint64_t{1} << (index % 64);
        if ((bits_[index / 64] & bit) != 0) {
            return false;
        }
        bits_[index / 64] |= bit;
        return true;
    }

private:
    int margin_;
    int width_;
    int height_;
    std::vector<std::uint64_t> bits_;
};

class SelectionPainter {
public:
    SelectionPainter(QPainter& painter, const engine::MapTransform& transform,
                     const engine::MapLayer& layer, const engine::Symbol& symbol)
        : painter_(painter), transform_(transform), layer_(layer), type_(layer.Kind()) {
        if (type_ == ShapeType::Point || type_ == ShapeType::MultiPoint) {
            marker_.emplace(symbol);
            // The margin adds the marker's largest horizontal and largest vertical reach plus one
            // pixel: bounds of -4 to 4 both ways give ceil(4 + 4) + 1 = 9.
            margin_ = static_cast<int>(std::ceil(std::max(std::abs(marker_->Bounds().left()),
                                                          std::abs(marker_->Bounds().right())) +
                                                 std::max(std::abs(marker_->Bounds().top()),
                                                          std::abs(marker_->Bounds().bottom())))) +
                      1;
        } else if (type_ == ShapeType::Line) {
            line_.emplace(symbol);
            // A line can spill past its geometry by its pen width, rounded up, plus one pixel.
            margin_ = static_cast<int>(std::ceil(line_->Pen().widthF())) + 1;
        } else {
            fill_.emplace(symbol);
            margin_ = 1;
        }
        view_ = transform.Extent();
        // The view is widened by the margin in map units, so a feature just outside the visible
        // extent whose symbol reaches into it is still drawn.
        const double grow = margin_ * transform.UnitsPerPixel();
        view_ = engine::Rectangle(view_.Left - grow, view_.Bottom - grow, view_.Right + grow,
                                  view_.Top + grow);
    }

    void Draw(std::span<const std::uint32_t> rows) {
        // Points skip the extent test and rely on PixelSet to drop anything off the view.
        if (marker_) {
            DrawPoints(rows);
            return;
        }
        for (const std::uint32_t row : rows) {
            DrawFeature(row);
        }
    }

private:
    void DrawPoints(std::span<const std::uint32_t> rows) {
        const QSizeF size = transform_.Pixels();
        PixelSet taken(static_cast<int>(std::ceil(size.width())),
                       static_cast<int>(std::ceil(size.height())), margin_);
        std::vector<QPointF> centres;
        for (const std::uint32_t row : rows) {
            // Rows past the layer's feature count are skipped rather than read.
            if (row >= layer_.FeatureCount()) {
                continue;
            }
            const engine::FeatureView feature = layer_.Feature(row);
            for (std::uint32_t part = 0; part < feature.PartCount(); ++part) {
                const auto xy = feature.Part(part);
                for (std::size_t i = 0; i + 1 < xy.size(); i += 2) {
                    const QPointF p = transform_.ToDevice(xy[i], xy[i + 1]);
                    // The stamp goes to the pixel floor; one stamp per pixel paints the same.
                    if (taken.Take(p.x(), p.y())) {
                        centres.push_back(p);
                    }
                }
            }
        }
        marker_->DrawMany(painter_, centres.data(), centres.size());
    }

    void DrawFeature(std::uint32_t row) {
        if (row >= layer_.FeatureCount()) {
            return;
        }
        const engine::FeatureView feature = layer_.Feature(row);
        // Null geometries and features whose bounding box misses the widened view are not drawn.
        if (feature.IsNull() || !feature.Extent().Intersects(view_)) {
            return;
        }
        QPainterPath path;
        // All parts go into one path with odd-even filling, so a ring lying inside another is left
        // unfilled as a hole.
        path.setFillRule(Qt::OddEvenFill);
        for (std::uint32_t part = 0; part < feature.PartCount(); ++part) {
            const auto xy = feature.Part(part);
            // points_ is reused across parts and features, so its storage only grows when a longer
            // part comes.
            points_.clear();
            for (std::size_t i = 0; i + 1 < xy.size(); i += 2) {
                points_.push_back(transform_.ToDevice(xy[i], xy[i + 1]));
            }
            if (line_) {
                // Lines are drawn part by part; the path stays unused for them.
                line_->Draw(painter_, points_.data(), points_.size());
            } else if (!points_.empty()) {
                path.addPolygon(QPolygonF(QList<QPointF>(points_.begin(), points_.end())));
                path.closeSubpath();
            }
        }
        if (fill_) {
            fill_->Draw(painter_, path);
        }
    }

    QPainter& painter_;
    const engine::MapTransform& transform_;
    const engine::MapLayer& layer_;
    ShapeType type_;
    std::optional<engine::MarkerPainter> marker_;
    std::optional<engine::LinePainter> line_;
    std::optional<engine::FillPainter> fill_;
    int margin_ = 1;
    engine::Rectangle view_;
    std::vector<QPointF> points_;
};

}  // namespace

SelectionStyle SelectionStyle::FromSettings() {
    // The braces fill the fields in declaration order: colour, fill style, then the current
    // element's colour and fill style.
    const Settings& settings = AppSettings();
    return {settings.ColorSeleccio, settings.EstilSeleccio, settings.ColorSeleccioActual,
            settings.EstilSeleccioActual};
}

engine::Symbol SelectionSymbol(const engine::MapLayer& layer, const SelectionStyle& style,
                               bool current) {
    engine::Symbol symbol = engine::NewSymbolLike(layer.Symbol);
    symbol.Color = current ? style.CurrentColor : style.Color;
    // The layer's size is capped at MaxSymbolSize before the 5 pixels are added, so a huge layer
    // symbol still yields a bounded selection symbol.
    symbol.Size = std::min(symbol.Size, engine::MaxSymbolSize) + 5;
    if (layer.Kind() == ShapeType::Polygon) {
        // Polygons always become plain fills, whatever symbol type the layer uses.
        symbol.SymbolType = static_cast<int>(engine::SymbolKind::Fill);
        symbol.Style = current ? style.CurrentFillStyle : style.FillStyle;
        symbol.Outline = false;
        symbol.OutlineColor = style.Color;
    }
    return symbol;
}

void DrawSelectedFeatures(QPainter& painter, const engine::MapTransform& transform,
                          const engine::MapLayer& layer, std::span<const std::uint32_t> rows,
                          std::optional<std::uint32_t> current, const SelectionStyle& style) {
    if (rows.empty() || !transform.IsValid()) {
        return;
    }
    // Every selected row, the current one included, is drawn first in the selection colour; the
    // current row is then drawn again on top in its own colour.
    SelectionPainter(painter, transform, layer, SelectionSymbol(layer, style, false)).Draw(rows);
    // A current row beyond the layer's features is not drawn.
    if (current && *current < layer.FeatureCount()) {
        const std::uint32_t row = *current;
        // The span points at the local copy, which lives until Draw returns.
        SelectionPainter(painter, transform, layer, SelectionSymbol(layer, style, true))
            .Draw(std::span<const std::uint32_t>(&row, 1));
    }
}

SelectionDrawing::SelectionDrawing(SelectionModel& selection, MapController& controller,
                                   QObject* parent)
    : QObject(parent), selection_(selection), controller_(controller) {
    // Painting happens only in DrawSelection, which needs the map's drawing painter; selection
    // changes only ask the map to refresh.
    connect(&controller, &MapController::afterMapDrawn, this, &SelectionDrawing::DrawSelection);
    connect(&selection, &SelectionModel::selectionChanged, this, &SelectionDrawing::Redraw);
    connect(&selection, &SelectionModel::currentElementChanged, this, &SelectionDrawing::Redraw);
}

void SelectionDrawing::DrawSelection() {
    engine::Map* map = controller_.Mapa();
    const engine::MapLayer* layer = SelectionModel::VectorOf(selection_.Layer());
    // Nothing is drawn without a map, for image or missing layers, or for an empty set.
    if (map == nullptr || layer == nullptr || selection_.Empty()) {
        return;
    }
    QPainter* painter = map->DrawingPainter();
    if (painter == nullptr) {
        return;
    }
    // The style is read from the settings on every draw, so changed colours show at the next
    // redraw.
    DrawSelectedFeatures(*painter, map->DrawingTransform(), *layer, selection_.RowsView(),
                         selection_.CurrentElement(), SelectionStyle::FromSettings());
}

void SelectionDrawing::Redraw() {
    // The map keeps each layer's picture for the view, so this only composes them again with
    // the selection on top.
    if (engine::Map* map = controller_.Mapa()) {
        map->Refresh();
    }
}

}  // namespace korvalen
