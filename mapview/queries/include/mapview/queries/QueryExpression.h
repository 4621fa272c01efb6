#pragma once

#include <QString>

#include "engine/FieldValue.h"

namespace korvalen {

// How the attribute query turns the value the user typed into a literal of the engine's
// expression language, by the type of the field it is compared with:
// - text: quotes doubled, the whole between quotes, "*" and "?" turned into the pattern
//   characters "%" and "_";
// - Boolean: read as true or false ("true", "yes", "1" or any other number but 0 read as true;
//   a text that reads as neither gives false, so that the query still runs);
// - any other type: the leading number of the text, "." as decimal separator ("1,5" gives 1,
//   no number gives 0).
QString QueryLiteral(engine::FieldType type, const QString& value);

// The operator the query uses: "=" on a text field becomes "like", so that "*" and "?" work as
// wildcards; any other stays.
QString QueryOperator(engine::FieldType type, const QString& op);

// The whole condition: the field name between double quotes, the operator and the literal.
QString QueryExpression(const QString& field, engine::FieldType type, const QString& op,
                        const QString& value);

// The number at the start of a text, blanks ignored: sign, digits, "." and decimals, exponent;
// 0 when it does not begin with a number.
double LeadingNumber(const QString& text);

}  // namespace korvalen
