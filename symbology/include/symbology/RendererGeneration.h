#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace engine {
class MapLayer;
}

namespace korvalen {

class UserInteraction;

// The number of distinct values past which generating unique values asks
// whether to go on.
inline constexpr int ManyValuesLimit = 50;

// The distinct texts of one field of a layer (a missing value is the empty
// text), sorted without regard to case (so "10" sorts before "9"; texts that
// differ only in case keep a fixed order). Only that column is read. With
// `ask`, once the values found reach ManyValuesLimit before the next record,
// the user is asked once whether to cancel; nothing is answered when they do.
std::optional<QStringList> DistinctFieldValues(const engine::MapLayer& layer, std::size_t field,
                                               UserInteraction* ask);

// The smallest and largest finite number of a field over all records, or
// nothing when no record holds one.
std::optional<std::pair<double, double>> FieldRange(const engine::MapLayer& layer,
                                                    std::size_t field);

// The breaks of `groups` equal intervals from `minimum` to `maximum`, each
// rounded half to even: groups − 1 values. Empty for fewer than two groups or
// bounds that are not finite numbers.
std::vector<double> EqualIntervalBreaks(double minimum, double maximum, int groups);

// Legend texts of class breaks b0 … b(n−1): "< b0", "b0 - b1", …, "b(n−1) >",
// numbers in `locale`'s general format: always breaks + 1 texts. Without
// breaks the one class reads "minimum - maximum" of `range` ("" without one).
QStringList ClassBreakLegendTexts(const std::vector<double>& breaks, const QLocale& locale,
                                  const std::optional<std::pair<double, double>>& range);

// A number as the legend writes it: the locale's decimal separator, no group
// separators, up to 15 significant digits.
QString LegendNumber(double value, const QLocale& locale);

}  // namespace korvalen
