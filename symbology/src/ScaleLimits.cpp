/*
 * Formats scale limits for display and keeps a minimum and maximum scale limit consistent, with -1
 * meaning no limit.
 */
#include "symbology/ScaleLimits.h"

#include "foundation/Texts.h"

namespace korvalen {

QString ScaleLimitText(int limit) {
    // Zero or negative limits show the no-limit text.
    if (limit <= 0) {
        return GetText(1541);
    }
    QString digits = QString::number(limit);
    // Dots are inserted every three digits from the right, so 1250000 becomes "1.250.000" and the
    // result is "1:1.250.000".
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3) {
        digits.insert(at, QLatin1Char('.'));
    }
    return QStringLiteral("1:") + digits;
}

QStringList ScaleLimitEntries() {
    // Entry 0 is the no-limit text, so the preset at index i sits at entry i + 1.
    QStringList entries{GetText(1541)};
    for (const int preset : ScaleLimitPresets) {
        entries << ScaleLimitText(preset);
    }
    return entries;
}

int ScaleLimitOfEntry(int entry) {
    // Entry 0 and out-of-range entries mean no limit (-1).
    if (entry < 1 || entry > static_cast<int>(ScaleLimitPresets.size())) {
        return -1;
    }
    return ScaleLimitPresets[static_cast<std::size_t>(entry - 1)];
}

bool ScaleLimits::ChooseMinimum(int limit) {
    if (limit <= 0) {
        minimum = -1;
        return true;
    }
    // A minimum must stay below a set maximum. An equal or larger value is refused and leaves both
    // limits unchanged.
    if (maximum != -1 && limit >= maximum) {
        return false;
    }
    minimum = limit;
    return true;
}

bool ScaleLimits::ChooseMaximum(int limit) {
    if (limit <= 0) {
        maximum = -1;
        return true;
    }
    if (minimum != -1 && minimum >= limit) {
        return false;
    }
    maximum = limit;
    return true;
}

}  // namespace korvalen
