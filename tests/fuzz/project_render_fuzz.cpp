// Whole projects loaded and drawn in the process: the project file's header
// and layer sections (renderers, symbols, labels, value rasters) over the
// sample project's layers, then the map drawn offscreen. The input is the
// project file; it may name the layers as "dades/...".
#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "RenderSupport.h"

using namespace korvalen::fuzz;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    StartApplication(argc, argv);
    SampleLayers();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RenderProject(WriteWorkFile("project.pjk", AsText(data, size)));
    return 0;
}
