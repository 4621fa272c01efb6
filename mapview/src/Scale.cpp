/*
 * Formats, parses and lists map scales written as "1:n" with a dot between each group of three
 * digits. FormatScale rounds half to even and groups the digits, and ParseScale reads the same
 * form with or without the "1:" prefix. ScalePresets lists fixed choices in that form.
 */
#include "mapview/Scale.h"

#include <cmath>
#include <limits>

namespace korvalen {

QString FormatScale(double n) {
    const double whole = RoundHalfEven(n);
    // Beyond the qint64 range the cast would be undefined, so "1:0" is returned.
    if (std::fabs(whole) > 9.0e18) {
        return QStringLiteral("1:0");
    }
    const auto value = static_cast<qint64>(whole);
    QString digits = QString::number(value < 0 ? -value : value);
    // Dots go in from the right: "1234567" has 7 digits, so dots go in at 4 and then 1, giving
    // "1.234.567"; 1234567.5 rounds half to even to 1234568 first.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3) {
        digits.insert(at, QLatin1Char('.'));
    }
    return QStringLiteral("1:") + (value < 0 ? QStringLiteral("-") : QString()) + digits;
}

qint64 ParseScale(const QString& text) {
    QString rest = text;
    const qsizetype colon = rest.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        rest = rest.mid(colon + 1);
    }
    // Commas and dots are both taken as group separators and removed, so "1:25,000" and "25.000"
    // both read as 25000.
    rest.replace(QLatin1Char(','), QLatin1Char('.'));
    rest.remove(QLatin1Char('.'));
    bool ok = false;
    const qint64 value = rest.trimmed().toLongLong(&ok);
    // Unreadable text and values beyond LargestScale give 0.
    if (!ok || value > LargestScale || value < -LargestScale) {
        return 0;
    }
    return value;
}

QStringList ScalePresets() {
    return {QStringLiteral("1:1.000"),     QStringLiteral("1:2.000"),
            QStringLiteral("1:5.000"),     QStringLiteral("1:10.000"),
            QStringLiteral("1:25.000"),    QStringLiteral("1:30.000"),
            QStringLiteral("1:50.000"),    QStringLiteral("1:100.000"),
            QStringLiteral("1:200.000"),   QStringLiteral("1:250.000"),
            QStringLiteral("1:500.000"),   QStringLiteral("1:1.000.000"),
            QStringLiteral("1:1.500.000"), QStringLiteral("1:2.000.000"),
            QStringLiteral("1:3.000.000")};
}

}  // namespace korvalen
