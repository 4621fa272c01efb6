// GR1 elevation grids read through the memory-mapped reader (clsDatFileMem).
#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "GridWalk.h"
#include "tervex/clsDatFileMem.h"

using namespace korvalen::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The palette is written once per process; each input overwrites grid.dat and walks it through
    // the memory-mapped reader, closing it only if it opened.
    static const std::string palette = GreyPalette();
    const std::string path = WriteWorkFile("grid.dat", AsText(data, size));
    tervex::clsDatFileMem grid;
    if (grid.Inicialitza(path)) {
        WalkGrid(grid, palette);
        grid.Tancar();
    }
    return 0;
}
