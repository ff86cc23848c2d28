#include "query/editor/MergeAsQuery.h"

#include <algorithm>
#include <iterator>

namespace {

using editorsql::Kind;
using editorsql::Token;

// The words after which a block's next statement begins.
const std::string_view kStatementStartWords[] = {"begin", "then", "else", "loop"};

bool isWord(std::string_view text, const Token &t, std::string_view word)
{
    return t.kind == Kind::Word && editorsql::LowerAscii(text.substr(t.begin, t.end - t.begin)) == word;
}

bool isText(std::string_view text, const Token &t, std::string_view what)
{
    return text.substr(t.begin, t.end - t.begin) == what;
}

bool beginsStatement(std::string_view text, const std::vector<Token> &tokens, size_t at)
{
    if (at == 0 || tokens[at - 1].kind == Kind::Semicolon)
        return true;
    // A label's ">>" ends before the statement it names.
    if (at >= 2 && isText(text, tokens[at - 1], ">") && isText(text, tokens[at - 2], ">"))
        return true;
    if (std::any_of(std::begin(kStatementStartWords), std::end(kStatementStartWords),
                    [&](std::string_view word) { return isWord(text, tokens[at - 1], word); }))
        return true;
    // A FORALL's header ends before the statement it runs.
    for (size_t j = at; j-- > 0 && tokens[j].kind != Kind::Semicolon;)
        if (isWord(text, tokens[j], "forall"))
            return beginsStatement(text, tokens, j);
    return false;
}

// The parenthesised queries of tokens [from, to), each from its SELECT (or WITH) up to its closing
// parenthesis or, still open, to the end; the queries nested in them are their own.
void addSubqueries(std::string_view text, const std::vector<Token> &tokens, size_t from, size_t to,
                   std::vector<std::string> *queries)
{
    for (size_t at = from; at + 1 < to; ++at) {
        if (tokens[at].kind != Kind::OpenParen ||
            !(isWord(text, tokens[at + 1], "select") || isWord(text, tokens[at + 1], "with")))
            continue;
        size_t end = at + 1;
        for (int depth = 1; end < to; ++end) {
            if (tokens[end].kind == Kind::OpenParen)
                ++depth;
            else if (tokens[end].kind == Kind::CloseParen && --depth == 0)
                break;
        }
        queries->emplace_back(text.substr(tokens[at + 1].begin, tokens[end - 1].end - tokens[at + 1].begin));
        at = end;
    }
}

} // namespace

std::vector<std::string> MergesAsQueries(std::string_view statement, const editorsql::Dialect &dialect)
{
    std::vector<Token> tokens; // without blanks and comments
    editorsql::Scan(statement, editorsql::State::Default, dialect, [&](const Token &t) {
        if (t.kind != Kind::Space && t.kind != Kind::LineComment && t.kind != Kind::BlockComment)
            tokens.push_back(t);
    });
    std::vector<std::string> queries;
    for (size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (!isWord(statement, tokens[i], "merge") || !isWord(statement, tokens[i + 1], "into") ||
            !beginsStatement(statement, tokens, i))
            continue;
        // The command's parts, each up to the word that opens the next one outside any parenthesis.
        const std::string_view openers[] = {"using", "on", "when"};
        std::string_view parts[3];
        size_t part = 0;
        size_t first = i + 2; // the part's first token
        int depth = 0;
        size_t at = first;
        const auto close = [&](size_t end) {
            if (end > first)
                parts[part] =
                    statement.substr(tokens[first].begin, tokens[end - 1].end - tokens[first].begin);
        };
        for (; at < tokens.size(); ++at) {
            const Token &t = tokens[at];
            if (t.kind == Kind::OpenParen)
                ++depth;
            else if (t.kind == Kind::CloseParen && --depth < 0)
                break;
            if (depth != 0)
                continue;
            if (t.kind == Kind::Semicolon)
                break;
            if (part < std::size(openers) && isWord(statement, t, openers[part])) {
                close(at);
                ++part;
                first = at + 1;
            }
        }
        if (part < std::size(openers))
            close(at);
        const size_t whenFirst = part == std::size(openers) ? first : at;
        i = at;
        if (parts[0].empty())
            continue;
        std::string query = "SELECT 1 FROM ";
        query.append(parts[0]);
        if (!parts[1].empty())
            query.append(", ").append(parts[1]);
        if (!parts[2].empty())
            query.append(" WHERE ").append(parts[2]);
        queries.push_back(std::move(query));
        // The WHEN clauses' sub-queries declare names of their own.
        addSubqueries(statement, tokens, whenFirst, at, &queries);
    }
    return queries;
}
