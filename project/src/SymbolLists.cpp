// The two list encodings of symbols inside layer sections: symbol lists
// ("Symbol" + n) and text symbol lists ("TextSymbol" + n).
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "SymbologyKeys.h"
#include "foundation/TextUtils.h"
#include "foundation/clsParser.h"

namespace korvalen {

namespace {

// Rounds the value LeadingNumber gives to the nearest integer, so "3.6" gives 4. A result outside
// int's range gives 0, and so does NaN, which fails both comparisons.
int Whole(const QString& item) {
    const double v = std::nearbyint(LeadingNumber(item));
    if (!(v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())) {
        return 0;
    }
    return static_cast<int>(v);
}

// Accepts "true" and "false" in any case once trimmed. Any other item is true exactly when its
// leading number is nonzero, so "-1" is true and "0" is false.
bool Flag(const QString& item) {
    const QString t = item.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        return false;
    }
    return LeadingNumber(t) != 0;
}

std::uint32_t Colour(const QString& item) {
    return ColourFromNumber(LeadingNumber(item));
}

std::string Text(const QString& item) {
    return item.toStdString();
}

// Stands for a double quote inside a quoted item, so the quotes around the item stay the only bare
// ones.
const QString QuoteEscape = QStringLiteral("%34");

// Strips a quote pair only when the text has at least two characters and both starts and ends with
// a quote, then turns each escape back into a quote. A lone quote or an unquoted text comes back
// unchanged. Quote is the inverse: a"b becomes "a%34b".
QString Unquote(const QString& text) {
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"'))) {
        return text.mid(1, text.size() - 2).replace(QuoteEscape, QStringLiteral("\""));
    }
    return text;
}

QString Quote(QString text) {
    return QLatin1Char('"') + text.replace(QLatin1Char('"'), QuoteEscape) + QLatin1Char('"');
}

// The items of a list in their order. A list cut short sets only the
// properties it still holds: reading past its end changes nothing.
class ListItems {
public:
    // The whole text is parsed once here; items are then taken in order with Next.
    explicit ListItems(const QString& text) {
        parser_.Cadena(text);
        parser_.Parse();
    }
    int Left() const { return parser_.Itemsleft(); }
    // Gives nothing once every item is used, which is what lets Read leave a property at its
    // current value.
    std::optional<QString> Next() {
        if (Left() <= 0) {
            return std::nullopt;
        }
        return parser_.Item();
    }
    void Skip(int count) { parser_.Drop(count); }
    // Sets `property` from the next item, when there is one.
    template <class T, class Convert>
    void Read(T& property, Convert convert) {
        if (const auto item = Next()) {
            property = convert(*item);
        }
    }

private:
    clsParser parser_;
};

constexpr int Marker = static_cast<int>(engine::SymbolKind::Marker);
constexpr int Line = static_cast<int>(engine::SymbolKind::Line);
constexpr int Fill = static_cast<int>(engine::SymbolKind::Fill);

// Items that retired styles wrote after those of the current form.
int RetiredStyleItems(int type, int style) {
    // Counts only for style numbers that ReadSymbolList turns into 0: markers of style 5 carry two
    // extra items, lines of style 5 carry five and lines of style 6 carry two. Every other
    // combination has none.
    if (type == Marker && style == 5) {
        return 2;
    }
    if (type == Line && style == 5) {
        return 5;
    }
    if (type == Line && style == 6) {
        return 2;
    }
    return 0;
}

// Reads the font items that follow the outline colour of a marker of style 4, in the order
// WriteSymbolList writes them. Size and character index are rounded, while rotation keeps its
// fraction.
void ReadTrueTypeItems(ListItems& items, engine::Symbol& symbol) {
    items.Read(symbol.Font.Name, Text);
    items.Read(symbol.Font.Size, Whole);
    items.Read(symbol.Font.Bold, Flag);
    items.Read(symbol.Font.Italic, Flag);
    items.Read(symbol.CharacterIndex, Whole);
    items.Read(symbol.CenterOnAscent, Flag);
    items.Read(symbol.Rotation, [](const QString& item) { return LeadingNumber(item); });
}

}  // namespace

// Rounds the value and keeps its low 24 bits, so a negative number wraps through two's complement:
// -1 gives 0xFFFFFF and 16777216 gives 0. Values below the int32 minimum or above the uint32
// maximum give 0, and so does NaN.
std::uint32_t ColourFromNumber(double value) {
    const double v = std::nearbyint(value);
    if (!(v >= -2147483648.0 && v <= 4294967295.0)) {
        return 0;
    }
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(v) & 0xFFFFFF);
}

