/*
 * Runs the generated PostgreSQL lexer and parser over a text for the tests and turns tokens, trees
 * and errors into strings they can compare. One shared vocabulary feeds the token names to the
 * lexer dump, the rule dump and the error lines. A parse happens wholly in the constructor: it
 * installs the error callback, publishes itself in a thread-local pointer, runs the chosen rule
 * and clears the pointer. While the rule runs, the callback finds the object through that pointer
 * and appends to its error list, so the results can be read once construction ends.
 */
#include "tests/SQLParser/PostgreSQL/support/PostgreSQLParse.h"

#include "Common/AntlrTextRange.h"
#include "SQLParser/KParser.h"
#include "SQLParser/PostgreSQL/PostgreSQLGrammarSupport.h"

#include <map>

#include "SQLParser/PostgreSQL/PostgreSQLLexer.h"
#include "SQLParser/PostgreSQL/PostgreSQLParser.h"

namespace korvane::test::postgresql {

namespace {

constexpr ANTLR3_UINT32 kTypes = 159;

// The tokens whose own range the walker reads.
bool carriesRange(ANTLR3_UINT32 type)
{
    return type == KEY_CASE || type == KEY_WHEN || type == KEY_FROM || type == KEY_USING;
}

// Runs one rule and keeps what its record holds.
template <typename Return>
void take(Return record, pANTLR3_BASE_TREE &tree, pANTLR3_COMMON_TOKEN &first, pANTLR3_COMMON_TOKEN &last)
{
    // The generated rules return different struct types, so the template relies only on the member
    // names tree, start and stop.
    tree = record.tree;
    first = record.start;
    last = record.stop;
}

// The parse whose parser reports errors on this thread (one parse runs at a time in its constructor).
thread_local PostgreSQLParse *reporting = nullptr;

} // namespace

const grammar::Vocabulary &vocabulary()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and callers share one object.
    static const grammar::Vocabulary v{PostgreSQLParserTokenNames, kTypes, SCOPE, carriesRange};
    return v;
}

std::string typeName(ANTLR3_UINT32 type)
{
    return grammar::typeName(vocabulary(), type);
}

std::unique_ptr<KParser> engineAt(int version)
{
    return grammar::engineOf(ConnTypePostgreSQL, version);
}

std::string lexDump(const std::string &text, KParser *engine)
{
    return grammar::lexWith(vocabulary(), PostgreSQLLexerNew, text, engine);
}

Entry entryNamed(const std::string &rowName)
{
    static const std::map<std::string, Entry> entries = {{"statement", Entry::Statement},
                                                         {"select_statement", Entry::SelectStatement},
                                                         {"create_view_statement", Entry::CreateView},
                                                         {"returning_clause", Entry::ReturningClause},
                                                         {"name", Entry::Name},
                                                         {"col_array", Entry::ColArray},
                                                         {"parent", Entry::Parent},
                                                         {"alias", Entry::Alias},
                                                         {"identifier", Entry::Identifier},
                                                         {"func_ref", Entry::FuncRef},
                                                         {"func_name", Entry::FuncName},
                                                         {"window_def", Entry::WindowDef}};
    // The colon is what marks a rule name: "name: quoted" is cut to "name" and gives Entry::Name,
    // while a plain "name" gives Entry::Statements. The match is exact, so a space before the
    // colon or a different case also ends in Statements.
    const size_t colon = rowName.find(':');
    const auto found = colon == std::string::npos ? entries.end() : entries.find(rowName.substr(0, colon));
    return found == entries.end() ? Entry::Statements : found->second;
}

PostgreSQLParse::PostgreSQLParse(const std::string &source, KParser *engine, Entry entry)
    : GrammarRun(vocabulary(), source, engine, PostgreSQLLexerNew, PostgreSQLParserNew)
{
    auto *pg = generatedParser<pPostgreSQLParser>();
    // Must be set before the rule runs, since errors are reported during the call. The callback is
    // a plain C function pointer without an object, hence the static method and the pointer set
    // next.
    pg->pParser->rec->displayRecognitionError = recordError;
    reporting = this;
    // There is no default case: an Entry added without a case here would run no rule and leave
    // first and last null.
    switch (entry) {
    case Entry::Statements:
        take(pg->statements(pg), root, first, last);
        break;
    case Entry::Statement:
        take(pg->statement(pg), root, first, last);
        break;
    case Entry::SelectStatement:
        take(pg->select_statement(pg), root, first, last);
        break;
    case Entry::CreateView:
        take(pg->create_view_statement(pg), root, first, last);
        break;
    case Entry::ReturningClause:
        take(pg->returning_clause(pg), root, first, last);
        break;
    case Entry::Name:
        take(pg->name(pg), root, first, last);
        break;
    case Entry::ColArray:
        take(pg->col_array(pg), root, first, last);
        break;
    case Entry::Parent:
        take(pg->parent(pg), root, first, last);
        break;
    case Entry::Alias:
        take(pg->alias(pg), root, first, last);
        break;
    case Entry::Identifier:
        take(pg->identifier(pg), root, first, last);
        break;
    case Entry::FuncRef:
        take(pg->func_ref(pg), root, first, last);
        break;
    case Entry::FuncName:
        take(pg->func_name(pg), root, first, last);
        break;
    case Entry::WindowDef:
        take(pg->window_def(pg), root, first, last);
        break;
    }
    // From here on, an error raised on this thread by another parser finds null and is not added
    // to this object, which may be gone by then.
    reporting = nullptr;
}

