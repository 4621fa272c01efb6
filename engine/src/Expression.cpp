/*
 * Parses an SQL-like filter text into a tree of Expression::Node and evaluates it per table row
 * with three-valued logic: a missing value makes a comparison Unknown, and only True counts as a
 * match. Parser first tokenizes the whole text, then descends by precedence through OR, AND, NOT
 * or parentheses, and comparisons. Field names are resolved to indexes in the given field list at
 * parse time, so the tree must be evaluated against a table with that same field order.
 * FeatureIdEquality reports a FeatureId = n condition that every match must meet.
 */
#include "Expression.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace engine::detail {

namespace {

// Truth::Unknown plays the part of SQL NULL. It comes from missing operands and passes through NOT
// unchanged.
enum class Truth { False, True, Unknown };
enum class Op { Eq, Ne, Lt, Le, Gt, Ge };

Truth FromBool(bool b) {
    return b ? Truth::True : Truth::False;
}

char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Lower(x) == Lower(y); });
}

// Three-way compare that ignores ASCII case and compares bytes as unsigned values. On a common
// prefix the shorter text comes first: "abc" < "ABD" and "ab" < "abc".
int CompareNoCase(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(Lower(a[i]));
        const auto y = static_cast<unsigned char>(Lower(b[i]));
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Applies the operator with T's own comparisons. For text, callers pass the CompareNoCase result
// against 0, so a < b becomes r < 0.
template <class T>
Truth Apply(Op op, const T& a, const T& b) {
    switch (op) {
        case Op::Eq:
            return FromBool(a == b);
        case Op::Ne:
            return FromBool(a != b);
        case Op::Lt:
            return FromBool(a < b);
        case Op::Le:
            return FromBool(a <= b);
        case Op::Gt:
            return FromBool(a > b);
        case Op::Ge:
            return FromBool(a >= b);
    }
    return Truth::Unknown;
}

// Byte length of the UTF-8 sequence that a lead byte starts: 0xC3 gives 2, 0xE2 gives 3, 0xF0
// gives 4. Continuation and invalid bytes count as 1, so the matcher always moves forward.
std::size_t Utf8Length(unsigned char c) {
    return c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
}

// Chooses the comparison by operand types, in this order: two texts, ignoring case; a date against
// a date or against text that ParseDate accepts; a Boolean against text that spells a Boolean; two
// values that ValueNumber reads as numbers; otherwise their texts.
Truth CompareValues(const FieldValue& a, Op op, const FieldValue& b) {
    if (IsMissing(a) || IsMissing(b)) {
        return Truth::Unknown;
    }
    const auto* sa = std::get_if<std::string>(&a);
    const auto* sb = std::get_if<std::string>(&b);
    if (sa != nullptr && sb != nullptr) {
        return Apply(op, CompareNoCase(*sa, *sb), 0);
    }
    const auto* da = std::get_if<Date>(&a);
    const auto* db = std::get_if<Date>(&b);
    if (da != nullptr || db != nullptr) {
        // `other` is a copy of whichever side is not known to be a date.
        const auto other = da != nullptr ? b : a;
        std::optional<Date> od;
        if (const auto* s = std::get_if<std::string>(&other)) {
            od = ParseDate(*s);
        } else if (const auto* d = std::get_if<Date>(&other)) {
            od = *d;
        }
        // When the other side is neither a date nor date text, the comparison falls through to the
        // later rules.
        if (od) {
            return da != nullptr ? Apply(op, *da, *od) : Apply(op, *od, *db);
        }
    }
    const auto* ba = std::get_if<bool>(&a);
    const auto* bb = std::get_if<bool>(&b);
    if ((ba != nullptr && sb != nullptr) || (bb != nullptr && sa != nullptr)) {
        const std::string& s = sa != nullptr ? *sa : *sb;
        std::optional<bool> parsed;
        if (EqualNoCase(s, "true") || EqualNoCase(s, "t") || EqualNoCase(s, "yes") || s == "1") {
            parsed = true;
        } else if (EqualNoCase(s, "false") || EqualNoCase(s, "f") || EqualNoCase(s, "no") ||
                   s == "0") {
            parsed = false;
        }
        // A Boolean compared with text that spells no Boolean is False for every operator, <>
        // included, not Unknown.
        if (!parsed) {
            return Truth::False;
        }
        return ba != nullptr ? Apply(op, *ba, *parsed) : Apply(op, *parsed, *bb);
    }
    // Two numbers compare as doubles, whatever kind each side is stored as, once ValueNumber reads
    // both.
    const auto na = ValueNumber(a);
    const auto nb = ValueNumber(b);
    if (na && nb) {
        return Apply(op, *na, *nb);
    }
    // A text that is not a number against a number: compare the texts.
    return Apply(op, CompareNoCase(ValueText(a), ValueText(b)), 0);
}

}  // namespace

