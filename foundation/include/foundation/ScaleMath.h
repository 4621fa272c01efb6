#pragma once

#include <QtGlobal>

namespace korvalen {

// Scale denominators: a scale is the whole number n of "1:n"; 0 stands for
// "not known yet" (no layer, or a control without width).

// Larger denominators have no meaning for a map and would overflow the
// extent arithmetic.
inline constexpr qint64 LargestScale = 1'000'000'000'000LL;

// Rounds to the nearest whole number, halves to the even neighbour (2.5 -> 2,
// 3.5 -> 4). Values that are not finite give 0.
double RoundHalfEven(double value);

// The denominator for a view `mapWidth` map units (metres) wide shown in a
// control `controlTwips` twips wide: mapWidth × 100 ÷ (2.54 × controlTwips ÷
// 1440), rounded halves to even. 0 when either width is not above 0.
double ComputeScale(double mapWidth, double controlTwips);

// The scale-range rule: `scale` lies within minScale … maxScale, where -1
// is no limit on that side.
bool InScaleRange(double scale, int minScale, int maxScale);

}  // namespace korvalen
