#pragma once

#include <QString>
#include <QVariant>

namespace korvalen {

// Small text services shared by the whole viewer. Positions are counted from 1
// and character codes are UTF-16 code units, as the stored files expect.

// A value as text: text unchanged, whole numbers in decimal, real numbers in
// their shortest exact form with "." as decimal separator, Booleans as
// "True"/"False" (or "1"/"0" with boolAsDigit, as files store flags).
QString ValueToText(const QVariant& value, bool boolAsDigit = false);

// The leading number of a text: optional blanks, sign, digits with "." as
// decimal separator and an optional exponent. 0 when the text starts with no
// number. `consumed` (optional) receives the number of characters read.
double LeadingNumber(const QString& text, int* consumed = nullptr);

QString ReplaceAll(const QString& text, const QString& find, const QString& replacement);
void ReplaceChar(QString& text, int code, int code2);
// Non-overlapping occurrences; 0 for an empty `find`.
int CountOccurrences(const QString& text, const QString& find);
// Code of the character at position i (from 1), −1 outside 1..length.
int CharCodeAt(const QString& text, int i);
void SetCharCodeAt(QString& text, int i, int code);
QString CutAtNul(const QString& text);
// Exclusive-or of each character with its distance from the end plus one;
// applying it twice gives the text back.
QString Descramble(const QString& text);

// Splits a text into the runs between delimiter characters, skipping empty
// runs. Start(text, code) then Next() until it answers "".
class CharScanner {
public:
    void Start(const QString& text, QChar delimiter);
    QString Next();

private:
    QString text_;
    QChar delimiter_;
    qsizetype pos_ = 0;
};

// Splits a text at a separator text, empty fields included. Start then Next();
// Next answers "" once the text is used up (and for empty fields: use Done()).
class SeparatorScanner {
public:
    void Start(const QString& text, const QString& separator);
    QString Next();
    bool Done() const { return pos_ > text_.size() || text_.isEmpty(); }

private:
    QString text_;
    QString separator_;
    qsizetype pos_ = 0;
};

// Process-wide scanners: a call with a non-empty text starts a scan, a call
// with "" continues the last one (its delimiter is kept, whatever is passed).
QString ScanChars(const QString& text, int code);
QString ScanBy(const QString& text, const QString& separator);

}  // namespace korvalen