// SQL LIKE with backtracking to the last '%'. '%' matches any run of characters, '_' matches one
// UTF-8 character, and other pattern bytes match ignoring ASCII case; there is no escape
// character. After a mismatch, the last '%' absorbs one more character of text and matching
// restarts just after it. Text "abcbc" against "a%bc" first matches "bc" at offset 1, runs out of
// pattern with text left, then retries and matches with '%' standing for "bc". Any trailing '%'
// match the empty rest.
bool LikeMatch(std::string_view text, std::string_view pattern) {
    std::size_t t = 0, p = 0;
    std::size_t starP = std::string_view::npos, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '%') {
            starP = p++;
            starT = t;
        } else if (p < pattern.size() && pattern[p] == '_') {
            t += Utf8Length(static_cast<unsigned char>(text[t]));
            ++p;
        } else if (p < pattern.size() && Lower(pattern[p]) == Lower(text[t])) {
            ++t;
            ++p;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            starT += Utf8Length(static_cast<unsigned char>(text[starT]));
            t = starT;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '%') {
        ++p;
    }
    return p == pattern.size();
}

// One node of the parsed tree. Which members matter depends on kind.
struct Expression::Node {
    enum class Kind { Or, And, Not, Constant, Compare, NumberCompare, Like };
    Kind kind = Kind::Constant;
    // Or, And: every operand of a chain (a flat list, so long chains need no deep recursion);
    // Not: its one operand.
    std::vector<std::unique_ptr<Node>> items;
    bool constant = false;
    // Compare: operands; field -2 means a literal, -1 FeatureId, else a field index.
    int leftField = -2, rightField = -2;
    FieldValue left, right;
    Op op = Op::Eq;
    double number = 0;    // NumberCompare: the literal
    bool negate = false;  // NOT LIKE

    // Fetches one side of a comparison: the stored literal, the feature id, or the table cell.
    FieldValue Operand(int field, const FieldValue& literal, const AttributeTable& table,
                       std::size_t row, std::int64_t fid) const {
        if (field == -2) {
            return literal;
        }
        if (field == -1) {
            return fid;
        }
        return table.Value(row, static_cast<std::size_t>(field));
    }

    Truth Eval(const AttributeTable& table, std::size_t row, std::int64_t fid) const {
        switch (kind) {
            case Kind::Or:
            case Kind::And: {
                // The value that settles the chain: True for Or, False for And.
                const Truth settles = kind == Kind::Or ? Truth::True : Truth::False;
                // An Unknown operand does not settle the chain, but it makes the result Unknown
                // unless a later operand settles it. True OR Unknown is True, while False OR
                // Unknown is Unknown.
                bool unknown = false;
                for (const auto& item : items) {
                    const Truth x = item->Eval(table, row, fid);
                    if (x == settles) {
                        return x;
                    }
                    unknown = unknown || x == Truth::Unknown;
                }
                // No operand settled the chain: Or yields False and And yields True.
                return unknown ? Truth::Unknown : FromBool(settles == Truth::False);
            }
            case Kind::Not: {
                const Truth x = items.front()->Eval(table, row, fid);
                // NOT swaps True and False and keeps Unknown.
                return x == Truth::Unknown ? x : FromBool(x == Truth::False);
            }
            case Kind::Constant:
                return FromBool(constant);
            case Kind::NumberCompare: {
                // FeatureId is used directly as a double. A field goes through
                // AttributeTable::Number, so a cell that is missing or not numeric gives Unknown.
                const auto v = leftField == -1
                                   ? std::optional<double>(static_cast<double>(fid))
                                   : table.Number(row, static_cast<std::size_t>(leftField));
                return v ? Apply(op, *v, number) : Truth::Unknown;
            }
            case Kind::Compare:
                return CompareValues(Operand(leftField, left, table, row, fid), op,
                                     Operand(rightField, right, table, row, fid));
            case Kind::Like: {
                const FieldValue v = Operand(leftField, left, table, row, fid);
                if (IsMissing(v)) {
                    return Truth::Unknown;
                }
                // The pattern is the text stored in `right` at parse time. A non-text value is
                // matched through its ValueText form. NOT LIKE inverts only a known result.
                const bool m = LikeMatch(ValueText(v), std::get<std::string>(right));
                return FromBool(m != negate);
            }
        }
        return Truth::Unknown;
    }
};

