/*
 * Clips device-space geometry against a box so that far-off coordinates never reach the painter.
 * Rings are clipped one box edge at a time, each pass feeding the next, with Inside and Crossing
 * deciding sides and intersection points; polylines are clipped segment by segment and the visible
 * stretches joined into pieces. GuardBox gives the box from the surface size.
 */
#include "Clipping.h"

#include <algorithm>
#include <array>

namespace engine::detail {

namespace {

enum class Edge { Left, Right, Top, Bottom };

// Tests are inclusive, so a point lying on an edge counts as inside and is kept.
bool Inside(const QPointF& p, Edge edge, const QRectF& box) {
    switch (edge) {
        case Edge::Left:
            return p.x() >= box.left();
        case Edge::Right:
            return p.x() <= box.right();
        case Edge::Top:
            return p.y() >= box.top();
        case Edge::Bottom:
            return p.y() <= box.bottom();
    }
    // Reached by no value of Edge; it only gives the function a return on every path.
    return true;
}

QPointF Crossing(const QPointF& a, const QPointF& b, Edge edge, const QRectF& box) {
    const bool vertical = edge == Edge::Left || edge == Edge::Right;
    const double line = edge == Edge::Left    ? box.left()
                        : edge == Edge::Right ? box.right()
                        : edge == Edge::Top   ? box.top()
                                              : box.bottom();
    if (vertical) {
        // Only called when a and b lie on different sides, so the divisor is never 0. Example: a
        // (0, 0), b (10, 4) and the line x = 5 give t = 0.5 and the point (5, 2).
        const double t = (line - a.x()) / (b.x() - a.x());
        return {line, a.y() + t * (b.y() - a.y())};
    }
    const double t = (line - a.y()) / (b.y() - a.y());
    return {a.x() + t * (b.x() - a.x()), line};
}

}  // namespace

QRectF GuardBox(const QSizeF& size) {
    // Example: an 800 × 600 surface gets a margin of 1000 + 1600 = 2600, so the box runs from
    // (-2600, -2600) and is 6000 × 5800.
    const double margin = 1000.0 + 2.0 * std::max(size.width(), size.height());
    return {-margin, -margin, size.width() + 2.0 * margin, size.height() + 2.0 * margin};
}

std::vector<QPointF> ClipRing(const std::vector<QPointF>& ring, const QRectF& box) {
    std::vector<QPointF> current = ring;
    std::vector<QPointF> next;
    for (Edge edge : {Edge::Left, Edge::Right, Edge::Top, Edge::Bottom}) {
        // A ring wholly outside an earlier edge leaves nothing for the later edges to clip.
        if (current.empty()) {
            break;
        }
        next.clear();
        for (std::size_t i = 0; i < current.size(); ++i) {
            const QPointF& a = current[i];
            // The modulo wraps the last vertex back to the first, so the closing edge is clipped
            // too.
            const QPointF& b = current[(i + 1) % current.size()];
            const bool aIn = Inside(a, edge, box);
            const bool bIn = Inside(b, edge, box);
            // An inside vertex is kept and a crossing is added where the edge is crossed; an
            // inside end vertex is added when it becomes a in its own pass.
            if (aIn) {
                next.push_back(a);
            }
            if (aIn != bIn) {
                next.push_back(Crossing(a, b, edge, box));
            }
        }
        current.swap(next);
    }
    return current;
}

std::vector<std::vector<QPointF>> ClipPolyline(const std::vector<QPointF>& line,
                                               const QRectF& box) {
    std::vector<std::vector<QPointF>> pieces;
    std::vector<QPointF> piece;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const QPointF a = line[i];
        const QPointF d = line[i + 1] - a;
        double t0 = 0.0;
        double t1 = 1.0;
        // For each box side k the inside is where p[k]·t ≤ q[k]; sides with p < 0 are entered and
        // raise t0, sides with p > 0 are left and lower t1.
        const std::array<double, 4> p = {-d.x(), d.x(), -d.y(), d.y()};
        const std::array<double, 4> q = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(),
                                         box.bottom() - a.y()};
        bool visible = true;
        for (std::size_t k = 0; k < 4 && visible; ++k) {
            // A segment parallel to a side is visible only when its start lies on the inner side.
            if (p[k] == 0.0) {
                visible = q[k] >= 0.0;
            } else {
                const double t = q[k] / p[k];
                if (p[k] < 0.0) {
                    t0 = std::max(t0, t);
                } else {
                    t1 = std::min(t1, t);
                }
                visible = t0 <= t1;
            }
        }
        // A hidden segment ends the current piece; a piece of a single point is dropped.
        if (!visible) {
            if (piece.size() > 1) {
                pieces.push_back(std::move(piece));
            }
            piece.clear();
            continue;
        }
        const QPointF start = a + d * t0;
        const QPointF end = a + d * t1;
        // A new piece starts when there is none or when this segment enters the box partway (t0 >
        // 0); otherwise its start equals the last point of the current piece.
        if (piece.empty() || t0 > 0.0) {
            if (piece.size() > 1) {
                pieces.push_back(std::move(piece));
            }
            piece.clear();
            piece.push_back(start);
        }
        piece.push_back(end);
        // The segment leaves the box here, so the piece ends. Example: box 0…10 and segment (5,
        // 5)→(15, 5) give t1 = 0.5 and a piece ending at (10, 5).
        if (t1 < 1.0) {
            pieces.push_back(std::move(piece));
            piece.clear();
        }
    }
    // Flushes a stretch that is still open at the line's end.
    if (piece.size() > 1) {
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

}  // namespace engine::detail
