/*
 * Splits a text into fields at a one-character separator and builds such a text from values. Add
 * escapes separators inside a value, and Parse protects separators inside double quotes the same
 * way, splits, then restores them. Item and Drop parse on first use after the text changes, and a
 * cursor tracks the reading position.
 */
#include "foundation/clsParser.h"

#include "foundation/TextUtils.h"

#include <algorithm>

namespace korvalen {

// Anything but a single character is ignored, so the previous separator stays.
void clsParser::Separador(const QString& sNouSeparador) {
    if (sNouSeparador.size() == 1) {
        separator_ = sNouSeparador[0];
    }
}

void clsParser::Cadena(const QString& sNovaCadena) {
    text_ = sNovaCadena;
    items_.Clear();
    parsed_ = false;
    cursor_ = 0;
}

// A percent sign and the separator's code in at least two decimal digits: for ',' (code 44) this
// is "%44".
QString clsParser::Escape() const {
    return QStringLiteral("%%1").arg(separator_.unicode(), 2, 10, QChar(u'0'));
}

void clsParser::Add(const QVariant& vItem) {
    QString field = ValueToText(vItem, true);
    field.replace(separator_, Escape());
    qsizetype first = 0;
    qsizetype last = field.size();
    while (first < last && field[first] == u' ') {
        ++first;
    }
    while (last > first && field[last - 1] == u' ') {
        --last;
    }
    if (!text_.isEmpty()) {
        text_ += separator_;
    }
    parsed_ = false;
    text_ += QStringView(field).mid(first, last - first);
}

// Each quote toggles the quoted state and stays in the field; text_ is replaced by its protected
// form.
void clsParser::Parse() {
    items_.Clear();
    parsed_ = true;
    cursor_ = 0;
    if (text_.isEmpty()) {
        return;
    }
    const QString escape = Escape();
    QString protectedText;
    protectedText.reserve(text_.size());
    bool inQuotes = false;
    for (const QChar c : std::as_const(text_)) {
        if (c == u'"') {
            inQuotes = !inQuotes;
        }
        if (inQuotes && c == separator_) {
            protectedText += escape;
        } else {
            protectedText += c;
        }
    }
    text_ = protectedText;

    SeparatorScanner scanner;
    scanner.Start(text_, QString(separator_));
    // There is one field more than there are separators, so "a,,b" gives three fields, the middle
    // one empty.
    const int fields = CountOccurrences(text_, QString(separator_)) + 1;
    for (int i = 0; i < fields; ++i) {
        QString field = scanner.Next();
        field.replace(escape, QString(separator_));
        items_.Add(field);
    }
}

QString clsParser::ItemAtCursor() {
    const QString* item = items_.Item(cursor_);
    return item != nullptr ? *item : QString();
}

QString clsParser::Item() {
    if (!parsed_) {
        Parse();
    }
    ++cursor_;
    return ItemAtCursor();
}

QString clsParser::Item(int iIndex) {
    if (!parsed_) {
        Parse();
    }
    cursor_ = iIndex;
    return ItemAtCursor();
}

// Counts the items from the cursor to the end, treating a negative cursor as 0: with 5 items and
// cursor 2 this gives 3.
int clsParser::Itemsleft() const {
    return cursor_ >= ItemCount() ? 0 : ItemCount() - (cursor_ < 0 ? 0 : cursor_);
}

// Moves the cursor forward but never past ItemCount; a zero or negative count leaves it where it
// is.
void clsParser::Drop(int iCount) {
    if (!parsed_) {
        Parse();
    }
    if (iCount > 0) {
        cursor_ = std::min(ItemCount(), std::max(cursor_, 0) + iCount);
    }
}

void clsParser::Reset() {
    text_.clear();
    items_.Clear();
    parsed_ = false;
    cursor_ = 0;
}

}  // namespace korvalen
