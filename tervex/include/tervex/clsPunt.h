#pragma once

#include <cstdint>

namespace tervex {

/// A plain record of a point with a height and a count or code; it has no operations.
class clsPunt {
public:
    double x = 0;
    double y = 0;
    double z = 0;
    int32_t c = 0;
};

}  // namespace tervex
