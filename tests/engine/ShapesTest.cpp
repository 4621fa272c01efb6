/*
 * Exercises the engine's geometry value types and its string list through their public methods.
 * Rectangle is checked for size, centre, scaling, offsetting and growing from the empty rectangle.
 * Line length and Polygon area are checked over several parts, with the polygon's area also
 * compared against GEOS. Ellipse outlines are checked for their point counts, and Points for its
 * extent. A last test checks that Strings rejects duplicates unless told not to.
 */
#include <gtest/gtest.h>

#define GEOS_USE_ONLY_R_API
#include <geos_c.h>

#include <cmath>

#include "engine/Shapes.h"
#include "engine/Strings.h"

using namespace engine;

TEST(RectangleTest, MembersScaleAndOffset) {
    Rectangle r(10, 20, 30, 60);  // left, bottom, right, top
    EXPECT_DOUBLE_EQ(r.Width(), 20);
    EXPECT_DOUBLE_EQ(r.Height(), 40);
    EXPECT_EQ(r.Center(), (Point{20, 40}));
    // Scaling keeps the centre: the 20×40 rectangle becomes 10×20 around (20, 40), that is (15,
    // 30, 25, 50).
    r.ScaleRectangle(0.5);
    EXPECT_EQ(r, Rectangle(15, 30, 25, 50));
    // Moving by (-15, 10) shifts both corners, so (15, 30, 25, 50) becomes (0, 40, 10, 60).
    r.Offset(-15, 10);
    EXPECT_EQ(r, Rectangle(0, 40, 10, 60));
    EXPECT_TRUE(Rectangle::Nothing().IsEmpty());
    Rectangle grown = Rectangle::Nothing();
    // Including one point in the empty rectangle gives a zero-size rectangle at that point.
    grown.Include(Point{3, 4});
    EXPECT_EQ(grown, Rectangle(3, 4, 3, 4));
}

TEST(ShapesTest, LineLengthOverParts) {
    Line line{{{{0, 0}, {3, 4}}, {{10, 10}, {10, 12}, {11, 12}}}};
    // Parts are measured separately: 5 for the first segment, then 2 and 1, with no length for the
    // gap between (3, 4) and (10, 10).
    EXPECT_DOUBLE_EQ(line.Length(), 5 + 2 + 1);
    // The extent spans the points of every part.
    EXPECT_EQ(line.Extent(), Rectangle(0, 0, 11, 12));
}

TEST(ShapesTest, PolygonAreaMatchesGeosWithHolesAndIslands) {
    // Outer 10×10 with a 2×2 hole, and an island of 1×1 inside the hole: even-odd nesting,
    // in whatever orientation the rings come.
    Polygon p{{{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}},
               {{4, 4}, {4, 6}, {6, 6}, {6, 4}, {4, 4}},
               {{4.5, 4.5}, {5.5, 4.5}, {5.5, 5.5}, {4.5, 5.5}, {4.5, 4.5}},
               {{20, 20}, {23, 20}, {23, 21}, {20, 21}}}};  // open ring: closed for the area
    // The reentrant GEOS API takes a context handle; every object made through it is destroyed
    // before GEOS_finish_r releases the handle.
    GEOSContextHandle_t h = GEOS_init_r();
    GEOSWKTReader* reader = GEOSWKTReader_create_r(h);
    GEOSGeometry* g = GEOSWKTReader_read_r(
        h, reader,
        "MULTIPOLYGON(((0 0,10 0,10 10,0 10,0 0),(4 4,4 6,6 6,6 4,4 4)),"
        "((4.5 4.5,5.5 4.5,5.5 5.5,4.5 5.5,4.5 4.5)),((20 20,23 20,23 21,20 21,20 20)))");
    double expected = 0;
    GEOSArea_r(h, g, &expected);
    EXPECT_DOUBLE_EQ(p.Area(), expected);
    // Outer 100, minus the 4 of the hole, plus the 1 of the island, plus the 3×1 open ring gives
    // 100.
    EXPECT_DOUBLE_EQ(p.Area(), 100 - 4 + 1 + 3);
    GEOSGeom_destroy_r(h, g);
    GEOSWKTReader_destroy_r(h, reader);
    GEOS_finish_r(h);
}

TEST(ShapesTest, EllipseAndPoints) {
    const Ellipse e = Ellipse::Circle({5, 5}, 2);
    EXPECT_EQ(e.Center(), (Point{5, 5}));
    EXPECT_DOUBLE_EQ(e.Width(), 4);
    const Ring outline = e.Outline(8);
    // Eight segments need nine points, the last repeating the first to close the ring.
    EXPECT_EQ(outline.size(), 9u);
    EXPECT_EQ(outline.front(), outline.back());
    // A count below three is raised to three segments, so the closed ring has four points.
    EXPECT_EQ(e.Outline(0).size(), 4u);  // a triangle at least, never an empty ring
    EXPECT_EQ(e.Outline(-5).size(), 4u);
    Points pts;
    EXPECT_TRUE(pts.Extent().IsEmpty());
    pts.Add({1, 2});
    pts.Add({-1, 5});
    EXPECT_EQ(pts.Extent(), Rectangle(-1, 2, 1, 5));
    EXPECT_EQ(ShapeExtent(Shape{pts}), Rectangle(-1, 2, 1, 5));
}

TEST(StringsTest, UniqueByDefaultAndRepeatsOnRequest) {
    Strings s;
    EXPECT_TRUE(s.Add("b"));
    EXPECT_TRUE(s.Add("a"));
    // A repeated value returns false and is not stored again.
    EXPECT_FALSE(s.Add("b"));
    // The empty string is a value of its own and is stored.
    EXPECT_TRUE(s.Add(""));
    ASSERT_EQ(s.Count(), 3u);
    EXPECT_EQ(s.Item(0), "b");
    EXPECT_EQ(s.Item(2), "");
    // An index past the end gives an empty string.
    EXPECT_EQ(s.Item(7), "");
    Strings all;
    // With Unique off, repeats are kept.
    all.Unique = false;
    all.Add("x");
    all.Add("x");
    EXPECT_EQ(all.Count(), 2u);
}