namespace {

// One lexical token; position is its byte offset in the text and is reported one-based in errors.
// Quoted holds a double-quoted name, Text a single-quoted literal.
struct Token {
    enum class Type { End, Name, Quoted, Text, Number, Date, Op, LParen, RParen };
    Type type = Type::End;
    std::string text;
    double number = 0;
    std::size_t position = 0;
};

class Parser {
public:
    Parser(std::string_view text, const std::vector<FieldInfo>& fields)
        : text_(text), fields_(fields) {}

    // The whole text is tokenized first, so a lexical error anywhere is reported before any
    // parsing. After that, a single OR expression must consume every token.
    std::unique_ptr<Expression::Node> Run(std::string& error) {
        if (!Tokenize()) {
            error = error_;
            return nullptr;
        }
        auto node = ParseOr();
        if (node && Peek().type != Token::Type::End) {
            Fail("unexpected '" + Peek().text + "'", Peek().position);
            node.reset();
        }
        if (!node) {
            error = error_;
        }
        return node;
    }

private:
    using NodePtr = std::unique_ptr<Expression::Node>;
    using Kind = Expression::Node::Kind;

    // Keeps only the first error, so messages from callers unwinding after a failure do not
    // overwrite the real cause. It always returns false, so it can end a bool function.
    bool Fail(const std::string& message, std::size_t position) {
        if (error_.empty()) {
            error_ = message + " at position " + std::to_string(position + 1);
        }
        return false;
    }