// The items come in this order: the quoted legend (from version 10 on), type, style, colour and
// size. Then come outline and outline colour (except for lines), the style 4 marker font items,
// retired style items and one dropped fill item. Last is the value (after version 10) or the
// legend (up to version 9). Returns false only for empty text; a short list leaves every later
// property as it was.
bool ReadSymbolList(const QString& text, int version, engine::Symbol& symbol, QString* legend,
                    QString* value) {
    if (text.isEmpty()) {
        return false;
    }
    ListItems items(text);
    QString legendText;
    if (version > 9) {
        legendText = Unquote(items.Next().value_or(QString()));
    }
    // Clamped to 0..2, so a stored type of 7 reads as 2.
    items.Read(symbol.SymbolType,
               [](const QString& item) { return std::clamp(Whole(item), 0, 2); });
    const int type = symbol.SymbolType;
    // The style is held back until the items it decides on are read. When the list ends before it,
    // the symbol's current style decides instead.
    std::optional<int> style;
    if (const auto item = items.Next()) {
        style = Whole(*item);
    }
    items.Read(symbol.Color, Colour);
    items.Read(symbol.Size, Whole);
    if (type != Line) {
        items.Read(symbol.Outline, Flag);
        items.Read(symbol.OutlineColor, Colour);
    }
    const int styleNumber = style.value_or(symbol.Style);
    if (type == Marker && styleNumber == 4) {
        ReadTrueTypeItems(items, symbol);
    }
    items.Skip(RetiredStyleItems(type, styleNumber));
    if (style) {
        const bool retired = styleNumber < 0 || styleNumber >= (type == Fill ? 11 : 5);
        symbol.Style = retired ? 0 : styleNumber;
    }
    // From version 11 on, the extra fill item is dropped only when two items remain, so a list
    // holding just the value keeps it. A list written by WriteSymbolList has only the value left
    // here, so nothing is dropped.
    if (type == Fill &&
        ((version == 10 && items.Left() >= 1) || (version >= 11 && items.Left() >= 2))) {
        items.Skip(1);
    }
    QString valueText;
    // Version 10 lists hold neither, so both outputs come back empty.
    if (version > 10) {
        valueText = items.Next().value_or(QString());
    } else if (version <= 9) {
        legendText = items.Next().value_or(QString());
    }
    if (legend != nullptr) {
        *legend = legendText;
    }
    if (value != nullptr) {
        *value = valueText;
    }
    engine::ClampSizes(symbol);
    return true;
}

// Always writes the newest layout: the quoted legend first and the value last, with no retired or
// extra fill items, so it reads back with any version above 10. Colours are masked to 24 bits and
// the font size is rounded.
QString WriteSymbolList(const engine::Symbol& symbol, const QString& legend, const QString& value) {
    clsParser p;
    p.Add(Quote(legend));
    p.Add(symbol.SymbolType);
    p.Add(symbol.Style);
    p.Add(static_cast<qint64>(symbol.Color & 0xFFFFFFu));
    p.Add(symbol.Size);
    if (symbol.SymbolType != Line) {
        p.Add(symbol.Outline);
        p.Add(static_cast<qint64>(symbol.OutlineColor & 0xFFFFFFu));
    }
    if (symbol.SymbolType == Marker && symbol.Style == 4) {
        p.Add(QString::fromStdString(symbol.Font.Name));
        p.Add(static_cast<int>(std::lround(symbol.Font.Size)));
        p.Add(symbol.Font.Bold);
        p.Add(symbol.Font.Italic);
        p.Add(symbol.CharacterIndex);
        p.Add(symbol.CenterOnAscent);
        p.Add(symbol.Rotation);
    }
    p.Add(value);
    return p.Cadena();
}

// WriteTextSymbolList writes the items in the same order as they are read here, with an optional
// value last. Returns false only for empty text.
bool ReadTextSymbolList(const QString& text, engine::TextSymbol& symbol, QString* value) {
    if (text.isEmpty()) {
        return false;
    }
    ListItems items(text);
    items.Read(symbol.Color, Colour);
    items.Read(symbol.Fitted, Flag);
    items.Read(symbol.Font.Name, Text);
    items.Read(symbol.Font.Bold, Flag);
    items.Read(symbol.Font.Italic, Flag);
    items.Read(symbol.Font.Size, Whole);
    items.Read(symbol.Font.Strikethrough, Flag);
    items.Read(symbol.Font.Underline, Flag);
    items.Read(symbol.Height, Whole);
    items.Read(symbol.HorizontalAlignment, Whole);
    items.Read(symbol.VerticalAlignment, Whole);
    // Written with its fraction, so read with it: rounding would turn a
    // label a little more at every save.
    items.Read(symbol.Rotation, [](const QString& item) { return LeadingNumber(item); });
    // The value is taken only when asked for, and it is empty when the list ends before it.
    if (value != nullptr) {
        *value = items.Next().value_or(QString());
    }
    engine::ClampSizes(symbol);
    return true;
}

// Height is rounded to a whole number, matching the Whole used to read it back; rotation is
// written as it is. The value item is added only when given, matching the optional read.
QString WriteTextSymbolList(const engine::TextSymbol& symbol, const QString* value) {
    clsParser p;
    p.Add(static_cast<qint64>(symbol.Color & 0xFFFFFFu));
    p.Add(symbol.Fitted);
    p.Add(QString::fromStdString(symbol.Font.Name));
    p.Add(symbol.Font.Bold);
    p.Add(symbol.Font.Italic);
    p.Add(static_cast<int>(std::lround(symbol.Font.Size)));
    p.Add(symbol.Font.Strikethrough);
    p.Add(symbol.Font.Underline);
    p.Add(static_cast<qint64>(std::llround(symbol.Height)));
    p.Add(symbol.HorizontalAlignment);
    p.Add(symbol.VerticalAlignment);
    p.Add(symbol.Rotation);
    if (value != nullptr) {
        p.Add(*value);
    }
    return p.Cadena();
}

}  // namespace korvalen
