#pragma once

// What the viewer and the tervex tool do with an open GR1 grid, shared by the
// targets of the stream grid and of the memory-mapped one: read the header,
// walk the first cells, read by map coordinates, colour a small grid and
// compute its illumination model.

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "FuzzInput.h"
#include "tervex/clsBitmap.h"
#include "tervex/clsDatFile.h"
#include "tervex/clsVector.h"

namespace korvalen::fuzz {

// Above this many cells a grid is only sampled, so one input stays quick.
inline constexpr std::int64_t kWholeGridCells = 64 * 64;

// A map coordinate from the header as a whole number, for the calls that take
// one; the grid's own values decide, the harness only keeps the cast defined.
inline std::int32_t WholeCoordinate(double value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    const double limit = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::fmax(-limit, std::fmin(limit, value)));
}

template <typename Grid>
void WalkGrid(Grid& grid, const std::string& palette) {
    double value = 0;
    for (int i = 0; i < 256 && grid.Llegir(value); ++i) {
    }
    const double corners[][2] = {{grid.x1(), grid.y1()},
                                 {grid.x2(), grid.y2()},
                                 {(grid.x1() + grid.x2()) / 2, (grid.y1() + grid.y2()) / 2}};
    for (const auto& corner : corners) {
        grid.Llegir(value, corner[0], corner[1], true);
        std::int32_t x = WholeCoordinate(corner[0]);
        std::int32_t y = WholeCoordinate(corner[1]);
        grid.Posicio(x, y, true);
    }
    std::int32_t column = grid.Width() - 1;
    std::int32_t row = grid.Height() - 1;
    if (grid.Posicio(column, row)) {
        grid.Llegir(value);
    }
    const std::int64_t cells = std::int64_t{grid.Width()} * grid.Height();
    if (cells > 0 && cells <= kWholeGridCells) {
        RemoveWorkFile("colour.bmp");
        grid.Convertir_a_BMP(WorkFolder() + "/colour.bmp", palette);
        RemoveWorkFile("model.dat");
        grid.Generar_Model_Iluminacio(WorkFolder() + "/model.dat", tervex::clsVector(1, 1, 1));
    }
}

// A palette for the colouring: grey steps.
inline std::string GreyPalette() {
    std::string text;
    for (int i = 0; i < 256; i += 5) {
        const std::string level = std::to_string(i);
        text += std::to_string(i) + " " + level + " " + level + " " + level + "\r\n";
    }
    return WriteWorkFile("grey.pal", text);
}

}  // namespace korvalen::fuzz
