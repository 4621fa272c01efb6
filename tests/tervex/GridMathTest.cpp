// The helpers under the whole-grid passes: rounding to cells and sharing rows between threads.

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "GridMath.h"

using namespace tervex::detail;

TEST(ParallelFor, VisitsEveryIndexOnceForAnySize) {
    for (std::size_t n : {0u, 1u, 7u, 8u, 9u, 1000u, 1001u}) {
        std::vector<int> visits(n, 0);
        parallelFor(n, 1, [&visits](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i)
                ++visits[i];
        });
        EXPECT_EQ(visits, std::vector<int>(n, 1)) << n;
    }
}

TEST(ParallelFor, ExceptionOfAnyPartReachesTheCaller) {
    // The last part runs on a worker thread whenever there is more than one: its exception
    // must come back to the caller, not end the program.
    const std::size_t n = 64;
    std::vector<int> visits(n, 0);
    EXPECT_THROW(parallelFor(n, 1,
                             [&](std::size_t begin, std::size_t end) {
                                 for (std::size_t i = begin; i < end; ++i)
                                     ++visits[i];
                                 if (end == n)
                                     throw std::runtime_error("no memory for this part");
                             }),
                 std::runtime_error);
    EXPECT_EQ(visits, std::vector<int>(n, 1));  // every other part ran to its end
}

struct CellCase {
    int32_t coord;
    double origin, cell;
    bool ok;
    int32_t index;
};

TEST(MapToCell, WholeUnitsRoundedThenDividedDownward) {
    const CellCase cases[] = {
        {1065, 1000, 25, true, 2},                                    // round(65) div 25
        {1000, 1000, 25, true, 0},        {999, 1000, 25, true, -1},  // west of the origin
        {1025, 1000.5, 25, true, 0},       // round(24.5) = 24, halves to even
        {1026, 1000.5, 25, true, 1},       // round(25.5) = 26
        {1005, 1000, 2.5, true, 2},        // the cell size rounds to 2
        {1000, 1000, 0.4, false, 0},       // a cell of less than half a unit rounds to 0
        {1000, 1000, 0.5, false, 0},       // 0.5 rounds to 0 (even)
        {1003, 1000, 1.5, true, 1},        // 1.5 rounds to 2
        {4599975, 4600005, -10, true, 3},  // downward rows of a north-up picture
    };
    for (const CellCase& c : cases) {
        int32_t index = 0;
        EXPECT_EQ(mapToCell(c.coord, c.origin, c.cell, index), c.ok) << c.coord << " " << c.cell;
        if (c.ok) {
            EXPECT_EQ(index, c.index) << c.coord << " " << c.cell;
        }
    }
}
