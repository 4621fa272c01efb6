/*
 * Converts between the nine-entry static label position list and engine text alignments. Each
 * entry is row * 3 + column, with rows top, center and bottom, and columns left, center and right.
 */
#include "symbology/LabelPositions.h"

#include "engine/TextAlignment.h"

namespace korvalen {

namespace {

using engine::TextAlignment;

// Alignments are handled as plain ints in the entry arithmetic.
constexpr int Number(TextAlignment alignment) {
    return static_cast<int>(alignment);
}

}  // namespace

StaticAlignment AlignmentOfEntry(int entry) {
    // Entries outside 0 … 8 fall back to entry 0, which is top-left.
    if (entry < 0 || entry > 8) {
        entry = 0;
    }
    static constexpr int rows[] = {Number(TextAlignment::Top), Number(TextAlignment::Center),
                                   Number(TextAlignment::Bottom)};
    static constexpr int columns[] = {Number(TextAlignment::Left), Number(TextAlignment::Center),
                                      Number(TextAlignment::Right)};
    // Entry 5 gives row 5 / 3 = 1 (center) and column 5 % 3 = 2 (right).
    return {rows[entry / 3], columns[entry % 3]};
}

int EntryOfAlignment(int vertical, int horizontal) {
    // Any vertical value other than center or bottom counts as top, and any horizontal value other
    // than center or right counts as left. For example, bottom and center give 2 * 3 + 1 = 7.
    const int row = vertical == Number(TextAlignment::Center)   ? 1
                    : vertical == Number(TextAlignment::Bottom) ? 2
                                                                : 0;
    const int column = horizontal == Number(TextAlignment::Center)  ? 1
                       : horizontal == Number(TextAlignment::Right) ? 2
                                                                    : 0;
    return row * 3 + column;
}

}  // namespace korvalen