    bool Tokenize() {
        std::size_t i = 0;
        while (i < text_.size()) {
            const char c = text_[i];
            Token t;
            t.position = i;
            if (std::isspace(static_cast<unsigned char>(c))) {
                ++i;
                continue;
            }
            if (c == '(' || c == ')') {
                t.type = c == '(' ? Token::Type::LParen : Token::Type::RParen;
                t.text = std::string(1, c);
                ++i;
            } else if (c == '\'' || c == '"') {
                t.type = c == '\'' ? Token::Type::Text : Token::Type::Quoted;
                ++i;
                bool closed = false;
                while (i < text_.size()) {
                    if (text_[i] == c) {
                        // A doubled quote inside quotes stands for one quote character: 'O''Brien'
                        // reads as O'Brien.
                        if (i + 1 < text_.size() && text_[i + 1] == c) {
                            t.text += c;
                            i += 2;
                            continue;
                        }
                        closed = true;
                        ++i;
                        break;
                    }
                    t.text += text_[i++];
                }
                if (!closed) {
                    return Fail("unterminated quote", t.position);
                }
            } else if (c == '#') {
                // #...# encloses a date literal; ParseOperand checks its text later with
                // ParseDate.
                const auto end = text_.find('#', i + 1);
                if (end == std::string_view::npos) {
                    return Fail("unterminated date", i);
                }
                t.type = Token::Type::Date;
                t.text = std::string(text_.substr(i + 1, end - i - 1));
                i = end + 1;
            } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                       (c == '.' && i + 1 < text_.size() &&
                        std::isdigit(static_cast<unsigned char>(text_[i + 1])))) {
                // from_chars reads the longest number it can, exponent included. A letter or '_'
                // right after it, as in 12abc, is rejected rather than split into a number and a
                // name.
                const auto r =
                    std::from_chars(text_.data() + i, text_.data() + text_.size(), t.number);
                if (r.ec != std::errc()) {
                    return Fail("bad number", i);
                }
                const std::size_t end = static_cast<std::size_t>(r.ptr - text_.data());
                t.type = Token::Type::Number;
                t.text = std::string(text_.substr(i, end - i));
                i = end;
                if (i < text_.size() &&
                    (std::isalpha(static_cast<unsigned char>(text_[i])) || text_[i] == '_')) {
                    return Fail("bad number", t.position);
                }
            } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' ||
                       static_cast<unsigned char>(c) >= 0x80) {
                // A name started with a letter, '_' or any byte at or above 0x80, so UTF-8 field
                // names are read whole.
                std::size_t end = i;
                while (end < text_.size() &&
                       (std::isalnum(static_cast<unsigned char>(text_[end])) || text_[end] == '_' ||
                        static_cast<unsigned char>(text_[end]) >= 0x80)) {
                    ++end;
                }
                t.type = Token::Type::Name;
                t.text = std::string(text_.substr(i, end - i));
                i = end;
            } else if (c == '=' || c == '<' || c == '>' || c == '!' || c == '-' || c == '+') {
                t.type = Token::Type::Op;
                t.text = std::string(1, c);
                ++i;
                // Joins the two-character operators <=, >=, <> and !=. A lone '!' is an error.
                if (i < text_.size() && (c == '<' || c == '>' || c == '!') &&
                    (text_[i] == '=' || (c == '<' && text_[i] == '>'))) {
                    t.text += text_[i++];
                }
                if (t.text == "!") {
                    return Fail("unexpected '!'", t.position);
                }
            } else {
                return Fail(std::string("unexpected '") + c + "'", i);
            }
            tokens_.push_back(std::move(t));
        }
        // The final End token lets Peek always return a token, including one past the last real
        // token.
        Token end;
        end.position = text_.size();
        tokens_.push_back(end);
        return true;
    }

    const Token& Peek() const { return tokens_[pos_]; }
    bool IsKeyword(const Token& t, std::string_view word) const {
        return t.type == Token::Type::Name && EqualNoCase(t.text, word);
    }

    // operand { keyword operand }, as one node holding every operand.
    template <typename ParseOperandFn>
    NodePtr ParseChain(Kind kind, std::string_view keyword, ParseOperandFn parseOperand) {
        // A single operand with no keyword after it is returned as it is, so no one-item chain
        // nodes exist. A failing operand discards the whole chain.
        auto first = parseOperand();
        if (!first || !IsKeyword(Peek(), keyword)) {
            return first;
        }
        auto chain = std::make_unique<Expression::Node>();
        chain->kind = kind;
        chain->items.push_back(std::move(first));
        while (IsKeyword(Peek(), keyword)) {
            ++pos_;
            auto next = parseOperand();
            if (!next) {
                return nullptr;
            }
            chain->items.push_back(std::move(next));
        }
        return chain;
    }

    NodePtr ParseOr() {
        // OR binds loosest, then AND, then NOT: "a or b and c" reads as a or (b and c).
        return ParseChain(Kind::Or, "or", [this] { return ParseAnd(); });
    }

    NodePtr ParseAnd() {
        return ParseChain(Kind::And, "and", [this] { return ParseNot(); });
    }

    NodePtr ParseNot() {
        // Each NOT and each parenthesis parses one level deeper on the stack; a limit far
        // beyond any written query keeps a pathological text from exhausting it.
        constexpr int maxDepth = 200;
        const bool nests = IsKeyword(Peek(), "not") || Peek().type == Token::Type::LParen;
        if (nests && depth_ >= maxDepth) {
            Fail("expression nested too deeply", Peek().position);
            return nullptr;
        }
        // Raises depth_ for the scope of one NOT or parenthesis and lowers it again on every
        // return path.
        struct Level {
            int& depth;
            explicit Level(int& d) : depth(++d) {}
            ~Level() { --depth; }
        };
        if (IsKeyword(Peek(), "not")) {
            const Level level(depth_);
            ++pos_;
            auto inner = ParseNot();
            if (!inner) {
                return nullptr;
            }
            auto n = std::make_unique<Expression::Node>();
            n->kind = Kind::Not;
            n->items.push_back(std::move(inner));
            return n;
        }
        if (Peek().type == Token::Type::LParen) {
            const Level level(depth_);
            ++pos_;
            auto inner = ParseOr();
            if (!inner) {
                return nullptr;
            }
            if (Peek().type != Token::Type::RParen) {
                Fail("')' expected", Peek().position);
                return nullptr;
            }
            ++pos_;
            // Parentheses leave no node of their own; the inner expression is returned.
            return inner;
        }
        return ParseComparison();
    }

    // Reads one operand: sets field (-1 FeatureId, index, or -2 for a literal) and literal.
    bool ParseOperand(int& field, FieldValue& literal) {
        const Token& t = Peek();
        switch (t.type) {
            case Token::Type::Name:
                // TRUE and FALSE in any case are Boolean literals. A double-quoted token skips
                // this check and the keyword check below, so "true" or "and" in double quotes can
                // name a field.
                if (IsKeyword(t, "true") || IsKeyword(t, "false")) {
                    field = -2;
                    literal = IsKeyword(t, "true");
                    ++pos_;
                    return true;
                }
                [[fallthrough]];
            case Token::Type::Quoted: {
                if (t.type == Token::Type::Name && (IsKeyword(t, "and") || IsKeyword(t, "or") ||
                                                    IsKeyword(t, "not") || IsKeyword(t, "like"))) {
                    return Fail("operand expected", t.position);
                }
                // FeatureId in any case means the feature id and hides a field of that name. Any
                // other name must match a field, ignoring case, and becomes that field's index.
                if (EqualNoCase(t.text, "FeatureId")) {
                    field = -1;
                } else {
                    const auto it = std::find_if(
                        fields_.begin(), fields_.end(),
                        [&](const FieldInfo& f) { return EqualNoCase(f.Name, t.text); });
                    if (it == fields_.end()) {
                        return Fail("unknown field '" + t.text + "'", t.position);
                    }
                    field = static_cast<int>(it - fields_.begin());
                }
                ++pos_;
                return true;
            }
            case Token::Type::Text:
                field = -2;
                literal = t.text;
                ++pos_;
                return true;
            case Token::Type::Date: {
                const auto d = ParseDate(t.text);
                if (!d) {
                    return Fail("bad date", t.position);
                }
                field = -2;
                literal = *d;
                ++pos_;
                return true;
            }
            case Token::Type::Number:
                field = -2;
                literal = t.number;
                ++pos_;
                return true;
            case Token::Type::Op:
                // A sign is accepted only directly before a number and folds into the literal: "-
                // 5" gives -5.
                if (t.text == "-" || t.text == "+") {
                    const bool minus = t.text == "-";
                    ++pos_;
                    if (Peek().type != Token::Type::Number) {
                        return Fail("number expected", Peek().position);
                    }
                    field = -2;
                    literal = minus ? -Peek().number : Peek().number;
                    ++pos_;
                    return true;
                }
                break;
            default:
                break;
        }
        return Fail(
            t.type == Token::Type::End ? "unexpected end of expression" : "operand expected",
            t.position);
    }

    // FeatureId counts as numeric; literals do not.
    bool IsNumericField(int field) const {
        if (field == -1) {
            return true;
        }
        if (field < 0) {
            return false;
        }
        const FieldType type = fields_[static_cast<std::size_t>(field)].Type;
        return type == FieldType::Long || type == FieldType::Integer || type == FieldType::Double;
    }

    NodePtr ParseComparison() {
        auto n = std::make_unique<Expression::Node>();
        const std::size_t start = Peek().position;
        if (!ParseOperand(n->leftField, n->left)) {
            return nullptr;
        }
        const Token& t = Peek();
        bool negate = false;
        // NOT right after an operand can only start NOT LIKE. The lookahead stays in range because
        // an End token follows every Name.
        if (IsKeyword(t, "not") && IsKeyword(tokens_[pos_ + 1], "like")) {
            negate = true;
            ++pos_;
        }
        if (IsKeyword(Peek(), "like")) {
            ++pos_;
            // LIKE needs a single-quoted pattern; a field or a number there is an error.
            if (Peek().type != Token::Type::Text) {
                Fail("text pattern expected after LIKE", Peek().position);
                return nullptr;
            }
            n->kind = Kind::Like;
            n->negate = negate;
            n->right = Peek().text;
            ++pos_;
            return n;
        }
        // No comparison operator follows the operand, and a sign cannot serve as one.
        if (t.type != Token::Type::Op || t.text == "-" || t.text == "+") {
            // A Boolean field standing alone is a condition by itself.
            if (n->leftField >= 0 &&
                fields_[static_cast<std::size_t>(n->leftField)].Type == FieldType::Boolean) {
                n->kind = Kind::Compare;
                n->op = Op::Eq;
                n->rightField = -2;
                n->right = true;
                return n;
            }
            // A lone TRUE or FALSE becomes a constant node.
            if (n->leftField == -2 && std::holds_alternative<bool>(n->left)) {
                n->kind = Kind::Constant;
                n->constant = std::get<bool>(n->left);
                return n;
            }
            Fail("comparison operator expected", t.position);
            return nullptr;
        }
        static const std::pair<std::string_view, Op> ops[] = {
            {"=", Op::Eq},  {"<>", Op::Ne}, {"!=", Op::Ne}, {"<", Op::Lt},
            {"<=", Op::Le}, {">", Op::Gt},  {">=", Op::Ge}};
        const auto it = std::find_if(std::begin(ops), std::end(ops),
                                     [&](const auto& o) { return o.first == t.text; });
        if (it == std::end(ops)) {
            Fail("unknown operator '" + t.text + "'", t.position);
            return nullptr;
        }
        n->op = it->second;
        ++pos_;
        if (!ParseOperand(n->rightField, n->right)) {
            return nullptr;
        }
        if (n->leftField == -2 && n->rightField != -2) {
            // literal op field: turn round so the field comes first.
            std::swap(n->leftField, n->rightField);
            std::swap(n->left, n->right);
            // The operator is mirrored so the meaning holds: 5 < Pop becomes Pop > 5, while = and
            // <> stay as they are.
            switch (n->op) {
                case Op::Lt:
                    n->op = Op::Gt;
                    break;
                case Op::Le:
                    n->op = Op::Ge;
                    break;
                case Op::Gt:
                    n->op = Op::Lt;
                    break;
                case Op::Ge:
                    n->op = Op::Le;
                    break;
                default:
                    break;
            }
        }
        n->kind = Kind::Compare;
        // A numeric field or FeatureId against a number literal becomes NumberCompare, which reads
        // the cell through AttributeTable::Number without building a FieldValue. Every other
        // combination stays a general Compare.
        if (IsNumericField(n->leftField) && n->rightField == -2 &&
            std::holds_alternative<double>(n->right)) {
            n->kind = Kind::NumberCompare;
            n->number = std::get<double>(n->right);
        }
        (void)start;
        return n;
    }

    std::string_view text_;
    const std::vector<FieldInfo>& fields_;
    std::vector<Token> tokens_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    std::string error_;
};

