/*
 * Helpers for turning values into text, parsing a leading number, replacing and counting
 * substrings, and 1-based character access. Two scanners hand out pieces of a text one call at a
 * time. ScanChars and ScanBy keep one scanner of each kind per thread. A non-empty text starts a
 * new scan and an empty text continues the last one, so on one thread, scans of different texts
 * must not interleave.
 */
#include "foundation/TextUtils.h"

#include <QLocale>

#include <cmath>

namespace korvalen {

QString ValueToText(const QVariant& value, bool boolAsDigit) {
    switch (value.typeId()) {
        case QMetaType::Bool:
            if (boolAsDigit) {
                return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
            }
            return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case QMetaType::Double:
        case QMetaType::Float:
            // Gives the shortest text that reads back as the same double, e.g. "0.1" rather than
            // "0.10000000000000001".
            return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        default:
            return value.toString();
    }
}

double LeadingNumber(const QString& text, int* consumed) {
    // Reads the number at the start after spaces and tabs: a sign, ASCII digits, an optional
    // fraction, and an optional exponent. consumed is the index just past it, counting the skipped
    // spaces. E.g. "  12.5e3kg" gives 12500 with 8, "abc" gives 0 with 0, and "1e" gives 1 with 1,
    // since an exponent with no digits is not taken.
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t')) {
        ++i;
    }
    const qsizetype start = i;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        ++i;
    }
    qsizetype digits = 0;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && text[i].unicode() >= u'0' && text[i].unicode() <= u'9') {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        if (consumed != nullptr) {
            *consumed = 0;
        }
        return 0.0;
    }
    qsizetype end = i;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-')) {
            ++j;
        }
        const qsizetype expStart = j;
        while (j < n && text[j].unicode() >= u'0' && text[j].unicode() <= u'9') {
            ++j;
        }
        if (j > expStart) {
            end = j;
        }
    }
    bool ok = false;
    double result = text.mid(start, end - start).toDouble(&ok);
    if (!ok || !std::isfinite(result)) {
        // Out-of-range exponents: keep the mantissa rather than an infinity.
        result = text.mid(start, i - start).toDouble(&ok);
        // E.g. "2e999" gives 2, with consumed stopping before the e.
        end = i;
        if (!ok) {
            result = 0.0;
        }
    }
    if (consumed != nullptr) {
        *consumed = static_cast<int>(end);
    }
    return result;
}

QString ReplaceAll(const QString& text, const QString& find, const QString& replacement) {
    // An empty find would insert the replacement between every character, so the text comes back
    // unchanged.
    if (find.isEmpty()) {
        return text;
    }
    QString result = text;
    return result.replace(find, replacement);
}

void ReplaceChar(QString& text, int code, int code2) {
    // Only the low 16 bits of each code are used.
    text.replace(QChar(static_cast<char16_t>(code)), QChar(static_cast<char16_t>(code2)));
}

int CountOccurrences(const QString& text, const QString& find) {
    if (find.isEmpty()) {
        return 0;
    }
    int count = 0;
    qsizetype from = 0;
    // Matches do not overlap: "aaaa" holds "aa" twice, not three times.
    while ((from = text.indexOf(find, from)) >= 0) {
        ++count;
        from += find.size();
    }
    return count;
}

int CharCodeAt(const QString& text, int i) {
    // Positions are 1-based; anything outside 1 to size gives -1, and SetCharCodeAt then does
    // nothing.
    if (i < 1 || i > text.size()) {
        return -1;
    }
    return text[i - 1].unicode();
}

void SetCharCodeAt(QString& text, int i, int code) {
    if (i >= 1 && i <= text.size()) {
        text[i - 1] = QChar(static_cast<char16_t>(code));
    }
}

QString CutAtNul(const QString& text) {
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}

QString Descramble(const QString& text) {
    QString result = text;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Each unit is XORed with its distance from the end, e.g. masks 3, 2, 1 for three units.
        // The masks depend only on the length, so applying this twice returns the input.
        const auto mask = static_cast<char16_t>((n - i) & 0xFFFF);
        result[i] = QChar(static_cast<char16_t>(text[i].unicode() ^ mask));
    }
    return result;
}

void CharScanner::Start(const QString& text, QChar delimiter) {
    text_ = text;
    delimiter_ = delimiter;
    pos_ = 0;
}

QString CharScanner::Next() {
    // Runs of delimiters are skipped, so no empty piece is returned and an empty result means the
    // text is used up. E.g. ",,a,,b" gives a, b, then empty.
    while (pos_ < text_.size() && text_[pos_] == delimiter_) {
        ++pos_;
    }
    if (pos_ >= text_.size()) {
        return QString();
    }
    qsizetype end = text_.indexOf(delimiter_, pos_);
    if (end < 0) {
        end = text_.size();
    }
    QString run = text_.mid(pos_, end - pos_);
    pos_ = end;
    return run;
}

void SeparatorScanner::Start(const QString& text, const QString& separator) {
    text_ = text;
    separator_ = separator;
    pos_ = 0;
}

QString SeparatorScanner::Next() {
    if (Done()) {
        return QString();
    }
    // An empty separator would never move the scan on: hand out the rest.
    const qsizetype at = separator_.isEmpty() ? -1 : text_.indexOf(separator_, pos_);
    if (at < 0) {
        QString rest = text_.mid(pos_);
        pos_ = text_.size() + 1;
        return rest;
    }
    QString field = text_.mid(pos_, at - pos_);
    pos_ = at + separator_.size();
    return field;
}

namespace {
// One scanner of each kind per thread, so threads never share scan positions.
thread_local CharScanner charScan;
thread_local SeparatorScanner separatorScan;
}  // namespace

QString ScanChars(const QString& text, int code) {
    // An empty text continues the current scan rather than starting one, so an empty string cannot
    // itself be scanned.
    if (!text.isEmpty()) {
        charScan.Start(text, QChar(static_cast<char16_t>(code)));
    }
    return charScan.Next();
}

QString ScanBy(const QString& text, const QString& separator) {
    if (!text.isEmpty()) {
        separatorScan.Start(text, separator);
    }
    return separatorScan.Next();
}

}  // namespace korvalen
