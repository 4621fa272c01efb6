/*
 * Turns a feature's packed map coordinates into device points and draws them with the one painter
 * chosen for the shape type at construction: markers for points, strokes for lines, fills for
 * polygons. Line and polygon parts are tested against a guard box around the surface, and only
 * parts reaching past it are clipped. buffer_ is reused for every part and feature, so drawing
 * many features does not reallocate. DrawRings and DrawPoints draw geometry that is already in
 * device coordinates.
 */
#include "FeaturePainter.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "Clipping.h"

namespace engine::detail {

bool ToDevice(const MapTransform& transform, std::span<const double> xy, std::vector<QPointF>& out,
              const QRectF& guard) {
    out.clear();
    // A trailing odd value without its partner is ignored.
    const std::size_t count = xy.size() / 2;
    out.reserve(count);
    bool inside = true;
    for (std::size_t i = 0; i < count; ++i) {
        const QPointF p = transform.ToDevice(xy[2 * i], xy[2 * i + 1]);
        if (!std::isfinite(p.x()) || !std::isfinite(p.y())) {
            continue;  // a damaged vertex is left out rather than drawn at an undefined place
        }
        // Stays true only when every finite vertex lies within the guard; the caller clips
        // otherwise.
        inside = inside && p.x() >= guard.left() && p.x() <= guard.right() &&
                 p.y() >= guard.top() && p.y() <= guard.bottom();
        // A vertex in the same device pixel as the one before is dropped, but the last vertex is
        // always kept so a line's end and a ring's closure survive. Example: (10.2, 5.7) after
        // (10.9, 5.1) shares pixel (10, 5) and is dropped unless it is last.
        if (!out.empty() && std::floor(p.x()) == std::floor(out.back().x()) &&
            std::floor(p.y()) == std::floor(out.back().y()) && i + 1 < count) {
            continue;
        }
        out.push_back(p);
    }
    return inside;
}

// Exactly one optional is filled for each of the four shape types handled; the Draw methods test
// which one to pick their path.
FeaturePainter::FeaturePainter(const Symbol& symbol, ShapeType type, double scale) : type_(type) {
    switch (type) {
        case ShapeType::Point:
        case ShapeType::MultiPoint:
            marker_.emplace(symbol, scale);
            break;
        case ShapeType::Line:
            line_.emplace(symbol, scale);
            break;
        case ShapeType::Polygon:
            fill_.emplace(symbol, scale);
            break;
    }
}

void FeaturePainter::DrawPoints(QPainter& painter, const std::vector<QPointF>& points) {
    if (marker_) {
        marker_->DrawMany(painter, points.data(), points.size());
    }
}

void FeaturePainter::DrawRings(QPainter& painter, const std::vector<QPolygonF>& rings) {
    // Line layers stroke each ring as an open line; only polygon layers fill.
    if (line_) {
        for (const QPolygonF& ring : rings) {
            line_->Draw(painter, ring.constData(), static_cast<std::size_t>(ring.size()));
        }
        return;
    }
    if (!fill_ || rings.empty()) {
        return;
    }
    // A single ring is drawn directly, without building a path.
    if (rings.size() == 1) {
        fill_->Draw(painter, rings.front());
        return;
    }
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (const QPolygonF& ring : rings) {
        path.addPolygon(ring);
        path.closeSubpath();
    }
    fill_->Draw(painter, path);
}

void FeaturePainter::Draw(QPainter& painter, const MapTransform& transform,
                          const FeatureView& feature) {
    const std::uint32_t parts = feature.PartCount();
    if (parts == 0) {
        return;
    }
    // Markers are neither clipped nor thinned; every finite point of every part is drawn.
    if (marker_) {
        for (std::uint32_t part = 0; part < parts; ++part) {
            const auto xy = feature.Part(part);
            buffer_.clear();
            for (std::size_t i = 0; i + 1 < xy.size(); i += 2) {
                const QPointF p = transform.ToDevice(xy[i], xy[i + 1]);
                if (std::isfinite(p.x()) && std::isfinite(p.y())) {
                    buffer_.push_back(p);
                }
            }
            marker_->DrawMany(painter, buffer_.data(), buffer_.size());
        }
        return;
    }
    const QRectF guard = GuardBox(transform.Pixels());
    if (line_) {
        for (std::uint32_t part = 0; part < parts; ++part) {
            const bool clip = !ToDevice(transform, feature.Part(part), buffer_, guard);
            if (buffer_.size() == 1) {
                buffer_.push_back(buffer_.front());  // a line shorter than a pixel stays a dot
            }
            if (!clip) {
                line_->Draw(painter, buffer_.data(), buffer_.size());
                continue;
            }
            for (const auto& piece : ClipPolyline(buffer_, guard)) {
                line_->Draw(painter, piece.data(), piece.size());
            }
        }
        return;
    }
    // Fast path for a single ring wholly inside the guard; otherwise part 0 is converted again
    // below with the other parts.
    if (parts == 1) {
        if (ToDevice(transform, feature.Part(0), buffer_, guard)) {
            fill_->Draw(painter, buffer_.data(), buffer_.size());
            return;
        }
    }
    QPainterPath path;
    // Even-odd filling lets inner rings cut holes in outer ones.
    path.setFillRule(Qt::OddEvenFill);
    for (std::uint32_t part = 0; part < parts; ++part) {
        const bool clip = !ToDevice(transform, feature.Part(part), buffer_, guard);
        if (clip) {
            // Vertices beyond the guard are replaced by points on its edges, which lie outside the
            // surface.
            buffer_ = ClipRing(buffer_, guard);
        }
        // A part reduced to fewer than two points adds nothing to the fill.
        if (buffer_.size() < 2) {
            continue;
        }
        path.addPolygon(QPolygonF(QList<QPointF>(buffer_.begin(), buffer_.end())));
        path.closeSubpath();
    }
    fill_->Draw(painter, path);
}

}  // namespace engine::detail