// Finds a FeatureId = n condition that every match must meet: either the root itself or an operand
// reached through AND chains only. Conditions under OR or NOT, and FeatureId with any other
// operator, give nullopt.
std::optional<double> FidEquality(const Expression::Node* n) {
    if (n == nullptr) {
        return std::nullopt;
    }
    using Kind = Expression::Node::Kind;
    if (n->kind == Kind::NumberCompare && n->leftField == -1 && n->op == Op::Eq) {
        return n->number;
    }
    // The search descends only through AND, where every operand must hold. The first equality
    // found is returned, so with two FeatureId equalities the earlier one wins.
    if (n->kind == Kind::And) {
        for (const auto& item : n->items) {
            if (auto v = FidEquality(item.get())) {
                return v;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

Expression::~Expression() = default;

std::unique_ptr<Expression> Expression::Parse(std::string_view text,
                                              const std::vector<FieldInfo>& fields,
                                              std::string& error) {
    std::unique_ptr<Expression> e(new Expression());
    // Text that is empty or only whitespace gives an expression with no root, which matches every
    // row. A parse error gives nullptr with `error` set.
    if (std::all_of(text.begin(), text.end(),
                    [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; })) {
        return e;
    }
    Parser parser(text, fields);
    e->root_ = parser.Run(error);
    if (!e->root_) {
        return nullptr;
    }
    return e;
}

bool Expression::Matches(const AttributeTable& table, std::size_t row,
                         std::int64_t featureId) const {
    // Only True matches; False and Unknown both reject the row.
    return root_ == nullptr || root_->Eval(table, row, featureId) == Truth::True;
}

std::optional<double> Expression::FeatureIdEquality() const {
    return FidEquality(root_.get());
}

}  // namespace engine::detail
