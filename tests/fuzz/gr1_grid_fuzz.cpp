// GR1 elevation grids read through the stream reader (clsDatFile), as the
// viewer reads value rasters and the tervex tool reads its inputs.
#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "GridWalk.h"
#include "tervex/clsDatFile.h"

using namespace korvalen::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string palette = GreyPalette();
    const std::string path = WriteWorkFile("grid.dat", AsText(data, size));
    tervex::clsDatFile grid;
    if (grid.Inicialitza(path)) {
        WalkGrid(grid, palette);
        grid.Tancar();
    }
    return 0;
}
