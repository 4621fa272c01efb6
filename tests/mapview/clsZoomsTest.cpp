/*
 * Exercises the view history alone: Record adds a view when its first argument is nonzero and the
 * view differs from the current one, keeping at most Max views, four by default, and dropping any
 * views ahead of the current position. ZoomPrevious and ZoomNext move the 1-based position and
 * raise Refresh, and a Record of the view already current adds nothing. A first argument of 0
 * empties the history without raising Refresh.
 */
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "mapview/clsZooms.h"

namespace korvalen {
namespace {

// A 10 x 10 square with its lower-left corner at (n, n), so each n gives a different view.
engine::Rectangle View(double n) {
    return engine::Rectangle(n, n, n + 10.0, n + 10.0);
}

TEST(clsZoomsTest, EmptyHistoryIsLastButNotFirst) {
    clsZooms zooms;
    // An empty history has no first view yet nothing lies ahead; stepping either way moves nothing
    // and raises no Refresh.
    EXPECT_FALSE(zooms.IsFirst());
    EXPECT_TRUE(zooms.IsLast());
    QSignalSpy refreshed(&zooms, &clsZooms::Refresh);
    zooms.ZoomPrevious();
    zooms.ZoomNext();
    EXPECT_EQ(zooms.Position(), 0);
    EXPECT_EQ(refreshed.count(), 0);
}

TEST(clsZoomsTest, KeepsTheLastMaxViews) {
    clsZooms zooms;
    QSignalSpy refreshed(&zooms, &clsZooms::Refresh);
    for (int i = 1; i <= 5; ++i) {
        zooms.Record(1, View(i));
    }
    EXPECT_EQ(zooms.Count(), 4);
    EXPECT_EQ(zooms.Position(), 4);
    // Five records with room for four drop the oldest, so View(2) is now first; each record still
    // raised Refresh.
    EXPECT_EQ(zooms.Item(1), View(2));
    EXPECT_TRUE(zooms.IsLast());
    EXPECT_FALSE(zooms.IsFirst());
    EXPECT_EQ(refreshed.count(), 5);
}

TEST(clsZoomsTest, NewViewAfterStepsBackDropsTheStepsAhead) {
    clsZooms zooms;
    for (int i = 1; i <= 4; ++i) {
        zooms.Record(1, View(i));
    }
    zooms.ZoomPrevious();
    zooms.Record(1, View(3));  // the redraw of the step back is not recorded
    zooms.ZoomPrevious();
    zooms.Record(1, View(2));
    // Two steps back from four views leave position 2 with views 3 and 4 ahead; the new view
    // replaces both, so three remain.
    EXPECT_EQ(zooms.Position(), 2);
    EXPECT_EQ(zooms.Count(), 4);
    zooms.Record(1, View(9));
    EXPECT_EQ(zooms.Count(), 3);
    EXPECT_EQ(zooms.Position(), 3);
    EXPECT_EQ(zooms.Item(3), View(9));
    EXPECT_TRUE(zooms.IsLast());
}

TEST(clsZoomsTest, SameViewIsNotRecordedAgain) {
    clsZooms zooms;
    zooms.Record(1, View(1));
    QSignalSpy refreshed(&zooms, &clsZooms::Refresh);
    zooms.Record(1, View(1));
    EXPECT_EQ(zooms.Count(), 1);
    EXPECT_EQ(refreshed.count(), 0);
    EXPECT_TRUE(zooms.IsFirst());
    EXPECT_TRUE(zooms.IsLast());
}

TEST(clsZoomsTest, MapWithoutLayersEmptiesTheHistorySilently) {
    clsZooms zooms;
    zooms.Record(1, View(1));
    zooms.Record(1, View(2));
    QSignalSpy refreshed(&zooms, &clsZooms::Refresh);
    zooms.Record(0, View(3));
    EXPECT_EQ(zooms.Count(), 0);
    EXPECT_EQ(zooms.Position(), 0);
    EXPECT_EQ(refreshed.count(), 0);
}

TEST(clsZoomsTest, StepsForwardAndBackRaiseRefresh) {
    clsZooms zooms;
    zooms.Record(1, View(1));
    zooms.Record(1, View(2));
    QSignalSpy refreshed(&zooms, &clsZooms::Refresh);
    zooms.ZoomPrevious();
    EXPECT_TRUE(zooms.IsFirst());
    zooms.Record(1, View(1));
    zooms.ZoomNext();
    EXPECT_TRUE(zooms.IsLast());
    // Only the two steps raised Refresh; the Record of the current view between them did not.
    EXPECT_EQ(refreshed.count(), 2);
}

TEST(clsZoomsTest, SmallerMaxTakesEffectAtTheNextRecording) {
    clsZooms zooms;
    for (int i = 1; i <= 4; ++i) {
        zooms.Record(1, View(i));
    }
    zooms.SetMax(2);
    EXPECT_EQ(zooms.Count(), 4);
    zooms.Record(1, View(5));
    EXPECT_EQ(zooms.Count(), 2);
    EXPECT_EQ(zooms.Position(), 2);
    zooms.SetMax(0);
    // A maximum of 0 is raised to 1.
    EXPECT_EQ(zooms.Max(), 1);
}

}  // namespace
}  // namespace korvalen
