/*
 * Gives scopes their text ranges, builds the blocks, programs and variables of the code model, and
 * looks ahead in a stream of Oracle tree nodes. Positions are addresses inside the input buffer
 * held as integers: 0 means unknown, and an end is the last character itself, not the one after
 * it. The target functions get their end from targetEnd and write it into a SelectStmt's from
 * range. statementEnd and keepErrorInside form a pair: the first measures where a tree ends
 * without moving the stream, the second goes there when the walk has added an error.
 */
#include "SQLParser/Oracle/OracleWalkerSupport.h"

#include "Common/AntlrTextRange.h"
#include "SQLParser/Oracle/OracleWalker.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <strings.h>

namespace oraw {

void setScopeRange(OracleWalkState *ws, CodeScope *scope, pANTLR3_BASE_TREE node)
{
    walkers::setTypedRange(ws, scope, node, SCOPE);
}

bool aliasFlag(pANTLR3_BASE_TREE node)
{
    return walkers::typedAliasFlag(node, SCOPE);
}

void fromRange(OracleWalkState *ws, pANTLR3_BASE_TREE from, uint64_t &begin, uint64_t &end)
{
    rangeOf(ws, from, begin, end);
    // An end equal to begin is a clause with nothing beyond its keyword. With 100 bytes of text at
    // 1000 and a range of 1050 to 1050, the end becomes 1099, the last byte of the buffer.
    pANTLR3_INPUT_STREAM input = ws->input;
    if (begin != 0 && end == begin && input && input->sizeBuf > 0)
        end = reinterpret_cast<uint64_t>(input->data) + input->sizeBuf - 1;
}

namespace {

// The first and the last character of a subtree's own text: the least start and the greatest stop of its
// tokens that lie in the parsed text (the imaginary nodes' shared tokens do not); both 0 when none does.
struct Span
{
    uint64_t first = 0;
    uint64_t last = 0;
};

void widen(pANTLR3_INPUT_STREAM input, pANTLR3_BASE_TREE node, Span &span)
{
    if (!node)
        return;
    const uint64_t text = reinterpret_cast<uint64_t>(input->data);
    const uint64_t start = startOf(node);
    const uint64_t stop = stopOf(node);
    // A node whose token fails these bounds is passed over alone. Its children are still visited
    // below, so an imaginary root gets the span of the tokens under it.
    if (start >= text && stop >= start && stop < text + input->sizeBuf) {
        // A first of 0 means nothing was found yet and is replaced, not compared, or the minimum
        // would stay 0. Tokens at 1010 to 1013 and then 1004 to 1006 give first 1004 and last
        // 1013.
        span.first = span.first && span.first < start ? span.first : start;
        span.last = stop > span.last ? stop : span.last;
    }
    for (ANTLR3_UINT32 i = 0, n = node->getChildCount(node); i < n; ++i)
        widen(input, static_cast<pANTLR3_BASE_TREE>(node->getChild(node, i)), span);
}

Span spanOf(pANTLR3_INPUT_STREAM input, pANTLR3_BASE_TREE node)
{
    Span span;
    widen(input, node, span);
    return span;
}

// The last character of a target that begins after begin: the one before next, or, when nothing follows
// the target, the text's end when only blanks follow the statement (the target is being typed), else the
// statement's own end, so that a finished "DELETE FROM t;" in a block does not reach over the statements
// after it. 0 when the parsed text is not known.
uint64_t targetEnd(OracleWalkState *ws, uint64_t begin, pANTLR3_BASE_TREE next, pANTLR3_BASE_TREE statement)
{
    pANTLR3_INPUT_STREAM input = ws->input;
    if (!input || input->sizeBuf == 0)
        return 0;
    // UP and EOF mark the end of a subtree or of the stream, not a clause, so for them nextStart
    // stays 0 as it does for a null next.
    const ANTLR3_UINT32 type = next ? next->getType(next) : ANTLR3_TOKEN_EOF;
    // A query's root is an imaginary node: its text begins with its first token.
    const uint64_t nextStart =
        type != ANTLR3_TOKEN_UP && type != ANTLR3_TOKEN_EOF ? spanOf(input, next).first : 0;
    // This also fails for a next that has no text of its own or that lies before the target. The
    // end then comes from the statement.
    if (nextStart > begin)
        return nextStart - 1;
    const uint64_t textEnd = reinterpret_cast<uint64_t>(input->data) + input->sizeBuf - 1;
    uint64_t first = 0;
    uint64_t end = 0;
    rangeOf(ws, statement, first, end);
    // The scan passes the blanks behind the statement. For text at 1000 to 1019 and a statement
    // that ends at 1011, blanks up to 1019 give 1019, while a semicolon at 1012 gives 1011.
    uint64_t after = end + 1;
    while (end != 0 && after <= textEnd && isspace(*reinterpret_cast<const unsigned char *>(after)))
        ++after;
    return end == 0 || end >= textEnd || after > textEnd ? textEnd : end;
}

// Whether the text up to end (its last character) ends with the word, written alone.
bool endsWithWord(pANTLR3_INPUT_STREAM input, uint64_t end, const char *word)
{
    const uint64_t first = reinterpret_cast<uint64_t>(input->data);
    const uint64_t length = strlen(word);
    // The positions are unsigned, so the bound adds the length to the start of the text.
    // Subtracting it from a small end could wrap around and pass.
    if (end + 1 < first + length || end >= first + input->sizeBuf)
        return false;
    // With a four-letter word and an end of 1013 the word fills 1010 to 1013. The character at
    // 1009 must then be a blank, unless the word opens the text, so that a longer word with the
    // same ending does not count.
    const uint64_t begin = end + 1 - length;
    return strncasecmp(reinterpret_cast<const char *>(begin), word, length) == 0 &&
           (begin == first || isspace(*reinterpret_cast<const unsigned char *>(begin - 1)));
}

} // namespace

void targetRange(OracleWalkState *ws, SelectStmt *stmt, pANTLR3_BASE_TREE keyword, pANTLR3_BASE_TREE next)
{
    // The range begins on the keyword's last character, not behind it. When targetEnd answers 0,
    // fromEndPos keeps the value it had.
    stmt->fromBeginPos = stopOf(keyword);
    if (const uint64_t end = targetEnd(ws, stmt->fromBeginPos, next, keyword))
        stmt->fromEndPos = end;
}

void childlessTargetRange(OracleWalkState *ws, SelectStmt *stmt, pANTLR3_BASE_TREE keyword)
{
    // A begin that is already set is kept, as that range may end at a following clause. Computing
    // it again with a null next would lose that end.
    if (stmt && !stmt->fromBeginPos)
        targetRange(ws, stmt, keyword, nullptr);
}

void insertTargetRange(OracleWalkState *ws, SelectStmt *stmt, pANTLR3_BASE_TREE into, pANTLR3_BASE_TREE next)
{
    pANTLR3_INPUT_STREAM input = ws->input;
    if (!stmt || !input || input->sizeBuf == 0)
        return;
    const uint64_t begin = stopOf(into);
    const uint64_t end = targetEnd(ws, begin, next, stmt->getNode());
    // Both ends are known before either is written, so a failure here leaves the range of an INTO
    // walked earlier as it was.
    if (end == 0)
        return;
    stmt->fromBeginPos = begin;
    stmt->fromEndPos = end;
    // The column list after the target names the target's columns, no table.
    const uint64_t target = spanOf(input, into).last;
    // A target at or before begin means the INTO subtree has no text behind its keyword. One at or
    // after end leaves no room for a column list.
    if (target <= begin || target >= end)
        return;
    // The loop stops at end at the latest, so the character read after it lies inside the text. In
    // "INTO t (a, b)" with a subtree that ends at t, it passes the blank, meets the parenthesis,
    // and the range is cut back to t.
    uint64_t after = target + 1;
    while (after < end && isspace(*reinterpret_cast<const unsigned char *>(after)))
        ++after;
    if (*reinterpret_cast<const char *>(after) == '(')
        stmt->fromEndPos = target;
}

namespace {

// The INSERT's own clauses: an INTO the text ends at after one of them is a next INTO whose target is not
// typed yet. After the source query or RETURNING it is the INTO of a query or of the returned values.
constexpr ANTLR3_UINT32 insertClauses[] = {KEY_INTO, KEY_VALUES, KEY_WHEN, KEY_ELSE};

bool endsAtTargetlessInto(pANTLR3_INPUT_STREAM input, pANTLR3_BASE_TREE insert, uint64_t end)
{
    if (!endsWithWord(input, end, "INTO"))
        return false;
    const ANTLR3_UINT32 count = insert->getChildCount(insert);
    // An INSERT without children has no clause that could own the INTO, so the word itself
    // decides.
    if (count == 0)
        return true;
    auto *last = static_cast<pANTLR3_BASE_TREE>(insert->getChild(insert, count - 1));
    const ANTLR3_UINT32 type = last->getType(last);
    if (std::find(std::begin(insertClauses), std::end(insertClauses), type) == std::end(insertClauses))
        return false;
    // The last clause must stop before the final INTO begins. If INTO fills 1010 to 1013, a clause
    // ending at 1009 passes, since 1009 + 4 is 1013. An INTO node that owns this very word ends at
    // 1013 or later and fails.
    return spanOf(input, last).last + strlen("INTO") <= end;
}

} // namespace

void lastIntoTargetRange(OracleWalkState *ws, SelectStmt *stmt)
{
    pANTLR3_INPUT_STREAM input = ws->input;
    if (!stmt || !input || input->sizeBuf == 0)
        return;
    uint64_t begin = 0;
    uint64_t end = 0;
    rangeOf(ws, stmt->getNode(), begin, end);
    if (end == 0 || !endsAtTargetlessInto(input, stmt->getNode(), end))
        return;
    if (const uint64_t targetLast = targetEnd(ws, end, nullptr, stmt->getNode())) {
        // end is the last letter of INTO, so the range begins on the keyword just as in
        // targetRange. Of the target functions here only this one also sets fromAwaitsTable.
        stmt->fromBeginPos = end;
        stmt->fromEndPos = targetLast;
        stmt->fromAwaitsTable = true;
    }
}

const char *textOver(OracleWalkState *ws, pANTLR3_BASE_TREE scopeNode)
{
    pANTLR3_INPUT_STREAM input = ws->input;
    if (!input || !scopeNode || scopeNode->getType(scopeNode) != SCOPE)
        return nullptr;
    uint64_t begin = 0;
    uint64_t end = 0;
    rangeOf(ws, scopeNode, begin, end);
    const uint64_t first = reinterpret_cast<uint64_t>(input->data);
    // The bounds are checked before substr, which takes raw positions. A range of a single
    // character has begin equal to end and gives null too.
    if (begin >= end || begin < first || end >= first + input->sizeBuf)
        return nullptr;
    pANTLR3_STRING text =
        input->substr(input, static_cast<ANTLR3_MARKER>(begin), static_cast<ANTLR3_MARKER>(end));
    return text ? reinterpret_cast<const char *>(text->chars) : nullptr;
}

VariableInfo *newVariable(OracleWalkState *ws, CodeUnit *holder, CodeUnit *nameUnit,
                          pANTLR3_BASE_TREE typeScope)
{
    // The variable does not pass through made, unlike the programs and blocks below, so nothing
    // here keeps track of it until the caller hands it over.
    auto *variable = new VariableInfo(nullptr, holder, claim(ws, nameUnit));
    variable->setDataType(textOver(ws, typeScope));
    return variable;
}

ParameterCreateStmt *newProgram(OracleWalkState *ws, pANTLR3_BASE_TREE node, CodeUnit *holder,
                                CodeUnit *nameUnit, OraUnitList *parents, pANTLR3_BASE_TREE scopeNode,
                                int32_t kind)
{
    auto *program =
        made(ws, new ParameterCreateStmt(node, holder, claim(ws, nameUnit), claimList(ws, parents)));
    program->setCreateStmtType(kind);
    setScopeRange(ws, program, scopeNode);
    return program;
}

void releaseName(OracleWalkState *ws, CodeUnit *nameUnit, OraUnitList *parents)
{
    release(ws, nameUnit);
    releaseList(ws, parents);
}

CompoundStmt *block(OracleWalkState *ws, CompoundStmt *existing, pANTLR3_BASE_TREE node, CodeUnit *holder)
{
    return existing ? existing : made(ws, new CompoundStmt(node, holder));
}

CompoundStmt *rangedBlock(OracleWalkState *ws, CompoundStmt *existing, pANTLR3_BASE_TREE node,
                          CodeUnit *holder)
{
    // A block that exists is returned untouched. Setting its range again could undo the begin that
    // declareRange moved back.
    if (existing)
        return existing;
    CompoundStmt *made = block(ws, nullptr, node, holder);
    setRange(ws, made, node);
    return made;
}

void declareRange(OracleWalkState *ws, CompoundStmt *block, pANTLR3_BASE_TREE declare)
{
    if (!block)
        return;
    rangeOf(ws, declare, block->declareBeginPos, block->declareEndPos);
    // The begin only moves backwards: a DECLARE at 1000 and a BEGIN at 1040 give 1000. The block's
    // own range must be set before this call, since a beginPos of 0 is below every address and
    // would not move.
    if (block->declareBeginPos != 0 && block->declareBeginPos < block->beginPos)
        block->beginPos = block->declareBeginPos;
}

SelectStmt *dmlScope(OracleWalkState *ws, SelectStmt *existing, pANTLR3_BASE_TREE node, CodeUnit *holder)
{
    if (existing)
        return existing;
    auto *scope = made(ws, new SelectStmt(node, holder, false));
    setRange(ws, scope, node);
    return scope;
}

bool isStatementStart(ANTLR3_UINT32 type)
{
    switch (type) {
    case KEY_INSERT:
    case KEY_DELETE:
    case KEY_FOR:
    case KEY_UPDATE:
    case COLLECTED_SELECT_STATEMENT:
    case CREATE_TABLE_STATEMENT:
    case CREATE_VIEW_STATEMENT:
    case CREATE_STORED_PROC_STATEMENT:
    case CREATE_PACKAGE_STATEMENT:
    case CREATE_TRIGGER_STATEMENT:
    case CREATE_TYPE_STATEMENT:
    case CREATE_TYPE_BODY_STATEMENT:
    case KEY_DECLARE:
    case KEY_OPEN:
    case KEY_BEGIN:
    case KEY_IF:
    case KEY_CASE:
    case KEY_LOOP:
    case KEY_REPEAT:
    case KEY_WHILE:
        return true;
    default:
        return false;
    }
}

bool exceptionNameAhead(pANTLR3_INT_STREAM nodes)
{
    const ANTLR3_UINT32 type = nodes->_LA(nodes, 1);
    if (!isIdentifierType(type))
        return false;
    // These six are the types that both isIdentifierType and isStatementStart accept. A type added
    // to both lists needs a case here as well, or it would be read as a name without a look at the
    // next node.
    switch (type) {
    case KEY_IF:
    case KEY_REPEAT:
    case KEY_WHILE:
    case KEY_BEGIN:
    case KEY_DECLARE:
    case KEY_OPEN: {
        // A keyword with a subtree is followed by DOWN, which none of the tests accepts, so it
        // counts as a statement. IF with UPDATE right after it is a leaf, and so a name.
        const ANTLR3_UINT32 next = nodes->_LA(nodes, 2);
        return next == ANTLR3_TOKEN_UP || isStatementStart(next) || isIdentifierType(next);
    }
    default:
        return true;
    }
}

bool timingPointAhead(pANTLR3_TREE_NODE_STREAM nodes)
{
    pANTLR3_INT_STREAM in = nodes->istream;
    const ANTLR3_UINT32 timing = in->_LA(in, 1);
    if ((timing != KEY_BEFORE && timing != KEY_AFTER) || !isIdentifierType(in->_LA(in, 2)))
        return false;
    // BEFORE, a word, ROW and BEGIN put the block at 4. BEFORE STATEMENT and BEGIN put it at 3.
    const bool row = in->_LA(in, 3) == KEY_ROW;
    const int blockAt = row ? 4 : 3;
    if (in->_LA(in, blockAt) != KEY_BEGIN)
        return false;
    // DOWN after BEGIN shows a block with children, and then the word after BEFORE or AFTER is not
    // looked at any further.
    if (in->_LA(in, blockAt + 1) == ANTLR3_TOKEN_DOWN)
        return true;
    // A block whose statements the parser left out has no children.
    const char *point = nodeText(nodes->_LT(nodes, 2));
    return point && strcasecmp(point, row ? "EACH" : "STATEMENT") == 0;
}

// The keywords that may stand for a name, besides IDENT. exceptionNameAhead, timingPointAhead and
// parenListAlias build on this list, so a change here changes what all three accept.
bool isIdentifierType(ANTLR3_UINT32 type)
{
    switch (type) {
    case KEY_REPLACE:
    case KEY_PROCEDURE:
    case KEY_FUNCTION:
    case KEY_PRAGMA:
    case KEY_DECLARE:
    case KEY_CURSOR:
    case KEY_TYPE:
    case KEY_SUBTYPE:
    case KEY_OPEN:
    case KEY_USING:
    case KEY_BEGIN:
    case KEY_EXCEPTION:
    case KEY_END:
    case IDENT:
    case KEY_IF:
    case KEY_ELSIF:
    case KEY_REPEAT:
    case KEY_UNTIL:
    case KEY_WHILE:
    case KEY_PACKAGE:
    case KEY_BODY:
    case KEY_BEFORE:
    case KEY_AFTER:
    case KEY_INSTEAD:
    case KEY_REFERENCING:
    case KEY_COMPOUND:
    case KEY_OVERRIDING:
    case KEY_FINAL:
    case KEY_INSTANTIABLE:
    case KEY_MEMBER:
    case KEY_STATIC:
    case KEY_CONSTRUCTOR:
    case KEY_MAP:
    case KEY_NO:
    case KEY_FORCE:
    case KEY_EDITIONING:
    case KEY_MATERIALIZED:
    case KEY_GLOBAL:
    case KEY_TEMPORARY:
    case KEY_FIRST:
    case KEY_ONLY:
    case KEY_JOIN:
    case KEY_INNER:
    case KEY_CROSS:
    case KEY_NATURAL:
    case KEY_FULL:
    case KEY_LEFT:
    case KEY_RIGHT:
    case KEY_OUTER:
    case KEY_PARTITION:
    case KEY_SUBPARTITION:
    case KEY_SAMPLE:
    case KEY_VERSIONS:
    case KEY_SCN:
    case KEY_TIMESTAMP:
    case KEY_NULLS:
    case KEY_LAST:
    case KEY_SIBLINGS:
    case KEY_COLLECT:
    case KEY_DO:
    case KEY_OUT:
        return true;
    default:
        return false;
    }
}

bool parenListAlias(ANTLR3_UINT32 type, ANTLR3_UINT32 next)
{
    if (!isIdentifierType(type))
        return false;
    if (type == KEY_USING || type == KEY_JOIN || type == KEY_PARTITION)
        return next != ANTLR3_TOKEN_DOWN;
    return true;
}

ANTLR3_MARKER statementEnd(pANTLR3_INT_STREAM nodes)
{
    // The rewind to this mark puts the stream back on the statement's root, so the statement can
    // still be walked after it was measured.
    const ANTLR3_MARKER start = nodes->mark(nodes);
    const ANTLR3_UINT32 root = nodes->_LA(nodes, 1);
    nodes->consume(nodes);
    skipChildren(nodes);
    // No statement or declaration begins with a SCOPE node: one here belongs to the tree before it.
    if (root != SCOPE && nodes->_LA(nodes, 1) == SCOPE)
        nodes->consume(nodes);
    const ANTLR3_MARKER end = nodes->index(nodes);
    nodes->rewind(nodes, start);
    return end;
}

void keepErrorInside(pANTLR3_BASE_RECOGNIZER recognizer, pANTLR3_INT_STREAM nodes, ANTLR3_MARKER end,
                     ANTLR3_UINT32 errors)
{
    if (recognizer->state->errorCount == errors)
        return;
    nodes->seek(nodes, end);
    // The ANTLR runtime reports and counts nothing while this flag is set. Left on, it would hide
    // an error in the next statement, and the comparison of counts above would miss that error as
    // well.
    recognizer->state->errorRecovery = ANTLR3_FALSE;
}

} // namespace oraw
