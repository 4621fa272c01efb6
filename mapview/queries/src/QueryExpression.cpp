/*
 * Builds the text of an attribute condition in the engine's expression language from a field, an
 * operator and what the user typed. The literal depends on the field type. Text is quoted and its
 * wildcards mapped, and a Boolean goes through ReadsTrue. Anything else goes through
 * LeadingNumber, which cuts the longest numeric prefix with NumberPrefix and converts it, and then
 * through NumberText, which writes it back with "." as separator.
 */
#include "mapview/queries/QueryExpression.h"

#include <cmath>
#include <string>

namespace korvalen {

namespace {

bool IsDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The longest prefix of `s` that reads as a number; "" when there is none.
QString NumberPrefix(const QString& s) {
    qsizetype i = 0;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
        ++i;
    }
    qsizetype digits = 0;
    while (i < s.size() && IsDigit(s[i])) {
        ++i;
        ++digits;
    }
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        ++i;
        while (i < s.size() && IsDigit(s[i])) {
            ++i;
            ++digits;
        }
    }
    // A sign or a lone "." with no digit is no number: "-." and "+abc" both give "".
    if (digits == 0) {
        return QString();
    }
    qsizetype end = i;
    // An exponent counts only when a digit follows its optional sign: "2e5" is kept whole, while
    // "2e" and "2e+" stop at "2".
    if (i < s.size() && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-'))) {
            ++j;
        }
        if (j < s.size() && IsDigit(s[j])) {
            while (j < s.size() && IsDigit(s[j])) {
                ++j;
            }
            end = j;
        }
    }
    return s.left(end);
}

bool ReadsTrue(const QString& value) {
    const QString v = value.trimmed().toLower();
    if (v == QLatin1String("true") || v == QLatin1String("yes") || v == QLatin1String("t") ||
        v == QLatin1String("y")) {
        return true;
    }
    bool number = false;
    const double n = v.toDouble(&number);
    return number && n != 0.0;
}

QString NumberText(double n) {
    if (!std::isfinite(n)) {
        return QStringLiteral("0");
    }
    // Fifteen significant digits in "g" form: 0.1 gives "0.1" and 1e20 gives "1e+20".
    QString text = QString::number(n, 'g', 15);
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return text;
}

}  // namespace

double LeadingNumber(const QString& text) {
    QString packed = text;
    // Blanks are removed everywhere, not only at the ends, so "1 000" reads as 1000 and "- 5" as
    // -5.
    packed.remove(QLatin1Char(' '));
    packed.remove(QLatin1Char('\t'));
    const QString prefix = NumberPrefix(packed);
    if (prefix.isEmpty()) {
        return 0.0;
    }
    const double n = std::strtod(prefix.toStdString().c_str(), nullptr);
    // A prefix too large for a double, such as "1e999", converts to infinity and is answered as 0.
    return std::isfinite(n) ? n : 0.0;
}

QString QueryLiteral(engine::FieldType type, const QString& value) {
    switch (type) {
        case engine::FieldType::String: {
            QString quoted = value;
            // Quotes are doubled before the enclosing quotes are added, so O'Neil becomes
            // 'O''Neil'. The wildcard swap runs afterwards and turns every "*" or "?" in the text
            // into a pattern character.
            quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
            quoted = QLatin1Char('\'') + quoted + QLatin1Char('\'');
            quoted.replace(QLatin1Char('*'), QLatin1Char('%'));
            quoted.replace(QLatin1Char('?'), QLatin1Char('_'));
            return quoted;
        }
        case engine::FieldType::Boolean:
            return ReadsTrue(value) ? QStringLiteral("True") : QStringLiteral("False");
        default:
            return NumberText(LeadingNumber(value));
    }
}

QString QueryOperator(engine::FieldType type, const QString& op) {
    return type == engine::FieldType::String && op == QLatin1String("=") ? QStringLiteral("like")
                                                                         : op;
}

QString QueryExpression(const QString& field, engine::FieldType type, const QString& op,
                        const QString& value) {
    // For example, field NAME, a text type, "=" and "Sm*" give "NAME" like 'Sm%'.
    return QLatin1Char('"') + field + QStringLiteral("\" ") + QueryOperator(type, op) +
           QLatin1Char(' ') + QueryLiteral(type, value);
}

}  // namespace korvalen
