#include "db_sql.h"

#include <cctype>
#include <vector>

namespace {

enum class TokenKind { Word, Quoted, Other };

struct Token {
    TokenKind kind;
    size_t begin;
    size_t end;
};

bool isWordChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

// Length of the quoted literal or identifier starting at `pos` (closing quote
// included; a doubled quote stands for one). An unclosed one runs to the end.
size_t quotedLength(std::string_view sql, size_t pos)
{
    const char close = sql[pos] == '[' ? ']' : sql[pos];
    size_t i = pos + 1;
    while (i < sql.size()) {
        if (sql[i] == close) {
            if (close != ']' && i + 1 < sql.size() && sql[i + 1] == close) {
                i += 2;
                continue;
            }
            return i + 1 - pos;
        }
        ++i;
    }
    return sql.size() - pos;
}

// Length of the comment starting at `pos`, or 0 when none starts there.
size_t commentLength(std::string_view sql, size_t pos)
{
    if (sql.substr(pos, 2) == "--") {
        const size_t eol = sql.find('\n', pos);
        return (eol == std::string_view::npos ? sql.size() : eol + 1) - pos;
    }
    if (sql.substr(pos, 2) == "/*") {
        const size_t close = sql.find("*/", pos + 2);
        return (close == std::string_view::npos ? sql.size() : close + 2) - pos;
    }
    return 0;
}

// Splits the text into words, quoted items and single punctuation characters;
// blanks and comments separate tokens and are dropped.
std::vector<Token> tokenize(std::string_view sql)
{
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (const size_t comment = commentLength(sql, i)) {
            i += comment;
        } else if (c == '\'' || c == '"' || c == '`' || c == '[') {
            const size_t n = quotedLength(sql, i);
            tokens.push_back({TokenKind::Quoted, i, i + n});
            i += n;
        } else if (isWordChar(c) || c == '.') {
            size_t j = i;
            while (j < sql.size() && (isWordChar(sql[j]) || sql[j] == '.'))
                ++j;
            tokens.push_back({TokenKind::Word, i, j});
            i = j;
        } else {
            tokens.push_back({TokenKind::Other, i, i + 1});
            ++i;
        }
    }
    return tokens;
}

class Scanner {
public:
    explicit Scanner(std::string_view sql) : sql_(sql), tokens_(tokenize(sql)) {}

    size_t size() const { return tokens_.size(); }
    std::string_view text(size_t i) const
    {
        return sql_.substr(tokens_[i].begin, tokens_[i].end - tokens_[i].begin);
    }
    bool isWord(size_t i, std::string_view word) const
    {
        if (i >= tokens_.size() || tokens_[i].kind != TokenKind::Word) return false;
        const std::string_view t = text(i);
        if (t.size() != word.size()) return false;
        for (size_t k = 0; k < t.size(); ++k)
            if (std::tolower(static_cast<unsigned char>(t[k])) != word[k]) return false;
        return true;
    }
    bool isChar(size_t i, char c) const
    {
        return i < tokens_.size() && text(i) == std::string_view(&c, 1);
    }
    const Token& operator[](size_t i) const { return tokens_[i]; }

    // Index of the token that ends the expression starting at `from`: the first
    // token at its own nesting depth for which `stop` holds, or a closing
    // parenthesis of an enclosing level, or size().
    template <typename Stop> size_t expressionEnd(size_t from, Stop stop) const
    {
        int depth = 0;
        for (size_t i = from; i < tokens_.size(); ++i) {
            if (isChar(i, '('))
                ++depth;
            else if (isChar(i, ')') && --depth < 0)
                return i;
            else if (depth == 0 && stop(i))
                return i;
        }
        return tokens_.size();
    }

    // The source text of tokens [first, last).
    std::string_view span(size_t first, size_t last) const
    {
        return sql_.substr(tokens_[first].begin, tokens_[last - 1].end - tokens_[first].begin);
    }

private:
    std::string_view sql_;
    std::vector<Token> tokens_;
};

// Words that end the upper bound of a BETWEEN.
bool endsBound(const Scanner& s, size_t i)
{
    static constexpr std::string_view enders[] = {
        "and",    "or",        "order",  "group", "limit", "having", "union",
        "except", "intersect", "window", "then",  "when",  "else",   "end"};
    if (s.isChar(i, ';') || s.isChar(i, ',')) return true;
    for (std::string_view word : enders)
        if (s.isWord(i, word)) return true;
    return false;
}

std::string unquote(std::string_view name)
{
    if (name.size() < 2 || !(name[0] == '"' || name[0] == '`' || name[0] == '['))
        return std::string(name);
    std::string out;
    const char close = name[0] == '[' ? ']' : name[0];
    for (size_t i = 1; i + 1 < name.size(); ++i) {
        out += name[i];
        if (name[i] == close && name[i + 1] == close) ++i;
    }
    return out;
}

// Sets the plan's table and returns the offset of the star of "select * from
// <table>", or npos for any other form.
size_t describeTable(const Scanner& s, std::string_view sql, SqlPlan& plan)
{
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        if (!s.isWord(i, "from")) continue;
        const Token& t = s[i + 1];
        if (t.kind == TokenKind::Word || (t.kind == TokenKind::Quoted && sql[t.begin] != '\''))
            plan.table = unquote(s.text(i + 1));
        if (!plan.table.empty() && i == 2 && s.isWord(0, "select") && s.isChar(1, '*'))
            return s[1].begin;
        return std::string_view::npos;
    }
    return std::string_view::npos;
}

} // namespace

SqlPlan translateSql(std::string_view sql)
{
    const Scanner s(sql);
    SqlPlan plan;
    const size_t starAt = describeTable(s, sql, plan);

    size_t copied = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (!s.isWord(i, "between")) continue;
        const size_t andAt = s.expressionEnd(i + 1, [&](size_t k) { return s.isWord(k, "and"); });
        if (andAt == i + 1 || !s.isWord(andAt, "and")) continue;
        const size_t end = s.expressionEnd(andAt + 1, [&](size_t k) { return endsBound(s, k); });
        if (end == andAt + 1) continue;
        const std::string lo(s.span(i + 1, andAt));
        const std::string hi(s.span(andAt + 1, end));
        plan.text += sql.substr(copied, s[i].end - copied);
        plan.text += " min((" + lo + "),(" + hi + ")) and max((" + lo + "),(" + hi + "))";
        copied = s[end - 1].end;
        i = end - 1;
    }
    plan.text += sql.substr(copied);
    // Rewriting happens after the star only, so it keeps its offset.
    if (starAt != std::string_view::npos)
        plan.withRowid = plan.text.substr(0, starAt) + "_rowid_, " + plan.text.substr(starAt);
    return plan;
}
