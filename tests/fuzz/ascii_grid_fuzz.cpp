// ESRI ASCII grids imported into a new GR1 grid, as `tervex import-ascii` does.
#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "tervex/clsDatFile.h"

using namespace korvalen::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = WriteWorkFile("grid.asc", AsText(data, size));
    RemoveWorkFile("imported.dat");
    tervex::clsDatFile grid;
    if (grid.Inicialitza(WorkFolder() + "/imported.dat")) {
        grid.Importar_ASCII(text);
        grid.Tancar();
    }
    return 0;
}
