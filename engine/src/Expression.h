#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AttributeTable.h"

namespace engine::detail {

/// A compiled attribute expression, as written by the query dialogs:
///
///   expression := term { OR term }          term := factor { AND factor }
///   factor     := NOT factor | "(" expression ")" | TRUE | FALSE | comparison | boolean field
///   comparison := operand ( "=" | "<>" | "!=" | "<" | "<=" | ">" | ">=" ) operand
///               | operand [NOT] LIKE 'pattern'
///   operand    := field | 'text' | number | TRUE | FALSE | #YYYY-MM-DD#
///   field      := name | "quoted name" | FeatureId
///
/// Keywords and field names are matched without regard to case; texts are single-quoted with ''
/// for a quote; in LIKE patterns % matches any run of characters and _ one character. Text
/// comparisons ignore ASCII letter case. A comparison with a missing value is neither true nor
/// false (so NOT does not select it). A text compared with a number is compared as a number when
/// it reads as one. An empty expression matches every record. Parentheses and NOT nested more
/// than 200 deep are refused as malformed; chains of AND and OR may be of any length.
class Expression {
public:
    /// Compiles `text` against the table's fields; nullptr with `error` set when malformed or
    /// when it names an unknown field.
    static std::unique_ptr<Expression> Parse(std::string_view text,
                                             const std::vector<FieldInfo>& fields,
                                             std::string& error);
    ~Expression();

    /// True when the record (`row` of `table`, with its FeatureId) satisfies the expression.
    bool Matches(const AttributeTable& table, std::size_t row, std::int64_t featureId) const;

    /// The number n when the expression is "FeatureId = n", possibly joined with AND to more
    /// conditions, so that the caller can look the feature up instead of scanning.
    std::optional<double> FeatureIdEquality() const;

    bool MatchesEverything() const { return root_ == nullptr; }

    struct Node;

private:
    Expression() = default;
    std::unique_ptr<Node> root_;
};

/// SQL LIKE matching with % and _, ignoring ASCII letter case; _ matches one UTF-8 character.
bool LikeMatch(std::string_view text, std::string_view pattern);

}  // namespace engine::detail
