// World files read on their own and written back, as picture export writes
// them from what was read.
#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "tervex/clsWorldFile.h"

using namespace korvalen::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = WriteWorkFile("picture.bpw", AsText(data, size));
    tervex::clsWorldFile world;
    if (world.Accio(path, true)) {
        world.SetCorner(world.CornerX(), world.CornerY());
        world.Accio(WorkFolder() + "/copy.bpw", false);
        tervex::clsWorldFile copy;
        copy.Accio(WorkFolder() + "/copy.bpw", true);
    }
    return 0;
}
