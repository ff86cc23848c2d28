/*
 * Runs the generated SQLite lexer and parser over one text and ties the shared grammar helpers to
 * SQLite's token names. GrammarRun first builds the stream, lexer, token stream and parser; the
 * SQLiteParse constructor then calls the one rule its Entry selects and keeps the tree in root.
 * Token dumps and tree dumps read the same vocabulary, so a type prints alike in both.
 */
#include "tests/SQLParser/SQLite/support/SQLiteParse.h"

#include "Common/AntlrTextRange.h"
#include "SQLParser/SQLite/SQLiteGrammarSupport.h"

#include "SQLParser/SQLite/SQLiteLexer.h"
#include "SQLParser/SQLite/SQLiteParser.h"

#include <map>
#include <stdexcept>

namespace korvane::test::sqlite {

namespace {

// Bound for lookups in the token name table: typeName prints 167 and above as "?167" and so on, so
// it must not exceed the table's length.
constexpr ANTLR3_UINT32 kTypes = 167;

// The tokens whose own range the walker reads.
bool carriesRange(ANTLR3_UINT32 type)
{
    // dumpNode prints the range of these types only once user1 or user2 is set on the token.
    switch (type) {
    case KEY_CASE:
    case KEY_WHEN:
    case KEY_FROM:
    case KEY_ON:
    case KEY_USING:
    case KEY_BEGIN:
    case KEY_INSERT:
    case KEY_REPLACE:
    case KEY_UPDATE:
    case KEY_DELETE:
        return true;
    default:
        return false;
    }
}

} // namespace

const grammar::Vocabulary &vocabulary()
{
    // GrammarRun keeps a reference to the vocabulary, not a copy, so it has to outlive every run;
    // a function-local static does.
    static const grammar::Vocabulary v{SQLiteParserTokenNames, kTypes, SCOPE, carriesRange};
    return v;
}

std::string typeName(ANTLR3_UINT32 type)
{
    return grammar::typeName(vocabulary(), type);
}

std::string lexDump(const std::string &text, KParser *engine)
{
    return grammar::lexWith(vocabulary(), SQLiteLexerNew, text, engine);
}

Entry entryOfRow(const std::string &rowName)
{
    // Without a colon, find gives npos and substr keeps the whole row name.
    const std::string name = rowName.substr(0, rowName.find(':'));
    static const std::map<std::string, Entry> entries = {
        {"statements", Entry::Statements}, {"name", Entry::Name},       {"parent", Entry::Parent},
        {"alias", Entry::Alias},           {"expr", Entry::Expr},       {"expr_list", Entry::ExprList},
        {"expr_elem", Entry::ExprElem},    {"expr_ref", Entry::ExprRef}};
    const auto it = entries.find(name);
    // A misspelt row name throws here instead of parsing silently through some other rule.
    if (it == entries.end())
        throw std::invalid_argument("no entry rule in row " + rowName);
    return it->second;
}

SQLiteParse::SQLiteParse(const std::string &source, KParser *engine, Entry entry)
    : GrammarRun(vocabulary(), source, engine, SQLiteLexerNew, SQLiteParserNew)
{
    // The base constructor has already built the parser, so a rule can run at once. For
    // Entry::None root stays null and dump() gives "-".
    auto *p = generatedParser<pSQLiteParser>();
    switch (entry) {
    case Entry::None:
        break;
    case Entry::Statements:
        root = p->statements(p).tree;
        break;
    case Entry::Name:
        root = p->name(p).tree;
        break;
    case Entry::Parent:
        root = p->parent(p).tree;
        break;
    case Entry::Alias:
        root = p->alias(p).tree;
        break;
    case Entry::Expr:
        root = p->expr(p, 0).tree;
        break;
    case Entry::ExprList:
        root = p->expr_list(p).tree;
        break;
    case Entry::ExprElem:
        root = p->expr_elem(p).tree;
        break;
    case Entry::ExprRef:
        root = p->expr_ref(p).tree;
        break;
    }
}

std::string SQLiteParse::lexerGrammarFile() const
{
    return generatedLexer<pSQLiteLexer>()->getGrammarFileName();
}

std::string SQLiteParse::parserGrammarFile() const
{
    return generatedParser<pSQLiteParser>()->getGrammarFileName();
}

} // namespace korvane::test::sqlite
