/*
 * Runs one chosen rule of the generated SQL Server parser over a text and keeps its tree, its
 * first and last tokens and the place of the first reported error, ready to be printed as strings.
 * A row name becomes an Entry in entryNamed, and the MSSQLParse constructor turns that Entry into
 * a rule call; the const methods then read only what the run left behind. The error place travels
 * through a thread-local variable, because the ANTLR callback receives no pointer to the run
 * object. It therefore has to be reset before the rule call and copied out after it, on the same
 * thread.
 */
#include "tests/SQLParser/SQLServer/support/MSSQLParse.h"

#include "Common/AntlrTextRange.h"
#include "SQLParser/KParser.h"
#include "SQLParser/MSSQL/MSSQLGrammarSupport.h"

#include <map>

#include "SQLParser/MSSQL/MSSQLLexer.h"
#include "SQLParser/MSSQL/MSSQLParser.h"

namespace korvane::test::mssql {

namespace {

constexpr ANTLR3_UINT32 kTypes = 186;

// The tokens whose own range the walker reads.
bool carriesRange(ANTLR3_UINT32 type)
{
    switch (type) {
    case KEY_FROM:
    case KEY_ON:
    case KEY_CASE:
    case KEY_WHEN:
    case KEY_PIVOT:
    case KEY_UNPIVOT:
    case KEY_BEGIN:
    case KEY_DECLARE:
    case KEY_SET:
    case KEY_INSERT:
    case KEY_UPDATE:
    case KEY_DELETE:
    case KEY_MERGE:
    case KEY_INTO:
    case KEY_RETURN:
        return true;
    default:
        return false;
    }
}

// Runs one rule and keeps what its record holds.
template <typename Return>
void take(Return record, pANTLR3_BASE_TREE &tree, pANTLR3_COMMON_TOKEN &first, pANTLR3_COMMON_TOKEN &last)
{
    // ANTLR gives rules their own record types, hence the template. Only pointers are copied, so
    // the nodes and tokens must not be used once the factories that own them are freed.
    tree = record.tree;
    first = record.start;
    last = record.stop;
}

// Where the parse on this thread met its first reported error (-2: none yet, -1: at the end of the input).
thread_local long firstErrorOffset = -2;

// Installed in place of the recognizer's displayRecognitionError. Only the first call with an
// exception stores a place; -1 counts as stored too, so an error at the end is not replaced by a
// later one.
void noteFirstError(pANTLR3_BASE_RECOGNIZER recognizer, pANTLR3_UINT8 *)
{
    pANTLR3_EXCEPTION exception = recognizer->state->exception;
    if (firstErrorOffset != -2 || !exception)
        return;
    // By the stream's index: the token of a missing-token error is the one assumed, not the one met.
    auto *parser = static_cast<pANTLR3_PARSER>(recognizer->super);
    const auto index = static_cast<ANTLR3_UINT32>(exception->index);
    // get takes an absolute position in the token buffer, unlike LT, which counts from the current
    // token. An index past the last buffered token yields null, which is treated like EOF.
    pANTLR3_COMMON_TOKEN token = parser->tstream->get(parser->tstream, index);
    if (!token || token->getType(token) == static_cast<ANTLR3_UINT32>(ANTLR3_TOKEN_EOF))
        firstErrorOffset = -1;
    else
        firstErrorOffset = kgsStartOf(parser, token);
}

} // namespace

const grammar::Vocabulary &vocabulary()
{
    // Built on the first call and shared from then on, so the returned reference stays valid for
    // later callers.
    static const grammar::Vocabulary v{MSSQLParserTokenNames, kTypes, SCOPE, carriesRange};
    return v;
}

std::string typeName(ANTLR3_UINT32 type)
{
    return grammar::typeName(vocabulary(), type);
}

std::unique_ptr<KParser> engineAt(int version)
{
    return grammar::engineOf(ConnTypeMSSQL, version);
}

std::string lexDump(const std::string &text, KParser *engine)
{
    return grammar::lexWith(vocabulary(), MSSQLLexerNew, text, engine);
}

// Takes the text before the first colon, less any version prefix, and looks it up exactly, blanks
// included. A new rule needs both a row in this map and a case in the MSSQLParse constructor.
Entry entryNamed(const std::string &rowName)
{
    static const std::map<std::string, Entry> entries = {
        {"statement", Entry::Statement},
        {"statement in block", Entry::StatementInBlock},
        {"statement in if", Entry::StatementInIf},
        {"random_clause_in_paren", Entry::ClauseInParen},
        {"name", Entry::Name},
        {"parent", Entry::Parent},
        {"alias", Entry::Alias},
        {"identifier", Entry::Identifier},
        {"expr", Entry::Expr},
        {"expr_list_in_paren", Entry::ExprListInParen},
        {"expr_elem", Entry::ExprElem},
        {"func", Entry::Func},
        {"select_statement", Entry::SelectStatement},
        {"top_clause", Entry::TopClause},
        {"column_list", Entry::ColumnList},
        {"column_alias_list", Entry::ColumnAliasList},
        {"from_clause", Entry::FromClause},
        {"from_elem", Entry::FromElem},
        {"table_ref", Entry::TableRef},
        {"func_ref", Entry::FuncRef},
        {"where_clause", Entry::WhereClause},
        {"where_clause in update", Entry::WhereClauseReturn},
        {"values_clause", Entry::ValuesClause},
        {"compute_clause", Entry::ComputeClause},
        {"for_clause", Entry::ForClause},
        {"option_clause", Entry::OptionClause},
        {"subquery_restriction_clause", Entry::RestrictionClause}};
    // A version ("@90000 expr: ...") comes before the rule's name.
    const size_t begin = rowName.rfind('@', 0) == 0 ? rowName.find(' ') + 1 : 0;
    // For "@90000 expr: a" the blank is at 6, so begin is 7, the colon is at 11 and the name is
    // the 4 characters "expr". With an '@' but no blank, npos + 1 wraps to 0 and the search starts
    // at the beginning.
    const size_t colon = rowName.find(':', begin);
    const auto found =
        colon == std::string::npos ? entries.end() : entries.find(rowName.substr(begin, colon - begin));
    // A row without a colon or with an unlisted name runs the statements rule; nothing is
    // reported.
    return found == entries.end() ? Entry::Statements : found->second;
}

MSSQLParse::MSSQLParse(const std::string &source, KParser *engine, Entry entry)
    : GrammarRun(vocabulary(), source, engine, MSSQLLexerNew, MSSQLParserNew)
{
    auto *ms = generatedParser<pMSSQLParser>();
    // A rule called alone sits below the nesting guard's base: it is the top rule here.
    ms->stackBase = static_cast<const char *>(__builtin_frame_address(0));
    // As silent as the engine's display, but where the first error stood is kept.
    ms->pParser->rec->displayRecognitionError = noteFirstError;
    // The variable outlives each run on its thread. If an earlier run had left 14 there,
    // noteFirstError would return at once and this run would report 14 as its own.
    firstErrorOffset = -2;
    switch (entry) {
    case Entry::Statements:
        take(ms->statements(ms), root, first, last);
        break;
    case Entry::Statement:
        // The three statement entries call the same rule and differ only in its two flags: none
        // set here, the first set in a block, both set in an if.
        take(ms->statement(ms, ANTLR3_FALSE, ANTLR3_FALSE), root, first, last);
        break;
    case Entry::StatementInBlock:
        take(ms->statement(ms, ANTLR3_TRUE, ANTLR3_FALSE), root, first, last);
        break;
    case Entry::StatementInIf:
        take(ms->statement(ms, ANTLR3_TRUE, ANTLR3_TRUE), root, first, last);
        break;
    case Entry::ClauseInParen:
        take(ms->random_clause_in_paren(ms), root, first, last);
        break;
    case Entry::Name:
        take(ms->name(ms), root, first, last);
        break;
    case Entry::Parent:
        take(ms->parent(ms), root, first, last);
        break;
    case Entry::Alias:
        take(ms->alias(ms), root, first, last);
        break;
    case Entry::Identifier:
        take(ms->identifier(ms), root, first, last);
        break;
    case Entry::Expr: {
        const auto record = ms->expr(ms);
        // take drops trailingAlias, so it is put on the node first, where a dump of the tree can
        // find it. A null scopeNode leaves nothing to mark.
        if (record.scopeNode)
            kgsSetFlag(record.scopeNode, record.trailingAlias);
        take(record, root, first, last);
        break;
    }
    case Entry::ExprListInParen:
        take(ms->expr_list_in_paren(ms), root, first, last);
        break;
    case Entry::ExprElem:
        take(ms->expr_elem(ms), root, first, last);
        break;
    case Entry::Func:
        take(ms->func(ms), root, first, last);
        break;
    case Entry::SelectStatement:
        take(ms->select_statement(ms), root, first, last);
        break;
    case Entry::TopClause:
        take(ms->top_clause(ms), root, first, last);
        break;
    case Entry::ColumnList:
        take(ms->column_list(ms), root, first, last);
        break;
    case Entry::ColumnAliasList:
        take(ms->column_alias_list(ms), root, first, last);
        break;
    case Entry::FromClause:
        take(ms->from_clause(ms), root, first, last);
        break;
    case Entry::FromElem:
        take(ms->from_elem(ms), root, first, last);
        break;
    case Entry::TableRef:
        take(ms->table_ref(ms), root, first, last);
        break;
    case Entry::FuncRef:
        take(ms->func_ref(ms), root, first, last);
        break;
    case Entry::WhereClause:
        // The second argument is a token type that the rule receives from its caller; the update
        // entry passes KEY_RETURN instead.
        take(ms->where_clause(ms, NOT_AVAILABLE_KEY), root, first, last);
        break;
    case Entry::WhereClauseReturn:
        take(ms->where_clause(ms, KEY_RETURN), root, first, last);
        break;
    case Entry::ValuesClause:
        take(ms->values_clause(ms), root, first, last);
        break;
    case Entry::ComputeClause:
        take(ms->compute_clause(ms), root, first, last);
        break;
    case Entry::ForClause:
        take(ms->for_clause(ms), root, first, last);
        break;
    case Entry::OptionClause:
        take(ms->option_clause(ms), root, first, last);
        break;
    case Entry::RestrictionClause:
        take(ms->subquery_restriction_clause(ms), root, first, last);
        break;
    }
    // Copied into the object so that a later run on this thread cannot change this one's answer.
    firstError = firstErrorOffset;
}

std::string MSSQLParse::firstErrorAt() const
{
    // The two negative markers become words and an offset is printed as it is: -2 gives "none", -1
    // gives "end", 14 gives "14".
    return firstError == -2 ? "none" : firstError == -1 ? "end" : std::to_string(firstError);
}

const char *MSSQLParse::grammarFileName() const
{
    return generatedParser<pMSSQLParser>()->getGrammarFileName();
}

// Answers for the first token of the type in the buffer only; later ones of the same type are not
// looked at, even when the first has no range.
std::string MSSQLParse::rangeOf(ANTLR3_UINT32 type) const
{
    pANTLR3_VECTOR all = tokens->getTokens(tokens);
    for (ANTLR3_UINT32 i = 0; all && i < all->count; ++i) {
        auto *token = static_cast<pANTLR3_COMMON_TOKEN>(all->get(all, i));
        if (token->getType(token) != type)
            continue;
        // ANTLR leaves user1 and user2 to the application, and here both at zero means that no
        // range was stored. This has to be tested before the fields are decoded.
        if (!token->user1 && !token->user2)
            return "none";
        const korvane::antlr::TextRange r = korvane::antlr::storedTokenRange(token);
        // A range from 7 to 20 prints as "[7..20]", and one whose end is kOpenEnd as "[7..open]".
        return "[" + std::to_string(r.start) + ".." +
               (r.end == korvane::antlr::kOpenEnd ? std::string("open") : std::to_string(r.end)) + "]";
    }
    return "none";
}

std::string MSSQLParse::ruleDump() const
{
    // Works from the pointers that take stored, so the rule is not run again.
    return grammar::ruleRecordDump(vocabulary(), root, first, last, tokens);
}

} // namespace korvane::test::mssql
