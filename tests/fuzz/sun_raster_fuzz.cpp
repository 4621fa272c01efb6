// Sun raster images, decoded as image layers read them.
#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "SunRaster.h"

using namespace korvalen::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = WriteWorkFile("image.ras", AsText(data, size));
    engine::detail::SunImage image;
    std::string error;
    engine::detail::ReadSunRaster(path, image, error);
    return 0;
}
