#pragma once

namespace korvalen {

// Entries of the static labels' position list: three rows (top, middle,
// bottom) of three columns (left, centre, right), entry = row × 3 + column.
// The text symbol's engine alignment numbers for an entry (0 … 8; other
// entries count as 0).
struct StaticAlignment {
    int vertical = 0;
    int horizontal = 0;
};
StaticAlignment AlignmentOfEntry(int entry);
// The entry that shows a text symbol's alignments: vertical 5 is the middle
// row, 1 the bottom row, anything else the top row; horizontal 5 is the
// centre column, 3 the right column, anything else the left column.
int EntryOfAlignment(int vertical, int horizontal);

// Entries of the dynamic labels' position list.
enum DynamicPosition : int { PositionAbove = 0, PositionOn = 1, PositionBelow = 2 };

}  // namespace korvalen
