#pragma once

#include <QString>
#include <QVariant>

#include "foundation/KeyedCollection.h"

namespace korvalen {

// Joins fields into one separated text and splits such a text back into its
// fields. A separator inside a field is written as "%" followed by the
// separator's character code with at least two digits ("%44" for ","), and a
// separator between double quotes belongs to the field, so "x,\"y,z\",w" has
// three fields. Fields are counted from 1; reading past the last field gives "".
class clsParser {
public:
    clsParser() = default;

    QChar Separador() const { return separator_; }
    // Taken only when it is exactly one character.
    void Separador(const QString& sNouSeparador);

    const QString& Cadena() const { return text_; }
    // Sets the joined text; it is split on the next Parse or Item.
    void Cadena(const QString& sNovaCadena);

    // Appends one field: text unchanged, Booleans as "1"/"0", numbers in
    // decimal with "."; separators inside are escaped, outer blanks removed.
    void Add(const QVariant& vItem);

    void Parse();

    // The next field after the cursor, or field iIndex; the cursor moves there.
    QString Item();
    QString Item(int iIndex);
    int ItemCount() const { return items_.Count(); }
    int Itemsleft() const;
    // Moves the cursor forward, at most to the last field.
    void Drop(int iCount);
    void Reset();

    // The escape that stands for the separator inside a field.
    QString Escape() const;

private:
    QString ItemAtCursor();

    QString text_;
    QChar separator_ = u',';
    engine::KeyedCollection<QString> items_;
    bool parsed_ = false;
    int cursor_ = 0;
};

}  // namespace korvalen