void PostgreSQLParse::recordError(pANTLR3_BASE_RECOGNIZER recognizer, pANTLR3_UINT8 *tokenNames)
{
    kgsNoDisplayError(recognizer, tokenNames);
    pANTLR3_EXCEPTION ex = recognizer->state->exception;
    // Without a running parse there is no list to write to, and without an exception nothing to
    // describe.
    if (!reporting || !ex)
        return;
    pANTLR3_TOKEN_STREAM stream = reporting->tokens->tstream;
    pANTLR3_COMMON_TOKEN at = nullptr;
    // A single-token repair reuses the exception an earlier error left, index and all: its own
    // position is the stream's, the token it inserts before or the one it has just deleted.
    if (ex->type == ANTLR3_MISSING_TOKEN_EXCEPTION)
        at = stream->_LT(stream, 1);
    else if (ex->type == ANTLR3_UNWANTED_TOKEN_EXCEPTION)
        at = stream->_LT(stream, -1);
    else {
        // The index counts tokens, not characters. One at or past the stream's size yields null,
        // which is treated below as the end of the text.
        const auto index = static_cast<ANTLR3_UINT32>(ex->index);
        at = index < stream->istream->size(stream->istream) ? stream->get(stream, index) : nullptr;
    }
    // A null token counts as the end, so wherever atEnd is false the token can be dereferenced;
    // the "extra" case below depends on this too.
    const bool atEnd = !at || at->getType(at) == static_cast<ANTLR3_UINT32>(ANTLR3_TOKEN_EOF);
    // At the end the offset is the text's length, so an error after the last token of "SELECT" is
    // put at 6. Elsewhere the token's start is converted to an offset in the input.
    const uint64_t offset =
        atEnd ? reporting->text.size() : korvane::antlr::offsetOf(reporting->input, at->getStartIndex(at));
    std::string what;
    switch (ex->type) {
    case ANTLR3_FAILED_PREDICATE_EXCEPTION:
        // Rule name and message are untyped pointers that may be null: a missing rule prints as
        // "?", a missing message as nothing.
        what = std::string("predicate ") + (ex->ruleName ? static_cast<const char *>(ex->ruleName) : "?") +
               ": " + (ex->message ? static_cast<const char *>(ex->message) : "");
        break;
    case ANTLR3_NO_VIABLE_ALT_EXCEPTION:
        what = "no viable alternative";
        break;
    case ANTLR3_MISMATCHED_TOKEN_EXCEPTION:
        what = "expected " + typeName(ex->expecting);
        break;
    case ANTLR3_MISMATCHED_SET_EXCEPTION:
        what = "expected one of a set";
        break;
    case ANTLR3_MISSING_TOKEN_EXCEPTION:
        what = "missing " + typeName(ex->expecting);
        break;
    case ANTLR3_UNWANTED_TOKEN_EXCEPTION:
        what = "extra " + (atEnd ? std::string("EOF") : typeName(at->getType(at)));
        break;
    case ANTLR3_REWRITE_EARLY_EXCEPTION:
        what = "no tree to rewrite";
        break;
    case ANTLR3_RECOGNITION_EXCEPTION:
        what = "recognition error";
        break;
    case ANTLR3_EARLY_EXIT_EXCEPTION:
        what = "early exit";
        break;
    default:
        // Types without a case keep their number, so the error still gets a line.
        what = "error type " + std::to_string(ex->type);
        break;
    }
    // Lines stand in the order the parser reports them, which is not necessarily the order of
    // their offsets.
    reporting->reported.push_back("error at " + std::to_string(offset) + ": " + what);
}

std::string PostgreSQLParse::ruleDump() const
{
    // Reads what take stored in the constructor; the token stream is passed along because the
    // token after the rule is not part of the rule's record.
    return grammar::ruleRecordDump(vocabulary(), root, first, last, tokens);
}

} // namespace korvane::test::postgresql
