/*
 * Derives a map scale from the map width and the control's width in twips, rounding half to even;
 * range checks treat -1 as no bound.
 */
#include "foundation/ScaleMath.h"

#include <cfenv>
#include <cmath>

namespace korvalen {

double RoundHalfEven(double value) {
    if (!std::isfinite(value)) {
        return 0.0;
    }
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(previous);
    return rounded == 0.0 ? 0.0 : rounded;  // no "-0"
}

double ComputeScale(double mapWidth, double controlTwips) {
    // The negated tests also reject NaN.
    if (!(mapWidth > 0.0) || !(controlTwips > 0.0)) {
        return 0.0;
    }
    // 1440 twips make an inch of 2.54 cm; e.g. width 1000 on 14400 twips (25.4 cm) gives 100000 /
    // 25.4 ≈ 3937.
    const double scale = RoundHalfEven(mapWidth * 100.0 / (2.54 * controlTwips / 1440.0));
    return std::fabs(scale) > static_cast<double>(LargestScale) ? 0.0 : scale;
}

bool InScaleRange(double scale, int minScale, int maxScale) {
    const bool aboveMin = minScale == -1 || static_cast<double>(minScale) <= scale;
    const bool belowMax = maxScale == -1 || static_cast<double>(maxScale) >= scale;
    return aboveMin && belowMax;
}

}  // namespace korvalen
