// The literal rules of the attribute query: how a typed value becomes part of an expression,
// by the field's type.

#include <gtest/gtest.h>

#include <ostream>

#include "mapview/queries/QueryExpression.h"

namespace {

using engine::FieldType;
using korvalen::QueryExpression;

struct ExpressionCase {
    FieldType type;
    const char* op;
    const char* value;
    const char* expected;
};

// Shown in failures and test names as the value and operator, not as the struct's bytes.
void PrintTo(const ExpressionCase& c, std::ostream* os) {
    *os << "[" << c.value << "] " << c.op;
}

class QueryExpressionTest : public ::testing::TestWithParam<ExpressionCase> {};

}  // namespace

TEST_P(QueryExpressionTest, BuildsTheCondition) {
    const ExpressionCase& c = GetParam();
    EXPECT_EQ(QueryExpression(QStringLiteral("NOM"), c.type, QString::fromLatin1(c.op),
                              QString::fromUtf8(c.value))
                  .toStdString(),
              c.expected)
        << "value [" << c.value << "] op " << c.op;
}

INSTANTIATE_TEST_SUITE_P(
    Literals, QueryExpressionTest,
    ::testing::Values(
        // Texts: quotes doubled, "=" becomes like, * and ? become the pattern characters.
        ExpressionCase{FieldType::String, "=", "Sant Pere", "\"NOM\" like 'Sant Pere'"},
        ExpressionCase{FieldType::String, "=", "l'Hospitalet", "\"NOM\" like 'l''Hospitalet'"},
        ExpressionCase{FieldType::String, "=", "Sant*", "\"NOM\" like 'Sant%'"},
        ExpressionCase{FieldType::String, "=", "Ol?t ?", "\"NOM\" like 'Ol_t _'"},
        ExpressionCase{FieldType::String, "<>", "a'*'", "\"NOM\" <> 'a''%'''"},
        ExpressionCase{FieldType::String, ">=", "", "\"NOM\" >= ''"},
        ExpressionCase{FieldType::String, "<", "Àger", "\"NOM\" < 'Àger'"},
        // Booleans: read as a truth value and written back; what reads as neither is false.
        ExpressionCase{FieldType::Boolean, "=", "True", "\"NOM\" = True"},
        ExpressionCase{FieldType::Boolean, "=", "false", "\"NOM\" = False"},
        ExpressionCase{FieldType::Boolean, "=", "1", "\"NOM\" = True"},
        ExpressionCase{FieldType::Boolean, "=", "-2", "\"NOM\" = True"},
        ExpressionCase{FieldType::Boolean, "=", "0", "\"NOM\" = False"},
        ExpressionCase{FieldType::Boolean, "<>", "maybe", "\"NOM\" <> False"},
        // Numbers: the leading number, "." as separator; "," ends it; none gives 0.
        ExpressionCase{FieldType::Double, "=", "1,5", "\"NOM\" = 1"},
        ExpressionCase{FieldType::Double, ">", "2.75", "\"NOM\" > 2.75"},
        ExpressionCase{FieldType::Long, "<", "12abc", "\"NOM\" < 12"},
        ExpressionCase{FieldType::Long, "<=", "abc", "\"NOM\" <= 0"},
        ExpressionCase{FieldType::Long, "=", "", "\"NOM\" = 0"},
        ExpressionCase{FieldType::Integer, "=", " 1 2 ", "\"NOM\" = 12"},
        ExpressionCase{FieldType::Double, ">=", "-3.5e2x", "\"NOM\" >= -350"},
        ExpressionCase{FieldType::Double, "=", ".5", "\"NOM\" = 0.5"},
        ExpressionCase{FieldType::Double, "=", "7e", "\"NOM\" = 7"},
        ExpressionCase{FieldType::Double, "=", "1e999", "\"NOM\" = 0"},
        ExpressionCase{FieldType::Date, "=", "2001", "\"NOM\" = 2001"}));
