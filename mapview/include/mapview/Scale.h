#pragma once

#include <QString>
#include <QStringList>

namespace korvalen {

// Scale denominators of the main map and the text of the scale box. A scale
// is the whole number n of "1:n"; 0 stands for "not known yet" (no layer, or a
// control without width).

// Rounds to the nearest whole number, halves to the even neighbour (2.5 -> 2,
// 3.5 -> 4). Values that are not finite give 0.
double RoundHalfEven(double value);

// The denominator for a view `mapWidth` map units (metres) wide shown in a
// control `controlTwips` twips wide: mapWidth × 100 ÷ (2.54 × controlTwips ÷
// 1440), rounded halves to even. 0 when either width is not above 0.
double ComputeScale(double mapWidth, double controlTwips);

// "1:" and n with "." between groups of three digits: 25000 -> "1:25.000".
// n is rounded to a whole number first; non-finite values give "1:0".
QString FormatScale(double n);

// Reads the scale box: only what follows the first ":" counts, "," stands for
// ".", every "." is dropped and the rest must be a whole number ("1:25.000",
// "25000" and "1:25,000" give 25000). Blanks around it are allowed. Text that
// is no whole number, or one too large for the map, gives 0, which
// ZoomToScale ignores.
qint64 ParseScale(const QString& text);

// The presets of the scale box, in their order.
QStringList ScalePresets();

// The scale-range rule: a layer switched on is drawn at `scale` when minScale
// <= scale and (maxScale >= scale or maxScale is -1). A minScale of -1 is no
// lower limit either.
bool InScaleRange(double scale, int minScale, int maxScale);

}  // namespace korvalen
