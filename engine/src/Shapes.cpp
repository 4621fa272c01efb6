/*
 * Geometry helpers for the engine's shapes. Rectangles serve as extents: they start from Nothing()
 * and grow through Include(). Lines and polygons get their length, area, perimeter and extent from
 * their parts. Ellipses become closed outlines, and ShapeExtent gives the extent of any Shape
 * alternative. Polygon::Area passes each part to detail::GroupRings as a raw interleaved
 * coordinate array, which sorts the parts into outer rings and holes, and then measures each ring
 * with SignedArea2.
 */
#include "engine/Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "RingNesting.h"

namespace engine {

namespace {

// Sums the straight segments between consecutive points without closing the ring, so an empty or
// one-point ring measures 0.
double PathLength(const Ring& ring) {
    double length = 0.0;
    for (std::size_t i = 1; i < ring.size(); ++i) {
        length += std::hypot(ring[i].X - ring[i - 1].X, ring[i].Y - ring[i - 1].Y);
    }
    return length;
}

// Because it starts from Nothing(), no parts, or only NaN points, give an empty rectangle.
Rectangle RingsExtent(const std::vector<Ring>& parts) {
    Rectangle r = Rectangle::Nothing();
    for (const auto& part : parts) {
        for (const auto& p : part) {
            r.Include(p);
        }
    }
    return r;
}

const double* Coordinates(const Ring& ring) {
    // Point is two doubles with no padding, so a ring is an interleaved coordinate array.
    static_assert(sizeof(Point) == 2 * sizeof(double));
    // An empty ring gives a null pointer, which reaches GroupRings paired with a count of 0.
    return ring.empty() ? nullptr : &ring.front().X;
}

}  // namespace

Rectangle Rectangle::Nothing() {
    constexpr double inf = std::numeric_limits<double>::infinity();
    // The minimum sides start at +infinity and the maximum sides at -infinity, so the first
    // Include of a finite point collapses the box onto that point.
    return Rectangle(inf, inf, -inf, -inf);
}

// Keeps the centre and scales both sizes: a box from 0 to 10 by 0 to 4, scaled by 2, becomes -5 to
// 15 by -2 to 6.
void Rectangle::ScaleRectangle(double factor) {
    const Point c = Center();
    const double halfWidth = Width() * factor / 2.0;
    const double halfHeight = Height() * factor / 2.0;
    Left = c.X - halfWidth;
    Right = c.X + halfWidth;
    Bottom = c.Y - halfHeight;
    Top = c.Y + halfHeight;
}

void Rectangle::Offset(double dx, double dy) {
    Left += dx;
    Right += dx;
    Top += dy;
    Bottom += dy;
}

void Rectangle::Include(const Point& p) {
    // A point with a NaN coordinate is ignored, so it cannot leave a NaN side.
    if (std::isnan(p.X) || std::isnan(p.Y)) {
        return;
    }
    Left = std::fmin(Left, p.X);
    Right = std::fmax(Right, p.X);
    Bottom = std::fmin(Bottom, p.Y);
    Top = std::fmax(Top, p.Y);
}

void Rectangle::Include(const Rectangle& r) {
    // Skipping empty rectangles keeps the infinite sides of Nothing() out of the union.
    if (r.IsEmpty()) {
        return;
    }
    Left = std::fmin(Left, r.Left);
    Right = std::fmax(Right, r.Right);
    Bottom = std::fmin(Bottom, r.Bottom);
    Top = std::fmax(Top, r.Top);
}

double Line::Length() const {
    double length = 0.0;
    for (const auto& part : Parts) {
        length += PathLength(part);
    }
    return length;
}

Rectangle Line::Extent() const {
    return RingsExtent(Parts);
}

// Orientation is ignored because every ring's area is taken as absolute: a 10 by 10 outer ring
// with a 2 by 2 hole gives 100 - 4 = 96.
double Polygon::Area() const {
    std::vector<detail::RingRef> rings;
    for (const auto& part : Parts) {
        rings.push_back({Coordinates(part), part.size()});
    }
    double area = 0.0;
    for (const auto& group : detail::GroupRings(rings)) {
        // SignedArea2 returns twice the area, hence the halving.
        area += std::abs(SignedArea2(rings[group.outer].xy, rings[group.outer].count)) / 2.0;
        for (std::size_t hole : group.holes) {
            area -= std::abs(SignedArea2(rings[hole].xy, rings[hole].count)) / 2.0;
        }
    }
    return area;
}

double Polygon::Perimeter() const {
    double length = 0.0;
    for (const auto& part : Parts) {
        length += PathLength(part);
        // Adds the closing segment only for an open ring of three or more points; a two-point part
        // counts its one segment once.
        if (part.size() > 2 && !(part.front() == part.back())) {
            length += std::hypot(part.front().X - part.back().X, part.front().Y - part.back().Y);
        }
    }
    return length;
}

Rectangle Polygon::Extent() const {
    return RingsExtent(Parts);
}

Ellipse Ellipse::Circle(const Point& center, double radius) {
    return Ellipse(
        Rectangle(center.X - radius, center.Y - radius, center.X + radius, center.Y + radius));
}

Ring Ellipse::Outline(int segments) const {
    // Fewer than three segments enclose nothing (and none at all would leave no first point).
    segments = std::max(segments, 3);
    Ring ring;
    const Point c = Center();
    const double rx = Width() / 2.0;
    const double ry = Height() / 2.0;
    // Evenly spaced angles starting at the rightmost point: 4 segments give points at 0, 90, 180
    // and 270 degrees.
    for (int i = 0; i < segments; ++i) {
        const double a = 2.0 * std::numbers::pi * i / segments;
        ring.push_back({c.X + rx * std::cos(a), c.Y + ry * std::sin(a)});
    }
    // Repeating the first point closes the ring, so it holds segments + 1 points.
    ring.push_back(ring.front());
    return ring;
}

Rectangle Points::Extent() const {
    Rectangle r = Rectangle::Nothing();
    for (const auto& p : Items) {
        r.Include(p);
    }
    return r;
}

Rectangle ShapeExtent(const Shape& shape) {
    struct Visitor {
        // A point gives a zero-size box, and an empty shape or a NaN point gives Nothing().
        Rectangle operator()(std::monostate) const { return Rectangle::Nothing(); }
        Rectangle operator()(const Point& p) const {
            Rectangle r = Rectangle::Nothing();
            r.Include(p);
            return r;
        }
        Rectangle operator()(const Rectangle& r) const { return r; }
        Rectangle operator()(const Line& l) const { return l.Extent(); }
        Rectangle operator()(const Polygon& p) const { return p.Extent(); }
        Rectangle operator()(const Ellipse& e) const { return e.Extent(); }
        Rectangle operator()(const Points& p) const { return p.Extent(); }
    };
    return std::visit(Visitor{}, shape);
}

// Twice the signed area of count interleaved x,y vertices, positive for counterclockwise order
// with y up. Example: (0,0),(4,0),(0,3) gives 4*3 - 0*0 = 12, twice the area of 6. A repeated
// closing vertex adds a zero term, so closed and open rings give the same result.
double SignedArea2(const double* xy, std::size_t count) {
    if (count < 3) {
        return 0.0;
    }
    // Shoelace formula relative to the first vertex keeps precision for large coordinates.
    const double x0 = xy[0];
    const double y0 = xy[1];
    double sum = 0.0;
    for (std::size_t i = 1; i + 1 < count; ++i) {
        sum +=
            (xy[2 * i] - x0) * (xy[2 * i + 3] - y0) - (xy[2 * i + 2] - x0) * (xy[2 * i + 1] - y0);
    }
    return sum;
}

bool RingContains(const double* xy, std::size_t count, double x, double y) {
    bool inside = false;
    // Even-odd crossing test on a ray towards +x, over every edge including the one from the last
    // vertex back to the first. For the square 0..2 and the point (1,1), only the right side at x
    // = 2 lies past x, so the point is inside. The y test excludes horizontal edges, so the
    // division never sees yj == yi.
    for (std::size_t i = 0, j = count - 1; i < count; j = i++) {
        const double xi = xy[2 * i], yi = xy[2 * i + 1];
        const double xj = xy[2 * j], yj = xy[2 * j + 1];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) {
            inside = !inside;
        }
    }
    // With count 0 the loop never runs and the result is false.
    return count > 0 && inside;
}

}  // namespace engine
