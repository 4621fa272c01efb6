/*
 * Computes the data that class and unique-value renderers need from one attribute field of a
 * layer. It produces the sorted distinct value texts, the finite numeric range, equal-width class
 * breaks and the legend texts for those breaks. Each scan reads the field's value for every
 * feature through the engine's value converters. The distinct-value scan can stop early if the
 * user, asked once past a limit, chooses to cancel.
 */
#include "symbology/RendererGeneration.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>

#include "engine/MapLayer.h"
#include "foundation/ScaleMath.h"
#include "foundation/Texts.h"
#include "foundation/UserInteraction.h"

namespace korvalen {

namespace {

// True only when the user answers Yes; the caller then abandons the scan and returns no values.
bool AskToCancel(UserInteraction& ask) {
    return ask.Ask(GetText(1800), GetText(1801), QMessageBox::Yes | QMessageBox::No,
                   QMessageBox::Question) == QMessageBox::Yes;
}

}  // namespace

std::optional<QStringList> DistinctFieldValues(const engine::MapLayer& layer, std::size_t field,
                                               UserInteraction* ask) {
    std::unordered_set<std::string> distinct;
    // A null ask means the user is never asked, so the scan always runs to the end.
    bool asked = ask == nullptr;
    const std::size_t count = layer.FeatureCount();
    for (std::size_t row = 0; row < count; ++row) {
        // The question comes at most once, when ManyValuesLimit distinct values have been
        // collected before the next record. Answering No lets every remaining record be read
        // without asking again.
        if (!asked && distinct.size() >= static_cast<std::size_t>(ManyValuesLimit)) {
            asked = true;
            if (AskToCancel(*ask)) {
                return std::nullopt;
            }
        }
        // Values are compared by their text form, so values with equal text collapse into one
        // entry.
        distinct.insert(engine::ValueText(layer.Attribute(static_cast<std::uint32_t>(row), field)));
    }
    QStringList values;
    values.reserve(static_cast<qsizetype>(distinct.size()));
    for (const std::string& text : distinct) {
        values << QString::fromStdString(text);
    }
    // Case decides only between texts that differ in nothing else, so the
    // order never depends on the order of the records.
    std::sort(values.begin(), values.end(), [](const QString& a, const QString& b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        // For example, "b", "a" and "A" sort as "A", "a", "b".
        return folded != 0 ? folded < 0 : a < b;
    });
    return values;
}

std::optional<std::pair<double, double>> FieldRange(const engine::MapLayer& layer,
                                                    std::size_t field) {
    std::optional<std::pair<double, double>> range;
    const std::size_t count = layer.FeatureCount();
    for (std::size_t row = 0; row < count; ++row) {
        const auto number =
            engine::ValueNumber(layer.Attribute(static_cast<std::uint32_t>(row), field));
        // Records without a number, or with NaN or infinity, are skipped. If none remain, the
        // result stays empty.
        if (!number || !std::isfinite(*number)) {
            continue;
        }
        if (!range) {
            range.emplace(*number, *number);
        } else {
            range->first = std::min(range->first, *number);
            range->second = std::max(range->second, *number);
        }
    }
    return range;
}

std::vector<double> EqualIntervalBreaks(double minimum, double maximum, int groups) {
    std::vector<double> breaks;
    // Fewer than two groups, or a non-finite bound, give no breaks.
    if (groups < 2 || !std::isfinite(minimum) || !std::isfinite(maximum)) {
        return breaks;
    }
    // The width is computed once from the halves so that bounds near the
    // largest doubles cannot overflow to infinity.
    const double width = (maximum / 2.0 - minimum / 2.0) * 2.0 / groups;
    // There are groups - 1 inner breaks. For 0 to 10 in 4 groups the width is 2.5, and the breaks
    // are 2.5, 5 and 7.5 before RoundHalfEven is applied.
    for (int i = 1; i < groups; ++i) {
        breaks.push_back(RoundHalfEven(minimum + i * width));
    }
    return breaks;
}

QString LegendNumber(double value, const QLocale& locale) {
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    // Values print with up to 15 significant digits in the locale's format, never with group
    // separators.
    return plain.toString(value, 'g', 15);
}

QStringList ClassBreakLegendTexts(const std::vector<double>& breaks, const QLocale& locale,
                                  const std::optional<std::pair<double, double>>& range) {
    QStringList texts;
    // With no breaks there is exactly one text, which is empty when no range is given.
    if (breaks.empty()) {
        // One class holds every value: its row still needs a text.
        texts << (range ? LegendNumber(range->first, locale) + QStringLiteral(" - ") +
                              LegendNumber(range->second, locale)
                        : QString());
        return texts;
    }
    // n breaks give n + 1 texts. Breaks 10 and 20 give "< 10", "10 - 20" and "20 >".
    texts << QStringLiteral("< ") + LegendNumber(breaks.front(), locale);
    for (std::size_t k = 1; k < breaks.size(); ++k) {
        texts << LegendNumber(breaks[k - 1], locale) + QStringLiteral(" - ") +
                     LegendNumber(breaks[k], locale);
    }
    texts << LegendNumber(breaks.back(), locale) + QStringLiteral(" >");
    return texts;
}

}  // namespace korvalen
