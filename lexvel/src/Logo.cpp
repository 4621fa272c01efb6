#include <array>
#include <cstddef>
#include <string_view>

#include "Canvas.h"
#include "Pictures.h"

namespace lexvel::detail {

namespace {

constexpr int kWidth = 170;
constexpr int kHeight = 45;
constexpr int kGlyphRows = 7;
constexpr double kCell = 3.0;

constexpr Rgb kBackTop{255, 255, 255};
constexpr Rgb kBackBottom{226, 236, 242};
constexpr Rgb kInkTop{24, 74, 112};
constexpr Rgb kInkBottom{46, 128, 86};
constexpr Rgb kShadow{176, 190, 200};

// The letters of the word mark on a 7-row grid, '#' filled.
struct Glyph {
    std::array<std::string_view, kGlyphRows> rows;
};

constexpr std::array<Glyph, 8> kWordMark{{
    {{"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},  // K
    {{"....", "....", ".##.", "#..#", "#..#", "#..#", ".##."}},         // o
    {{"....", "....", "#.##", "##..", "#...", "#...", "#..."}},         // r
    {{".....", ".....", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."}},  // v
    {{"....", "....", ".##.", "...#", ".###", "#..#", ".###"}},         // a
    {{"#.", "#.", "#.", "#.", "#.", "#.", ".#"}},                       // l
    {{"....", "....", ".##.", "#..#", "####", "#...", ".###"}},         // e
    {{"....", "....", "###.", "#..#", "#..#", "#..#", "#..#"}},         // n
}};

// True when (x, y) falls on a filled cell of the word mark drawn from (left, top).
bool OnWordMark(double x, double y, double left, double top) {
    const double row = (y - top) / kCell;
    if (row < 0 || row >= kGlyphRows) {
        return false;
    }
    double glyphLeft = left;
    for (const Glyph& glyph : kWordMark) {
        const double columns = static_cast<double>(glyph.rows[0].size());
        const double col = (x - glyphLeft) / kCell;
        if (col >= 0 && col < columns) {
            return glyph.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] == '#';
        }
        glyphLeft += (columns + 1) * kCell;
    }
    return false;
}

}  // namespace

// The product logo: the round map emblem followed by the word "Korvalen" and
// a thin rule, on a light vertical gradient.
Picture DrawLogoBitmap() {
    Canvas canvas(kWidth, kHeight, kBackTop);
    canvas.Fill([](double, double) { return true; },
                [](double, double y) { return Mix(kBackTop, kBackBottom, y / kHeight); });
    DrawEmblem(canvas, 23.5, 22.5, 19.0);
    constexpr double kTextLeft = 50.0;
    constexpr double kTextTop = 10.0;
    canvas.Fill([](double x, double y) { return OnWordMark(x - 1, y - 1, kTextLeft, kTextTop); },
                kShadow);
    canvas.Fill([](double x, double y) { return OnWordMark(x, y, kTextLeft, kTextTop); },
                [](double, double y) {
                    return Mix(kInkTop, kInkBottom, (y - kTextTop) / (kGlyphRows * kCell));
                });
    canvas.Fill([](double x, double y) { return x >= kTextLeft && x < 166 && y >= 35 && y < 37; },
                kInkBottom);
    return std::move(canvas).Take();
}

}  // namespace lexvel::detail
