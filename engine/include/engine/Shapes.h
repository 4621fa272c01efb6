#pragma once

#include <cstddef>
#include <variant>
#include <vector>

namespace engine {

/// A map position in map units.
struct Point {
    double X = 0.0;
    double Y = 0.0;

    friend bool operator==(const Point&, const Point&) = default;
};

/// An axis-aligned map rectangle. `Top` is the larger y (map y grows upwards). A default
/// rectangle is all zeros; `IsEmpty` is true when Right < Left or Top < Bottom.
class Rectangle {
public:
    double Left = 0.0;
    double Right = 0.0;
    double Top = 0.0;
    double Bottom = 0.0;

    Rectangle() = default;
    /// Note the order: left, bottom, right, top (minimum x, minimum y, maximum x, maximum y).
    Rectangle(double left, double bottom, double right, double top)
        : Left(left), Right(right), Top(top), Bottom(bottom) {}

    /// A rectangle that holds nothing; growing it by a point makes it that point.
    static Rectangle Nothing();

    double Width() const { return Right - Left; }
    double Height() const { return Top - Bottom; }
    Point Center() const { return {(Left + Right) / 2.0, (Bottom + Top) / 2.0}; }
    bool IsEmpty() const { return Right < Left || Top < Bottom; }

    /// Scales width and height by `factor` about the centre.
    void ScaleRectangle(double factor);
    /// Moves the rectangle by (dx, dy).
    void Offset(double dx, double dy);

    void Include(const Point& p);
    void Include(const Rectangle& r);
    /// True when the closed rectangles share at least one point.
    bool Intersects(const Rectangle& r) const {
        return !(r.Left > Right || r.Right < Left || r.Bottom > Top || r.Top < Bottom);
    }
    bool Contains(const Point& p) const {
        return p.X >= Left && p.X <= Right && p.Y >= Bottom && p.Y <= Top;
    }

    friend bool operator==(const Rectangle&, const Rectangle&) = default;
};

using Ring = std::vector<Point>;

/// A line of one or more parts (a multi-part line when Parts holds several).
class Line {
public:
    std::vector<Ring> Parts;

    /// Sum of the lengths of all parts.
    double Length() const;
    Rectangle Extent() const;
};

/// A polygon given as rings: outer rings and holes in any order and orientation. A ring lying
/// inside an odd number of other rings is a hole (even-odd nesting), so several outer rings
/// make a multi-part polygon.
class Polygon {
public:
    std::vector<Ring> Parts;

    /// Area of the outer rings minus the area of their holes.
    double Area() const;
    /// Total length of all rings.
    double Perimeter() const;
    Rectangle Extent() const;
};

/// An ellipse inscribed in its bounding rectangle; a circle when width equals height.
class Ellipse {
public:
    Rectangle Bounds;

    Ellipse() = default;
    explicit Ellipse(const Rectangle& bounds) : Bounds(bounds) {}
    static Ellipse Circle(const Point& center, double radius);

    Point Center() const { return Bounds.Center(); }
    double Width() const { return Bounds.Width(); }
    double Height() const { return Bounds.Height(); }
    Rectangle Extent() const { return Bounds; }
    /// The outline as a closed ring of `segments` + 1 points (at least 3 segments).
    Ring Outline(int segments = 72) const;
};

/// A collection of points (a multipoint feature, or any group of positions).
class Points {
public:
    std::vector<Point> Items;

    std::size_t Count() const { return Items.size(); }
    void Add(const Point& p) { Items.push_back(p); }
    /// Smallest rectangle holding every point; `Rectangle::Nothing()` when empty.
    Rectangle Extent() const;
};

/// Any shape of the engine. `std::monostate` is a feature without geometry.
using Shape = std::variant<std::monostate, Point, Rectangle, Line, Polygon, Ellipse, Points>;

/// Extent of any shape; `Rectangle::Nothing()` for an empty one.
Rectangle ShapeExtent(const Shape& shape);

/// Twice the signed area of a ring (positive when counter-clockwise); the ring may be open.
double SignedArea2(const double* xy, std::size_t count);
/// Even-odd point-in-ring test on interleaved coordinates.
bool RingContains(const double* xy, std::size_t count, double x, double y);

}  // namespace engine
