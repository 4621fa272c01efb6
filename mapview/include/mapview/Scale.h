#pragma once

#include <QString>
#include <QStringList>

#include "foundation/ScaleMath.h"

namespace korvalen {

// Scale denominators of the main map and the text of the scale box. A scale
// is the whole number n of "1:n"; 0 stands for "not known yet" (no layer, or a
// control without width).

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

}  // namespace korvalen
