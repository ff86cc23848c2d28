/*
 * Supplies what the ANTLR 3 Oracle grammar calls through C linkage: look-ahead decisions, skips
 * over text, error recoveries, tree and range helpers, and readers for the lexer. Decisions
 * compare upcoming token types with bit sets built once on first use, and answer a yes or no, a
 * kind, or a loop code such as ORA_GO_ON, ORA_STOP, ORA_TRY or ORA_ERROR. Skips and recoveries
 * move the token stream and leave the token they stop at for the rules that follow. Two orders of
 * calls matter: oraReuseNilRoots has to save the library's tree functions before it replaces them,
 * and a token changed by oraQueryStopHold has to be given back through oraQueryStopRelease.
 */
#include "SQLParser/Oracle/OracleGrammarSupport.h"

#include "Common/AntlrTextRange.h"
#include "Common/CustomAntlrApiFuncs.h"
#include "Common/OracleAltQuote.h"
#include "SQLParser/GrammarSupport.h"
#include "SQLParser/KParser.h"
#include "SQLParser/Oracle/OracleParser.h"
#include "SQLParser/ReservedWords.h"

#include <array>
#include <bitset>
#include <cctype>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>

namespace {

// Has to be greater than every token type listed in a set. A type of exactly 221 would share the
// bit of the end of input, and a higher one would make bitset::set throw while a set is being
// built. Raise it when the lexer gains token types.
constexpr ANTLR3_UINT32 kTypes = 221;
using TypeSet = std::bitset<kTypes + 1>; // the last bit stands for the end of input

constexpr ANTLR3_UINT32 kEofBit = kTypes;
constexpr int kEof = -1; // the runtime's end-of-input type, as the sets below list it

// The end of input is -1 and cannot index a bitset, so it is stored at bit 221; in() makes the
// same translation when it reads. Listing a type twice is harmless.
TypeSet makeSet(std::initializer_list<int> types)
{
    TypeSet set;
    for (int t : types)
        set.set(t == kEof ? kEofBit : static_cast<size_t>(t));
    return set;
}

// Takes its left side by value, so a shared set such as identifierSet() is copied and stays
// unchanged. The inner | is the standard bitset operator, not a call of this one. A bare braced
// list cannot be an operand, which is why the uses below spell out std::initializer_list<int>.
TypeSet operator|(TypeSet a, std::initializer_list<int> more)
{
    return a | makeSet(more);
}

// Keywords that may also serve as names, next to IDENT itself. BEGIN, END, PROCEDURE, LEFT and
// JOIN are among them, so a caller for which such a word has a keyword meaning must test for that
// before it asks isIdentifier. SELECT, FROM and WHERE are not names here. A word added to this
// list also enters the item start and chain sets and changes the decisions built on them.
const TypeSet &identifierSet()
{
    static const TypeSet set = makeSet(
        {KEY_REPLACE,      KEY_PROCEDURE,   KEY_FUNCTION,     KEY_PRAGMA,   KEY_DECLARE,      KEY_CURSOR,
         KEY_TYPE,         KEY_SUBTYPE,     KEY_OPEN,         KEY_USING,    KEY_BEGIN,        KEY_EXCEPTION,
         KEY_END,          IDENT,           KEY_IF,           KEY_ELSIF,    KEY_REPEAT,       KEY_UNTIL,
         KEY_WHILE,        KEY_PACKAGE,     KEY_BODY,         KEY_BEFORE,   KEY_AFTER,        KEY_INSTEAD,
         KEY_REFERENCING,  KEY_COMPOUND,    KEY_OVERRIDING,   KEY_FINAL,    KEY_INSTANTIABLE, KEY_MEMBER,
         KEY_STATIC,       KEY_CONSTRUCTOR, KEY_MAP,          KEY_NO,       KEY_FORCE,        KEY_EDITIONING,
         KEY_MATERIALIZED, KEY_GLOBAL,      KEY_TEMPORARY,    KEY_FIRST,    KEY_ONLY,         KEY_JOIN,
         KEY_INNER,        KEY_CROSS,       KEY_NATURAL,      KEY_FULL,     KEY_LEFT,         KEY_RIGHT,
         KEY_OUTER,        KEY_PARTITION,   KEY_SUBPARTITION, KEY_SAMPLE,   KEY_VERSIONS,     KEY_SCN,
         KEY_TIMESTAMP,    KEY_NULLS,       KEY_LAST,         KEY_SIBLINGS, KEY_COLLECT,      KEY_DO,
         KEY_OUT});
    return set;
}

// AND and OR here are token types apart from KEY_AND and KEY_OR, which is why oraConditionEnd
// tests the two keywords separately. The prefix signs EXCLAMATION and BIT_NOT are left out as
// well.
const TypeSet &operatorSet()
{
    static const TypeSet set = makeSet(
        {EQUAL, ASTERISK, PLUS,       MINUS,         SOLIDUS,   PERCENT,    BIT_AND, BIT_OR, BIT_XOR, AND, OR,
         LESS,  GREATER,  LESS_EQUAL, GREATER_EQUAL, NOT_EQUAL, NULL_EQUAL, LSHIFT,  RSHIFT, RANGE,   EXPO});
    return set;
}

// The tokens that can begin a select item or an expression element.
const TypeSet &itemStartSet()
{
    static const TypeSet set =
        identifierSet() | std::initializer_list<int>{KEY_ALL,     KEY_IN,      KEY_EXISTS, KEY_AND, KEY_OR,
                                                     KEY_NOT,     KEY_BETWEEN, KEY_IS,     LPAREN,  VARIABLE,
                                                     KEY_CASE,    ASTERISK,    PLUS,       INTEGER, MINUS,
                                                     EXCLAMATION, BIT_NOT,     STRING,     FLOAT,   RESERVED};
    return set;
}

// Holds everything of itemStartSet and adds what can stand inside a chain but not begin one: the
// infix operators, the period, and DELETE, OF and SET, which oraElemAhead reads as a collection
// method or as parts of a type test.
const TypeSet &chainGoesOnSet()
{
    static const TypeSet set =
        identifierSet() | operatorSet() |
        std::initializer_list<int>{RESERVED, LPAREN,      VARIABLE, STRING, INTEGER,    FLOAT,  KEY_CASE,
                                   KEY_NOT,  KEY_EXISTS,  KEY_ALL,  KEY_IN, KEY_AND,    KEY_OR, KEY_BETWEEN,
                                   KEY_IS,   EXCLAMATION, BIT_NOT,  PERIOD, KEY_DELETE, KEY_OF, KEY_SET};
    return set;
}

// Clause words that do not end an expression inside parentheses, as in COUNT(DISTINCT x),
// EXTRACT(YEAR FROM d) or OVER (ORDER BY x DESC). They go into the PAREN sets alone; outside
// parentheses FROM or ORDER has to end the chain.
const std::initializer_list<int> kParenWords = {KEY_FROM, KEY_AS,       KEY_ORDER,  KEY_BY, KEY_ASC,
                                                KEY_DESC, KEY_DISTINCT, KEY_UNIQUE, KEY_ROW};

// PARTITION is missing on purpose of the sets built from this list: joinFollow goes without it,
// while ORA_SET_JOIN_START and ORA_SET_FROM_ELEM_FOLLOW add it themselves.
const std::initializer_list<int> kJoinStart = {KEY_NATURAL, KEY_FULL, KEY_CROSS, KEY_INNER,
                                               KEY_RIGHT,   KEY_LEFT, KEY_JOIN};

// The table is filled once, on the first call, and is read-only afterwards. Several entries are
// built from earlier ones, so a RECOVER set has to be assigned before its RECOVER2 and FOLLOW
// forms. An enumerator without an assignment here would keep an empty set, for which in() answers
// false whatever the token.
const std::array<TypeSet, ORA_SET_COUNT> &sets()
{
    static const std::array<TypeSet, ORA_SET_COUNT> table = [] {
        std::array<TypeSet, ORA_SET_COUNT> s;
        const TypeSet joinFollow =
            makeSet(kJoinStart) | std::initializer_list<int>{KEY_WHERE,     KEY_GROUP, KEY_HAVING, KEY_ORDER,
                                                             KEY_CONNECT,   KEY_START, KEY_MODEL,  KEY_UNION,
                                                             KEY_INTERSECT, KEY_MINUS, KEY_LOG,    COMMA,
                                                             KEY_FOR,       KEY_WITH,  RPAREN,     SEMICOLON};
        s[ORA_SET_SEMICOLON] = makeSet({SEMICOLON});
        s[ORA_SET_SELECT_EXPR_RECOVER] = makeSet({COMMA, KEY_FROM, KEY_ORDER, KEY_UNION, KEY_INTERSECT,
                                                  KEY_MINUS, KEY_BULK, KEY_INTO, RPAREN, SEMICOLON});
        // With LPAREN added, a pass over this set halts in front of a group instead of running
        // into it and stopping at a comma inside.
        s[ORA_SET_SELECT_EXPR_RECOVER2] = s[ORA_SET_SELECT_EXPR_RECOVER] | std::initializer_list<int>{LPAREN};
        // The FOLLOW sets carry the end of input because look-ahead decisions test it through
        // in(). The RECOVER sets can go without it, since skipUntil checks for the end on its own.
        s[ORA_SET_SELECT_EXPR_FOLLOW] = s[ORA_SET_SELECT_EXPR_RECOVER] | std::initializer_list<int>{kEof};
        s[ORA_SET_QUERY_BLOCK_RECOVER] = makeSet({KEY_UNION, KEY_INTERSECT, KEY_MINUS, SEMICOLON});
        s[ORA_SET_WITH_QUERY_SKIP] = makeSet({KEY_SELECT, KEY_FROM, LPAREN, COMMA, SEMICOLON});
        s[ORA_SET_WITH_QUERY_FOLLOW] = makeSet({KEY_SELECT, LPAREN, RPAREN, COMMA, SEMICOLON, kEof});
        s[ORA_SET_COLUMN_ALIAS_RECOVER] = makeSet({KEY_AS, LPAREN, SEMICOLON});
        s[ORA_SET_FROM_JOIN_FOLLOW] = joinFollow | std::initializer_list<int>{kEof};
        s[ORA_SET_FROM_ELEM_FOLLOW] =
            s[ORA_SET_FROM_JOIN_FOLLOW] |
            std::initializer_list<int>{KEY_PARTITION, KEY_ON, KEY_USING, KEY_WITH, KEY_FOR};
        s[ORA_SET_FROM_ELEM_RECOVER] = joinFollow | std::initializer_list<int>{KEY_WITH, KEY_FOR};
        const std::initializer_list<int> multiOper = {KEY_UNION, KEY_INTERSECT, KEY_MINUS};
        // The clause sets shrink in the order of the clauses. WHERE stops at GROUP, HAVING and
        // ORDER; GROUP no longer stops at GROUP, HAVING no longer at HAVING, and ORDER no longer
        // at ORDER or MODEL. A recovery inside a clause is thus not halted by that clause's own
        // word, yet still leaves the next clause intact.
        s[ORA_SET_WHERE_RECOVER] = makeSet({KEY_GROUP, KEY_HAVING, KEY_ORDER, KEY_CONNECT, KEY_START,
                                            KEY_MODEL, KEY_FOR, KEY_WITH, KEY_LOG, RPAREN, SEMICOLON}) |
                                   multiOper;
        s[ORA_SET_WHERE_FOLLOW] = s[ORA_SET_WHERE_RECOVER] | std::initializer_list<int>{kEof};
        s[ORA_SET_GROUP_RECOVER] =
            makeSet({KEY_HAVING, KEY_ORDER, KEY_MODEL, KEY_FOR, KEY_WITH, KEY_LOG, RPAREN, SEMICOLON}) |
            multiOper;
        // The later passes stop at a closing parenthesis too: it closes the sub-query the GROUP BY is in.
        s[ORA_SET_GROUP_RECOVER2] = s[ORA_SET_GROUP_RECOVER];
        s[ORA_SET_GROUP_FOLLOW] = s[ORA_SET_GROUP_RECOVER] | std::initializer_list<int>{kEof};
        s[ORA_SET_HAVING_RECOVER] =
            makeSet({KEY_ORDER, KEY_MODEL, KEY_FOR, KEY_WITH, KEY_LOG, RPAREN, SEMICOLON}) | multiOper;
        s[ORA_SET_HAVING_FOLLOW] = s[ORA_SET_HAVING_RECOVER] | std::initializer_list<int>{kEof};
        s[ORA_SET_ORDER_RECOVER] = makeSet({KEY_FOR, KEY_WITH, KEY_LOG, RPAREN, SEMICOLON}) | multiOper;
        s[ORA_SET_ORDER_FOLLOW] = s[ORA_SET_ORDER_RECOVER] | std::initializer_list<int>{kEof};
        s[ORA_SET_INTO_RECOVER] = makeSet({KEY_FROM, KEY_ORDER, RPAREN, SEMICOLON}) | multiOper;
        s[ORA_SET_INTO_FOLLOW] = s[ORA_SET_INTO_RECOVER] | std::initializer_list<int>{kEof};
        s[ORA_SET_HIERARCHY_RECOVER] = makeSet({KEY_GROUP, KEY_HAVING, KEY_ORDER, KEY_MODEL, KEY_FOR,
                                                KEY_WITH, KEY_LOG, RPAREN, SEMICOLON}) |
                                       multiOper;
        s[ORA_SET_HIERARCHY_FOLLOW] = s[ORA_SET_HIERARCHY_RECOVER] | std::initializer_list<int>{kEof};
        s[ORA_SET_CASE_RECOVER] =
            makeSet({COMMA, KEY_FROM, KEY_ORDER, KEY_UNION, KEY_INTERSECT, KEY_MINUS, RPAREN, SEMICOLON});
        s[ORA_SET_CASE_RECOVER2] = s[ORA_SET_CASE_RECOVER] | std::initializer_list<int>{LPAREN};
        s[ORA_SET_OPERATOR] = operatorSet();
        // Operators are stops here because an expression can be taken up again after one;
        // oraRecoverElement treats them differently from the clause words in the same set.
        s[ORA_SET_ELEM_RECOVER] =
            operatorSet() | std::initializer_list<int>{
                                KEY_FROM,   KEY_NATURAL,   KEY_FULL,  KEY_CROSS,   KEY_INNER,  KEY_RIGHT,
                                KEY_LEFT,   KEY_JOIN,      KEY_WHERE, KEY_GROUP,   KEY_HAVING, KEY_ORDER,
                                KEY_UNION,  KEY_INTERSECT, KEY_MINUS, KEY_CONNECT, KEY_START,  KEY_MODEL,
                                KEY_EXISTS, KEY_ALL,       COMMA,     SEMICOLON};
        s[ORA_SET_IDENTIFIER] = identifierSet();
        s[ORA_SET_ITEM_START] = itemStartSet();
        s[ORA_SET_CHAIN_GOES_ON] = chainGoesOnSet();
        s[ORA_SET_PAREN_CHAIN_GOES_ON] = chainGoesOnSet() | kParenWords;
        s[ORA_SET_PAREN_ITEM_START] = itemStartSet() | kParenWords;
        s[ORA_SET_JOIN_START] = makeSet(kJoinStart) | std::initializer_list<int>{KEY_PARTITION};
        s[ORA_SET_JOIN_WORD] = makeSet({KEY_USING, KEY_JOIN, KEY_INNER, KEY_CROSS, KEY_NATURAL, KEY_FULL,
                                        KEY_LEFT, KEY_RIGHT, KEY_PARTITION});
        s[ORA_SET_EXPR_FOLLOW] =
            makeSet({kEof,      KEY_FROM,  KEY_FOR,    KEY_ORDER, KEY_GROUP, KEY_CONNECT,   KEY_START,
                     KEY_WITH,  KEY_WHERE, KEY_HAVING, KEY_INTO,  KEY_UNION, KEY_INTERSECT, KEY_MINUS,
                     SEMICOLON, COMMA,     RPAREN,     KEY_LOG,   KEY_BULK,  KEY_MODEL});
        // LPAREN is a stop so that oraSkipModel can pass each group whole and not mistake an ORDER
        // or FOR inside it for the next clause.
        s[ORA_SET_MODEL_STOP] = makeSet({KEY_ORDER, KEY_FOR, KEY_WITH, KEY_UNION, KEY_INTERSECT, KEY_MINUS,
                                         KEY_LOG, LPAREN, RPAREN, SEMICOLON, kEof});
        s[ORA_SET_FLOW_START] = makeSet({KEY_IF, KEY_CASE, KEY_LOOP, KEY_REPEAT, KEY_WHILE, KEY_FOR});
        s[ORA_SET_CLAUSE_STOP] = makeSet({COMMA, RPAREN, SEMICOLON});
        s[ORA_SET_DECLARE_STOP] = makeSet({KEY_BEGIN, KEY_END, SEMICOLON});
        s[ORA_SET_CURSOR_STOP] = makeSet({KEY_IS, SEMICOLON});
        s[ORA_SET_HEADER_STOP] = makeSet({KEY_IS, KEY_AS, SEMICOLON});
        s[ORA_SET_VIEW_OPTION_STOP] = makeSet({KEY_AS, SEMICOLON});
        s[ORA_SET_TRIGGER_HEADER_STOP] = makeSet({KEY_WHEN, KEY_BEGIN, KEY_DECLARE, KEY_COMPOUND, SEMICOLON});
        s[ORA_SET_DML_EVENT] = makeSet({KEY_DELETE, KEY_INSERT, KEY_UPDATE});
        s[ORA_SET_TYPE_HEADER_STOP] = makeSet({LPAREN, SEMICOLON});
        s[ORA_SET_METHOD_START] = makeSet({KEY_ORDER, KEY_NOT, KEY_OVERRIDING, KEY_FINAL, KEY_INSTANTIABLE,
                                           KEY_MEMBER, KEY_STATIC, KEY_CONSTRUCTOR, KEY_MAP});
        return s;
    }();
    return table;
}

bool in(const TypeSet &set, ANTLR3_UINT32 type)
{
    // The end of input arrives as an unsigned value, 0xFFFFFFFF, and has to be caught before the
    // range check. That check keeps bitset::test from throwing on a large type, and keeps a real
    // type 221 from being read as the end of input.
    if (type == static_cast<ANTLR3_UINT32>(kEof))
        return set.test(kEofBit);
    return type < kTypes && set.test(type);
}

bool isIdentifier(ANTLR3_UINT32 type)
{
    return in(identifierSet(), type);
}

// Whether a token is a word: an identifier, a reserved word or any keyword (a name after a dot).
bool wordToken(pANTLR3_COMMON_TOKEN token)
{
    if (!token)
        return false;
    const ANTLR3_UINT32 type = token->getType(token);
    if (isIdentifier(type) || type == RESERVED)
        return true;
    // The start index is the address of the token's first character in the input. A keyword starts
    // with a letter and an operator or number does not, so one byte tells them apart. The
    // end-of-input test comes before the dereference, and the unsigned byte keeps isalpha within
    // its defined range.
    const auto *text = reinterpret_cast<const unsigned char *>(token->getStartIndex(token));
    return type != static_cast<ANTLR3_UINT32>(kEof) && text && std::isalpha(*text);
}

bool adjacent(pANTLR3_COMMON_TOKEN first, pANTLR3_COMMON_TOKEN second)
{
    // The stop index is the address of the last character, inclusive. In "e.AND" the dot stops at
    // 1 and the word starts at 2, so they touch; in "e. AND" the word starts at 3 and they do not.
    return first->getStopIndex(first) + 1 == second->getStartIndex(second);
}

// A name after a member's dot: an identifier, a collection method, or another word written right after
// the dot (with a blank between, "e. AND" is a qualifier being typed before the next condition).
bool memberName(pANTLR3_COMMON_TOKEN dot, pANTLR3_COMMON_TOKEN word)
{
    if (!dot || !word)
        return false;
    const ANTLR3_UINT32 type = word->getType(word);
    return isIdentifier(type) || type == KEY_EXISTS || type == KEY_DELETE ||
           (wordToken(word) && adjacent(dot, word));
}

// The type of the i-th token ahead. Look-aheads here can run far (a scan over many parentheses), and the
// runtime walks from the current token on each call, so read the filled buffer directly: the lexer
// puts every token on the default channel.
ANTLR3_UINT32 la(pANTLR3_PARSER parser, ANTLR3_INT32 i)
{
    pANTLR3_INT_STREAM stream = parser->tstream->istream;
    if (i <= 2)
        return stream->_LA(stream, i);
    stream->_LA(stream, 1); // fills the buffer
    auto *tokens = static_cast<pANTLR3_COMMON_TOKEN_STREAM>(parser->tstream->super);
    // The buffer index p is the position of LA(1), so with p = 10 the third token ahead is at 12.
    // An index beyond the buffer reads as the end of input, which is what lets the unbounded scans
    // below stop: they test for kEof and need no length of their own.
    const ANTLR3_INT64 at = static_cast<ANTLR3_INT64>(tokens->p) + i - 1;
    if (tokens->p < 0 || at >= static_cast<ANTLR3_INT64>(tokens->tokens->count))
        return static_cast<ANTLR3_UINT32>(kEof);
    auto *token = static_cast<pANTLR3_COMMON_TOKEN>(
        tokens->tokens->get(tokens->tokens, static_cast<ANTLR3_UINT32>(at)));
    return token->getType(token);
}

pANTLR3_COMMON_TOKEN lt(pANTLR3_PARSER parser, ANTLR3_INT32 i)
{
    // With i = -1 this is the token consumed last. It is null when nothing has been consumed yet,
    // so callers test it before use.
    return parser->tstream->_LT(parser->tstream, i);
}

bool atEnd(pANTLR3_PARSER parser)
{
    return la(parser, 1) == static_cast<ANTLR3_UINT32>(kEof);
}

void consume(pANTLR3_PARSER parser)
{
    parser->tstream->istream->consume(parser->tstream->istream);
}

void skipUntil(pANTLR3_PARSER parser, const TypeSet &stop)
{
    // The stop token itself is not consumed. The test for the end comes first, so the loop
    // finishes even when stop does not list kEof.
    while (!atEnd(parser) && !in(stop, la(parser, 1)))
        consume(parser);
}

// From an LPAREN: passes over the group; stops at a SEMICOLON or the end without consuming it.
void skipGroup(pANTLR3_PARSER parser)
{
    // The token at LA(1) is consumed without a check, so the caller must have seen an LPAREN
    // there. For "(a, (b), c) d" the depth goes 1, 2, 1, 0 and d is the next token.
    static const TypeSet groupStops = makeSet({LPAREN, RPAREN, SEMICOLON});
    int depth = 1;
    consume(parser);
    while (depth > 0) {
        skipUntil(parser, groupStops);
        const ANTLR3_UINT32 t = la(parser, 1);
        if (t == LPAREN) {
            ++depth;
            consume(parser);
        } else if (t == RPAREN) {
            --depth;
            consume(parser);
        } else {
            // A semicolon or the end of input: the group was never closed. Leaving the loop
            // without consuming keeps the statement's end visible to the caller, so an unclosed
            // parenthesis does not swallow the next statement.
            depth = 0;
        }
    }
}

// From a CASE: passes over the expression to its END (nested ones and groups whole); stops at a
// SEMICOLON or the end without consuming it.
void skipCase(pANTLR3_PARSER parser)
{
    static const TypeSet caseStops = makeSet({LPAREN, KEY_CASE, KEY_END, SEMICOLON});
    int depth = 1;
    consume(parser);
    while (depth > 0 && !atEnd(parser)) {
        skipUntil(parser, caseStops);
        const ANTLR3_UINT32 t = la(parser, 1);
        // Groups are passed whole so that a CASE or END inside parentheses does not change the
        // depth. If the group breaks off at a semicolon, the next turn stops at that same
        // semicolon and returns.
        if (t == LPAREN) {
            skipGroup(parser);
            continue;
        }
        if (t == SEMICOLON || atEnd(parser))
            return;
        // What is left is a CASE, which opens a level, or an END, which closes one. In CASE WHEN a
        // THEN CASE b WHEN 1 THEN 2 END END the depth goes 1, 2, 1, 0, and the second END is
        // consumed as the last token.
        depth += t == KEY_CASE ? 1 : -1;
        consume(parser);
    }
}

pANTLR3_BASE_RECOGNIZER recognizer(pANTLR3_PARSER parser)
{
    return parser->rec;
}

// The balanced skip: up to a token of stop outside parentheses, groups passed whole (a SEMICOLON ends
// even an unbalanced one); extraStep runs after every pass. Answers whether anything was consumed.
template <typename Step> bool balancedSkip(pANTLR3_PARSER p, const TypeSet &stop, Step extraStep)
{
    const TypeSet passStops = stop | std::initializer_list<int>{LPAREN};
    bool consumed = false;
    // Each pass consumes: it starts neither at the end nor in stop, so at a token it skips or an LPAREN.
    while (!atEnd(p) && !in(stop, la(p, 1))) {
        skipUntil(p, passStops);
        if (la(p, 1) == LPAREN)
            skipGroup(p);
        // The step may consume a token that is itself in stop, and the loop test then goes on
        // behind it. oraSkipProgramOptions and oraSkipTableBody use this to pass an AS that does
        // not end their text.
        extraStep();
        consumed = true;
    }
    return consumed;
}

bool balancedSkip(pANTLR3_PARSER p, const TypeSet &stop)
{
    return balancedSkip(p, stop, [] {});
}

// SELF AS RESULT: an AS between SELF and RESULT belongs to the type text.
void takeSelfAsResult(pANTLR3_PARSER p)
{
    if (la(p, 1) != KEY_AS)
        return;
    // AS is a stop of the header sets, so without this check a skip over "RETURN SELF AS RESULT"
    // would end before RESULT and the AS would be taken for the start of the body. Either
    // neighbour may be missing at the edges of the input.
    pANTLR3_COMMON_TOKEN before = lt(p, -1);
    pANTLR3_COMMON_TOKEN after = lt(p, 2);
    if (before && after && strcasecmpLT(before, "SELF") && strcasecmpLT(after, "RESULT"))
        consume(p);
}

// The adaptor's own finishing of a rule's tree and adding of a child and the tree factory's own maker of
// nodes: the same library functions for every parser, taken from the first one.
struct LibraryTrees
{
    void *(*postProcessing)(pANTLR3_BASE_TREE_ADAPTOR, void *);
    void (*addChild)(pANTLR3_BASE_TREE_ADAPTOR, void *, void *);
    pANTLR3_BASE_TREE (*newTree)(pANTLR3_ARBORETUM);
};

pANTLR3_ARBORETUM treeFactoryOf(pANTLR3_BASE_TREE_ADAPTOR adaptor)
{
    // The factory belongs to one adaptor, so a replaced newTree affects the trees of that parser
    // alone.
    return static_cast<pANTLR3_COMMON_TREE_ADAPTOR>(adaptor->super)->arboretum;
}

// Called first with a parser's adaptor before it is changed.
const LibraryTrees &libraryTrees(pANTLR3_BASE_TREE_ADAPTOR adaptor = nullptr)
{
    // The saved functions are read from the adaptor on the first call, which therefore needs a
    // real one; later calls may leave the argument out. If an adaptor that was already changed
    // came first, reuseEmptyRoot would be saved as the library function and would call itself
    // without end.
    static const LibraryTrees library{adaptor->rulePostProcessing, adaptor->addChild,
                                      treeFactoryOf(adaptor)->newTree};
    return library;
}

// A rule's nil root holds its trees only until they are placed: a childless one at the rule's end, or one
// whose children were just copied into their parent, is referred to by nothing (each rewrite takes each
// of its elements once) and goes back to the tree factory for the next rule, instead of staying there
// until the parser is freed.
void *reuseEmptyRoot(pANTLR3_BASE_TREE_ADAPTOR adaptor, void *root)
{
    auto *tree = static_cast<pANTLR3_BASE_TREE>(root);
    // Once the node is back with the factory the next rule may receive it, so null is returned and
    // nobody keeps the old pointer. A root with children, or one that is a real node, goes on to
    // the library's own finishing.
    if (tree && tree->isNilNode(tree) && tree->getChildCount(tree) == 0) {
        tree->reuse(tree);
        return nullptr;
    }
    return libraryTrees().postProcessing(adaptor, root);
}

void addChildReusingRoot(pANTLR3_BASE_TREE_ADAPTOR adaptor, void *parent, void *child)
{
    // The library copies the children of a nil child into the parent, so this has to happen before
    // the node is given back. Without a parent nothing was copied and the child still holds its
    // trees, hence the test below.
    libraryTrees().addChild(adaptor, parent, child);
    auto *tree = static_cast<pANTLR3_BASE_TREE>(child);
    if (parent && tree && tree->isNilNode(tree))
        tree->reuse(tree);
}

// A reused nil root comes back with its cleared child list, and most reused roots become leaves, which
// would keep the list unused for good: the list goes back to the vector factory, where the next node that
// gets a child takes it.
pANTLR3_BASE_TREE newTreeWithoutList(pANTLR3_ARBORETUM factory)
{
    pANTLR3_BASE_TREE tree = libraryTrees().newTree(factory);
    if (tree && tree->children) {
        factory->vFactory->returnVector(factory->vFactory, tree->children);
        // The list now belongs to the vector factory. A pointer left here would let two nodes
        // write to the same list once the factory hands it out again.
        tree->children = nullptr;
    }
    return tree;
}

} // namespace

extern "C" {

void oraReuseNilRoots(pANTLR3_BASE_TREE_ADAPTOR adaptor)
{
    // Saves the library functions before the three assignments overwrite them. The save happens
    // once per process, while the assignments have to be made for every adaptor whose parser
    // should reuse its roots.
    libraryTrees(adaptor);
    adaptor->rulePostProcessing = reuseEmptyRoot;
    adaptor->addChild = addChildReusingRoot;
    treeFactoryOf(adaptor)->newTree = newTreeWithoutList;
}

const ANTLR3_UINT32 oraMarkerTypes[] = {NAME,
                                        PARENT,
                                        DBLINK,
                                        ALIAS,
                                        TABLE,
                                        FUNCTION,
                                        COLUMN,
                                        SUBQUERY,
                                        EXPRESSION,
                                        IN_EXPR_LIST,
                                        SELECT_STATEMENT,
                                        COLLECTED_SELECT_STATEMENT,
                                        CREATE_TABLE_STATEMENT,
                                        CREATE_VIEW_STATEMENT,
                                        CREATE_STORED_PROC_STATEMENT,
                                        CREATE_PACKAGE_STATEMENT,
                                        CREATE_TRIGGER_STATEMENT,
                                        CREATE_TYPE_STATEMENT,
                                        CREATE_TYPE_BODY_STATEMENT};
const int oraMarkerTypeCount = sizeof oraMarkerTypes / sizeof oraMarkerTypes[0];

int oraIn(enum OraTokenSet set, ANTLR3_UINT32 type)
{
    // The enumerator is used as an index without a check, so it must be below ORA_SET_COUNT. The
    // end of input is a valid type here and matches the sets that list kEof.
    return in(sets()[set], type);
}

void oraNoDisplayError(pANTLR3_BASE_RECOGNIZER recognizer, pANTLR3_UINT8 *tokenNames)
{
    kgsNoDisplayError(recognizer, tokenNames);
}

namespace {

bool isDmlStart(ANTLR3_UINT32 type)
{
    // MERGE is no case here because it has no token type of its own; it arrives as IDENT and is
    // recognised by its text.
    return type == KEY_INSERT || type == KEY_UPDATE || type == KEY_DELETE;
}

// FORALL at LA(1): whether an INSERT, UPDATE or DELETE ends its header. A MERGE or EXECUTE IMMEDIATE
// there is no rule's, and the UPDATE of a MERGE's WHEN clause is not the statement FORALL runs.
bool forallRunsDml(pANTLR3_PARSER p)
{
    const auto eof = static_cast<ANTLR3_UINT32>(kEof);
    // Starts behind the FORALL at LA(1). In "FORALL i IN 1 .. n MERGE INTO t ... THEN UPDATE" the
    // scan meets MERGE first and answers false, so the later UPDATE is not reached. With "FORALL i
    // IN 1 .. n DELETE FROM t" it meets DELETE and answers true.
    for (int k = 2;; ++k) {
        const ANTLR3_UINT32 t = la(p, k);
        if (t == eof || t == SEMICOLON)
            return false;
        if (isDmlStart(t))
            return true;
        if (t == IDENT && (oraWordIs(lt(p, k), "MERGE") || oraWordIs(lt(p, k), "EXECUTE")))
            return false;
    }
}

} // namespace

int oraForallBodyStart(pANTLR3_PARSER p)
{
    return isDmlStart(la(p, 1));
}

enum OraStatementKind oraStatementKind(pANTLR3_PARSER p)
{
    const ANTLR3_UINT32 t1 = la(p, 1);
    if (t1 == static_cast<ANTLR3_UINT32>(kEof))
        return ORA_STMT_NONE;
    // Comes before the switch, so IF, REPEAT and WHILE, which are identifier tokens too, count as
    // control flow when they begin a statement.
    if (in(sets()[ORA_SET_FLOW_START], t1))
        return ORA_STMT_FLOW;
    switch (t1) {
    case KEY_BEGIN:
        return ORA_STMT_BLOCK;
    case KEY_SELECT:
    case KEY_WITH:
    case LPAREN:
        // No parenthesis is required, but any number is allowed: "((SELECT" is a query, while "(a
        // + b)" is some other statement.
        return oraQueryAhead(p, 1, 0) ? ORA_STMT_QUERY : ORA_STMT_OTHER;
    case KEY_CREATE:
        return ORA_STMT_CREATE;
    case KEY_PROCEDURE:
    case KEY_FUNCTION:
        return ORA_STMT_PROGRAM;
    case KEY_DECLARE:
        return ORA_STMT_DECLARE;
    case KEY_INSERT:
        return ORA_STMT_INSERT;
    case KEY_UPDATE:
        return ORA_STMT_UPDATE;
    case KEY_DELETE:
        return ORA_STMT_DELETE;
    case KEY_OPEN: {
        // OPEN c FOR reads a query, whereas OPEN c or OPEN c(1) opens a declared cursor and goes
        // to the general rule. The cursor may be a name or a bind variable.
        const ANTLR3_UINT32 t2 = la(p, 2);
        return (isIdentifier(t2) || t2 == VARIABLE) && la(p, 3) == KEY_FOR ? ORA_STMT_OPEN_FOR
                                                                           : ORA_STMT_OTHER;
    }
    case IDENT:
        return oraWordIs(lt(p, 1), "FORALL") && forallRunsDml(p) ? ORA_STMT_FORALL : ORA_STMT_OTHER;
    default:
        return ORA_STMT_OTHER;
    }
}

namespace {

// The kind word is expected at LA(k), and tables tells whether a table is still possible, which
// holds directly after CREATE and no longer after OR REPLACE or an edition word. CREATE OR REPLACE
// EDITIONABLE PACKAGE is read in three calls: OR at k = 2, EDITIONABLE at 4 and PACKAGE at 5.
enum OraCreateKind createKindAfter(pANTLR3_PARSER p, int k, bool tables)
{
    const auto eof = static_cast<ANTLR3_UINT32>(kEof);
    switch (la(p, k)) {
    case KEY_TABLE:
    case KEY_GLOBAL:
        return tables ? ORA_CREATE_TABLE : ORA_CREATE_NONE;
    case KEY_PROCEDURE:
    case KEY_FUNCTION:
        return ORA_CREATE_PROGRAM;
    case KEY_PACKAGE:
        return ORA_CREATE_PACKAGE;
    case KEY_VIEW:
    case KEY_NO:
    case KEY_FORCE:
    case KEY_EDITIONING:
    case KEY_MATERIALIZED:
        return ORA_CREATE_VIEW;
    case KEY_TRIGGER:
        return ORA_CREATE_TRIGGER;
    case KEY_TYPE: {
        const ANTLR3_UINT32 third = la(p, k + 1);
        if (third != KEY_BODY)
            return isIdentifier(third) ? ORA_CREATE_TYPE : ORA_CREATE_NONE;
        // BODY is also an ordinary name, so the token behind it decides. "CREATE TYPE BODY t" is
        // the body of t, while "CREATE TYPE BODY (" or "CREATE TYPE BODY." declares a type that is
        // called BODY.
        const ANTLR3_UINT32 fourth = la(p, k + 2);
        if (fourth == eof || fourth == SEMICOLON || fourth == LPAREN || fourth == PERIOD)
            return ORA_CREATE_TYPE; // a type named BODY
        return isIdentifier(fourth) ? ORA_CREATE_TYPE_BODY : ORA_CREATE_NONE;
    }
    case KEY_OR:
        // OR counts when it stands directly after CREATE, which k == 2 ensures; it must be
        // followed by REPLACE, and the kind word is then looked for at LA(4).
        return k == 2 && la(p, 3) == KEY_REPLACE ? createKindAfter(p, 4, false) : ORA_CREATE_NONE;
    case IDENT:
        return oraWordIs(lt(p, k), "EDITIONABLE") || oraWordIs(lt(p, k), "NONEDITIONABLE")
                   ? createKindAfter(p, k + 1, false)
                   : ORA_CREATE_NONE;
    default:
        return ORA_CREATE_NONE;
    }
}

// KEY_ELSE at LA(1): after it a run of semicolons; ORA_STOP when the run is even and a token follows,
// ORA_GO_ON when it is odd and a token follows, ORA_ERROR at the end of the input.
int afterElse(pANTLR3_PARSER p)
{
    int k = 2;
    while (la(p, k) == SEMICOLON)
        ++k;
    if (la(p, k) == static_cast<ANTLR3_UINT32>(kEof))
        return ORA_ERROR;
    // With k starting at 2, k - 2 is the number of semicolons. "ELSE x" has none and stops, "ELSE
    // ; x" has one and goes on, "ELSE ;; x" has two and stops again.
    return (k - 2) % 2 == 0 ? ORA_STOP : ORA_GO_ON;
}

} // namespace

enum OraCreateKind oraCreateKind(pANTLR3_PARSER p)
{
    return la(p, 1) == KEY_CREATE ? createKindAfter(p, 2, true) : ORA_CREATE_NONE;
}

// Decides, before each further statement, whether a body goes on, and consumes nothing. The same
// word can mean different things by body: END IF stops an IF body and is an error in a WHEN body,
// END CASE is the other way round, and END followed by anything else is an error in each of them.
int oraBodyLoop(pANTLR3_PARSER p, enum OraBody body)
{
    const auto eof = static_cast<ANTLR3_UINT32>(kEof);
    const ANTLR3_UINT32 t2 = la(p, 2);
    const bool when = body == ORA_BODY_WHEN;
    switch (la(p, 1)) {
    case KEY_ELSIF:
        // ELSIF is an identifier token as well, so in a WHEN body, where it cannot open a branch,
        // it is read as part of a statement. Elsewhere it ends the body, provided that something
        // which can begin a condition follows.
        if (when)
            return ORA_GO_ON;
        return in(itemStartSet(), t2) ? ORA_STOP : ORA_ERROR;
    case KEY_ELSE: {
        const int run = afterElse(p);
        // An odd run of semicolons after ELSE keeps an IF body going but is an error in the other
        // bodies. An even run and the end of the input are answered as afterElse found them.
        if (run == ORA_GO_ON)
            return body == ORA_BODY_IF ? ORA_GO_ON : ORA_ERROR;
        return run;
    }
    case KEY_END:
        if (t2 == KEY_IF)
            return when ? ORA_ERROR : ORA_STOP;
        if (t2 == KEY_CASE)
            return when ? ORA_STOP : ORA_ERROR;
        return ORA_ERROR;
    case KEY_WHEN:
        // WHEN ends a WHEN body when a condition can begin after it. In any other body, or
        // directly before a semicolon, it does not close anything and reading goes on.
        if (t2 == SEMICOLON || !when)
            return ORA_GO_ON;
        return in(itemStartSet(), t2) ? ORA_STOP : ORA_ERROR;
    default:
        // At the end of the input an IF body is incomplete and reports an error; the other bodies
        // just stop.
        if (la(p, 1) == eof)
            return body == ORA_BODY_IF ? ORA_ERROR : ORA_STOP;
        return ORA_GO_ON;
    }
}

int oraDeclareLoop(pANTLR3_PARSER p)
{
    const auto eof = static_cast<ANTLR3_UINT32>(kEof);
    const ANTLR3_UINT32 t1 = la(p, 1);
    if (t1 == eof)
        return ORA_ERROR;
    if (t1 != KEY_BEGIN)
        return ORA_GO_ON;
    // BEGIN ends the declarations when a token follows it, with an even number of semicolons in
    // between: "BEGIN x" and "BEGIN ;; x" stop, while "BEGIN ; x" and a BEGIN that ends the input
    // are errors.
    int k = 2;
    while (la(p, k) == SEMICOLON)
        ++k;
    if (la(p, k) == eof)
        return ORA_ERROR;
    return (k - 2) % 2 == 0 ? ORA_STOP : ORA_ERROR;
}

int oraProgramDeclareLoop(pANTLR3_PARSER p)
{
    static const TypeSet onlyBeforeSemicolon =
        makeSet({KEY_WITH, LPAREN, KEY_BEGIN, KEY_IF, KEY_CASE, KEY_LOOP, KEY_REPEAT, KEY_WHILE, KEY_FOR});
    const ANTLR3_UINT32 t1 = la(p, 1);
    if (t1 == KEY_SELECT || t1 == KEY_BEGIN || t1 == static_cast<ANTLR3_UINT32>(kEof))
        return 0;
    // A word that normally starts a statement or a group ends the declarations, unless a semicolon
    // comes right after it: "LOOP ;" is still read as a declaration, "LOOP x" is not. Any token
    // outside the set goes on.
    return !in(onlyBeforeSemicolon, t1) || la(p, 2) == SEMICOLON;
}

enum OraDeclareItem oraDeclareItem(pANTLR3_PARSER p)
{
    const ANTLR3_UINT32 t1 = la(p, 1);
    const ANTLR3_UINT32 t2 = la(p, 2);
    switch (t1) {
    case KEY_PRAGMA:
        return ORA_DECL_PRAGMA;
    case KEY_CREATE:
        return t2 == SEMICOLON ? ORA_DECL_ANY : ORA_DECL_NONE;
    case KEY_PROCEDURE:
    case KEY_FUNCTION:
        // A second word that cannot name a program makes PROCEDURE or FUNCTION itself the name of
        // a variable, which is possible because both are identifier tokens. oraProgramWord admits
        // names such as DELETE that the lexer does not report as identifiers. CURSOR below is
        // decided in the same way, without those extra words.
        return isIdentifier(t2) || oraProgramWord(t2) ? ORA_DECL_PROGRAM : ORA_DECL_VARIABLE;
    case KEY_CURSOR:
        return isIdentifier(t2) ? ORA_DECL_CURSOR : ORA_DECL_VARIABLE;
    default:
        if (t1 == static_cast<ANTLR3_UINT32>(kEof))
            return ORA_DECL_NONE;
        // TYPE and SUBTYPE are identifier tokens too: a variable whatever follows them.
        return isIdentifier(t1) ? ORA_DECL_VARIABLE : ORA_DECL_ANY;
    }
}

enum OraTriggerBody oraTriggerBody(pANTLR3_PARSER p)
{
    const auto eof = static_cast<ANTLR3_UINT32>(kEof);
    const ANTLR3_UINT32 t1 = la(p, 1);
    switch (t1) {
    case KEY_DECLARE:
    case KEY_BEGIN: {
        // DECLARE or BEGIN opens the body when a token follows after an even number of semicolons,
        // zero included. "BEGIN ; x" has one semicolon and is answered as ORA_TRIGGER_OTHER, and
        // so is a BEGIN at the end of the input.
        int k = 2;
        while (la(p, k) == SEMICOLON)
            ++k;
        if (la(p, k) == eof || (k - 2) % 2 != 0)
            return ORA_TRIGGER_OTHER;
        return t1 == KEY_DECLARE ? ORA_TRIGGER_DECLARE : ORA_TRIGGER_BLOCK;
    }
    case KEY_COMPOUND: {
        const ANTLR3_UINT32 t2 = la(p, 2);
        if (t2 == KEY_TRIGGER)
            return ORA_TRIGGER_COMPOUND;
        return t2 == SEMICOLON || t2 == eof ? ORA_TRIGGER_OTHER : ORA_TRIGGER_ERROR;
    }
    default:
        return t1 == eof ? ORA_TRIGGER_NONE : ORA_TRIGGER_OTHER;
    }
}

int oraTriggerEventAhead(pANTLR3_PARSER p)
{
    const ANTLR3_UINT32 t2 = la(p, 2);
    const bool dml = in(sets()[ORA_SET_DML_EVENT], t2);
    switch (la(p, 1)) {
    case KEY_BEFORE:
    case KEY_AFTER:
        // Events such as LOGON have no token type of their own, so after BEFORE and AFTER an
        // identifier is accepted next to INSERT, UPDATE and DELETE. FOR is stricter and takes just
        // those three, since FOR begins other constructs too.
        return dml || isIdentifier(t2);
    case KEY_INSTEAD:
        return t2 == KEY_OF;
    case KEY_FOR:
        return dml;
    default:
        return 0;
    }
}

int oraReferencingItem(pANTLR3_PARSER p)
{
    pANTLR3_COMMON_TOKEN word = lt(p, 1);
    if (!isIdentifier(la(p, 1)) ||
        !(strcasecmpLT(word, "OLD") || strcasecmpLT(word, "NEW") || strcasecmpLT(word, "PARENT")))
        return 0;
    // Looks for the new name at LA(3) in "OLD AS o" and at LA(2) in "OLD o". A correlation word
    // with no name behind it is not an item.
    return isIdentifier(la(p, la(p, 2) == KEY_AS ? 3 : 2));
}

int oraCaseSelector(pANTLR3_PARSER p)
{
    // These are the infix operators that itemStartSet does not hold. PLUS, MINUS and ASTERISK are
    // absent because they can begin an item and are accepted through start.
    static const TypeSet infix =
        makeSet({EQUAL, SOLIDUS, PERCENT, BIT_AND, BIT_OR, BIT_XOR, AND, OR, LESS, GREATER, LESS_EQUAL,
                 GREATER_EQUAL, NOT_EQUAL, NULL_EQUAL, LSHIFT, RSHIFT, RANGE, EXPO});
    const TypeSet &start = itemStartSet();
    const ANTLR3_UINT32 t1 = la(p, 1);
    if (t1 != KEY_END)
        return in(start, t1);
    // END is both a name and the word that closes a CASE, so what follows has to show that it is
    // an operand. "END WHEN" or "END = 1" makes it a name, while "END ;" answers 0. Since END CASE
    // closes a CASE statement, that pair needs the third token, and an IDENT there, which may be a
    // label, needs the fourth: "END CASE x ;" answers 0.
    const ANTLR3_UINT32 t2 = la(p, 2);
    const bool goesOn2 = t2 == KEY_ELSE || t2 == KEY_WHEN || in(infix, t2);
    if (t2 != KEY_CASE)
        return goesOn2 || t2 == PERIOD || in(start, t2);
    const ANTLR3_UINT32 t3 = la(p, 3);
    const bool goesOn3 = t3 == KEY_ELSE || t3 == KEY_WHEN || in(infix, t3);
    if (t3 != IDENT)
        return goesOn3 || in(start, t3);
    const ANTLR3_UINT32 t4 = la(p, 4);
    return t4 == KEY_ELSE || t4 == KEY_WHEN || t4 == PERIOD || in(infix, t4) || in(start, t4);
}

int oraInsertConditional(pANTLR3_PARSER p)
{
    const ANTLR3_UINT32 t1 = la(p, 1);
    if (t1 == KEY_ALL || t1 == KEY_FIRST)
        return la(p, 2) == KEY_WHEN;
    return t1 == KEY_WHEN;
}

int oraConstraintWord(pANTLR3_COMMON_TOKEN token)
{
    return token && (strcasecmpLT(token, "CONSTRAINT") || strcasecmpLT(token, "PRIMARY") ||
                     strcasecmpLT(token, "FOREIGN") || strcasecmpLT(token, "REFERENCES"));
}

int oraWordIs(pANTLR3_COMMON_TOKEN token, const char *word)
{
    return token && strcasecmpLT(token, word);
}

namespace {

// After COMMA and a clause word or a prefix (LA(2)): the third tokens that go on, those that stop; any
// other third token has no viable alternative.
int afterCommaWord(ANTLR3_UINT32 t2, ANTLR3_UINT32 t3)
{
    static const TypeSet orderStops =
        makeSet({KEY_ORDER, KEY_PROCEDURE, KEY_FUNCTION, KEY_FINAL, KEY_INSTANTIABLE, KEY_MEMBER, KEY_STATIC,
                 KEY_CONSTRUCTOR, KEY_MAP});
    bool goesOn = false;
    switch (t2) {
    case PLUS:
    case MINUS:
    case EXCLAMATION:
    case BIT_NOT:
        goesOn = in(itemStartSet(), t3);
        break;
    case KEY_EXISTS:
    case KEY_ALL:
    case KEY_IN:
        goesOn = t3 == LPAREN;
        break;
    case KEY_ORDER:
        // ORDER in front of a method word begins a member of an object type, as in ORDER MEMBER
        // FUNCTION, so the list is over. Only BY or SIBLINGS makes it the clause.
        if (in(orderStops, t3))
            return ORA_STOP;
        goesOn = t3 == KEY_BY || t3 == KEY_SIBLINGS;
        break;
    case KEY_BULK:
        goesOn = t3 == KEY_COLLECT;
        break;
    case KEY_INTO:
        goesOn = isIdentifier(t3);
        break;
    case KEY_FROM:
        goesOn = isIdentifier(t3) || t3 == KEY_TABLE || t3 == LPAREN;
        break;
    case KEY_FOR:
        goesOn = t3 == KEY_UPDATE;
        break;
    case KEY_UNION:
        goesOn = t3 == KEY_SELECT || t3 == KEY_ALL || t3 == LPAREN;
        break;
    case KEY_INTERSECT:
    case KEY_MINUS:
        goesOn = t3 == KEY_SELECT || t3 == LPAREN;
        break;
    case KEY_LOG:
        goesOn = t3 == SEMICOLON;
        break;
    default:
        return ORA_STOP;
    }
    if (goesOn)
        return ORA_GO_ON;
    // Behind the pair another comma, a closing parenthesis or the end of the input ends the list
    // quietly; any other token is an error. For example ", UNION ALL" goes on, ", UNION )" stops
    // and ", UNION x" is an error.
    return t3 == COMMA || t3 == RPAREN || t3 == static_cast<ANTLR3_UINT32>(kEof) ? ORA_STOP : ORA_ERROR;
}

} // namespace

int oraSelectListLoop(pANTLR3_PARSER p)
{
    const ANTLR3_UINT32 t1 = la(p, 1);
    const auto eof = static_cast<ANTLR3_UINT32>(kEof);
    static const TypeSet listEnds =
        makeSet({KEY_FROM, KEY_FOR, KEY_ORDER, KEY_WITH, KEY_INTO, KEY_UNION, KEY_INTERSECT, KEY_MINUS,
                 KEY_BULK, KEY_LOG, KEY_USING, SEMICOLON, RPAREN, kEof});
    // Without a comma the list is finished, and the only question is whether the next token may
    // follow a select list. The end of the input is in listEnds, so a text that breaks off after
    // an item is not an error here.
    if (t1 != COMMA)
        return in(listEnds, t1) ? ORA_STOP : ORA_ERROR;
    const ANTLR3_UINT32 t2 = la(p, 2);
    const ANTLR3_UINT32 t3 = la(p, 3);
    static const TypeSet tryAfterComma =
        identifierSet() | std::initializer_list<int>{ASTERISK,    KEY_NOT, KEY_CASE, VARIABLE, STRING,
                                                     INTEGER,     FLOAT,   RESERVED, KEY_AND,  KEY_OR,
                                                     KEY_BETWEEN, KEY_IS,  KEY_WITH, COMMA,    RPAREN};
    static const TypeSet afterParen =
        itemStartSet() | std::initializer_list<int>{KEY_SELECT, KEY_FROM, KEY_AS,  KEY_ORDER,
                                                    KEY_BY,     KEY_WITH, KEY_ASC, KEY_DESC};
    // A comma that ends the text goes on, so the item still to be typed is asked for. The words in
    // tryAfterComma answer ORA_TRY, because these few tokens do not settle whether an item can be
    // read.
    if (t2 == eof)
        return ORA_GO_ON;
    if (in(tryAfterComma, t2))
        return ORA_TRY;
    switch (t2) {
    case LPAREN:
        if (in(afterParen, t3))
            return ORA_GO_ON;
        if (t3 == RPAREN)
            return ORA_TRY;
        return t3 == COMMA || t3 == eof ? ORA_STOP : ORA_ERROR;
    case SEMICOLON: {
        // COMMA SEMICOLON: decided again two tokens further on while COMMA SEMICOLON pairs follow.
        ANTLR3_INT32 at = 3;
        while (true) {
            const ANTLR3_UINT32 next = la(p, at);
            if (next == RPAREN)
                return ORA_TRY;
            if (next == eof)
                return ORA_STOP;
            if (next != COMMA)
                return ORA_GO_ON;
            const ANTLR3_UINT32 after = la(p, at + 1);
            if (after == eof)
                return ORA_GO_ON;
            if (after != SEMICOLON)
                return ORA_STOP;
            at += 2;
        }
    }
    default:
        return afterCommaWord(t2, t3);
    }
}

void oraRecoverSelectListEnd(pANTLR3_PARSER p)
{
    // While alternatives are being tried, nothing is reported and no token is passed here; the
    // same early return opens the recoveries further down.
    if (oraFailWhileTrying(p))
        return;
    pANTLR3_BASE_RECOGNIZER rec = recognizer(p);
    rec->reportError(rec);
    // Words that begin their clause only with the word the decision names after them.
    static const TypeSet twoWordClauses =
        makeSet({KEY_ORDER, KEY_FOR, KEY_BULK, KEY_UNION, KEY_INTERSECT, KEY_MINUS});
    // In ", ORDER x" the word after ORDER is neither BY nor SIBLINGS, so the comma and ORDER are
    // both dropped and the recovery starts at x. In ", ORDER BY" the pair is valid, both tokens
    // stay, and the clause can still be read.
    if (la(p, 1) == COMMA && in(twoWordClauses, la(p, 2)) &&
        afterCommaWord(la(p, 2), la(p, 3)) == ORA_ERROR) {
        consume(p);
        consume(p);
    }
    kgsRecoverBefore(p, SEMICOLON);
}

// Unlike the select list this one has no error answer: whatever cannot begin an item after the
// comma ends the list, a comma at the end of the text included. Words that need a partner, such as
// EXISTS or a sign, go on only when it follows.
int oraOrderListLoop(pANTLR3_PARSER p)
{
    if (la(p, 1) != COMMA)
        return ORA_STOP;
    const ANTLR3_UINT32 t2 = la(p, 2);
    const ANTLR3_UINT32 t3 = la(p, 3);
    if (!in(itemStartSet(), t2))
        return ORA_STOP;
    switch (t2) {
    case KEY_ALL:
    case KEY_EXISTS:
    case KEY_IN:
        return t3 == LPAREN ? ORA_GO_ON : ORA_STOP;
    case PLUS:
    case MINUS:
    case EXCLAMATION:
    case BIT_NOT:
        return in(itemStartSet(), t3) ? ORA_GO_ON : ORA_STOP;
    case LPAREN: {
        static const TypeSet afterParen =
            itemStartSet() | std::initializer_list<int>{KEY_SELECT, KEY_FROM, KEY_AS,  KEY_ORDER,
                                                        KEY_BY,     KEY_WITH, KEY_ASC, KEY_DESC};
        if (in(afterParen, t3))
            return ORA_GO_ON;
        return t3 == RPAREN ? ORA_TRY : ORA_STOP;
    }
    default:
        return ORA_TRY;
    }
}

int oraFromCommaLoop(pANTLR3_PARSER p)
{
    if (la(p, 1) != COMMA)
        return ORA_STOP;
    const ANTLR3_UINT32 t2 = la(p, 2);
    const ANTLR3_UINT32 t3 = la(p, 3);
    if (isIdentifier(t2))
        return ORA_TRY;
    // TABLE must be followed by its parenthesis, and an opening parenthesis by a query, another
    // group, TABLE or a name. A comma with anything else behind it is left unread.
    if (t2 == KEY_TABLE)
        return t3 == LPAREN ? ORA_GO_ON : ORA_STOP;
    if (t2 == LPAREN)
        return t3 == KEY_SELECT || t3 == KEY_WITH || t3 == KEY_TABLE || t3 == LPAREN || isIdentifier(t3)
                   ? ORA_GO_ON
                   : ORA_STOP;
    return ORA_STOP;
}

int oraQueryAhead(pANTLR3_PARSER p, int k, int minParens)
{
    int parens = 0;
    // Counts the parentheses in front of the first other token. With k = 1 and minParens = 1,
    // "((SELECT" answers 1 while "SELECT" and "(a" answer 0. Callers that pass 0 accept a bare
    // query too.
    while (la(p, k) == LPAREN) {
        ++parens;
        ++k;
    }
    const ANTLR3_UINT32 t = la(p, k);
    return parens >= minParens && (t == KEY_SELECT || t == KEY_WITH);
}

namespace {

// Whether ALL, ANY or SOME stands at LA(k).
bool quantifierAt(pANTLR3_PARSER p, int k)
{
    const ANTLR3_UINT32 t = la(p, k);
    // ANY is on the engine's reserved list, SOME is not.
    return t == KEY_ALL || ((t == IDENT || t == RESERVED) && oraAnyOrSome(lt(p, k)));
}

} // namespace

int oraComparedQueryAhead(pANTLR3_PARSER p, int k)
{
    // For "= ANY (SELECT ...)" with k behind the operator, the quantifier is stepped over first.
    // One parenthesis is the least required, because a comparison cannot be followed by a bare
    // SELECT.
    return oraQueryAhead(p, quantifierAt(p, k) ? k + 1 : k, 1);
}

int oraQueryItemAhead(pANTLR3_PARSER parser)
{
    // The callback judges the token at LA(1): a token that may follow a select item, AS, a name
    // that would be the alias, PIVOT, UNPIVOT or VERSIONS. A PLUS there answers 0, since the query
    // would be one operand of a longer expression.
    return kgsQueryItemAhead(parser, LPAREN, RPAREN, [](pANTLR3_PARSER p) {
        const ANTLR3_UINT32 next = la(p, 1);
        return in(sets()[ORA_SET_SELECT_EXPR_FOLLOW], next) || next == KEY_AS || isIdentifier(next) ||
                       next == KEY_PIVOT || next == KEY_UNPIVOT || next == KEY_VERSIONS
                   ? 1
                   : 0;
    });
}

namespace {

// The position after a possibly qualified name starting at LA(k) (qualifiers are taken while an
// identifier and a period follow), or 0 when no name is there.
int nameEnd(pANTLR3_PARSER p, int k)
{
    // For "a.b.c(" starting at 1 the position moves to 3 and 5, and the answer is 6, the
    // parenthesis. For "a." followed by a keyword that is no name the answer is 0, so an
    // unfinished qualifier does not pass for a name.
    while (isIdentifier(la(p, k)) && la(p, k + 1) == PERIOD)
        k += 2;
    return isIdentifier(la(p, k)) ? k + 1 : 0;
}

} // namespace

int oraElemAhead(pANTLR3_PARSER p, enum OraElemForm form)
{
    const ANTLR3_UINT32 t1 = la(p, 1);
    switch (form) {
    case ORA_ELEM_QUANTIFIED_QUERY:
        if (t1 == KEY_NOT)
            return la(p, 2) == KEY_EXISTS && oraQueryAhead(p, 3, 1);
        return (t1 == KEY_EXISTS || quantifierAt(p, 1)) && oraQueryAhead(p, 2, 1);
    case ORA_ELEM_IN_QUERY:
    case ORA_ELEM_IN_LIST: {
        // NOT IN shifts every later position by one: the parenthesis is expected at LA(3) instead
        // of LA(2). The query form also needs SELECT or WITH inside, while the list form accepts
        // any contents, so it matches a query as well.
        const int in = t1 == KEY_NOT ? 2 : 1;
        if (la(p, in) != KEY_IN)
            return 0;
        return form == ORA_ELEM_IN_QUERY ? oraQueryAhead(p, in + 1, 1) : la(p, in + 1) == LPAREN;
    }
    case ORA_ELEM_OUTER_JOIN: {
        const int k = nameEnd(p, 1);
        return k && la(p, k) == LPAREN && la(p, k + 1) == PLUS && la(p, k + 2) == RPAREN;
    }
    case ORA_ELEM_CALL: {
        // A reserved word can be called but not qualified, so its parenthesis must be at LA(2).
        // When there is no name k is 0, and the test of k in the answer discards what inside read.
        // "f(SELECT" and an "f(" that ends the text are not calls.
        const int k = t1 == RESERVED ? 2 : nameEnd(p, 1);
        const ANTLR3_UINT32 inside = la(p, k + 1);
        return k && la(p, k) == LPAREN && inside != KEY_SELECT && inside != static_cast<ANTLR3_UINT32>(kEof);
    }
    case ORA_ELEM_NAME:
        return nameEnd(p, 1) != 0;
    case ORA_ELEM_MEMBER: {
        const pANTLR3_COMMON_TOKEN before = lt(p, -1);
        const ANTLR3_UINT32 previous = before ? before->getType(before) : 0;
        // After a call or a group, or after the field a step before it reached.
        if (t1 == PERIOD)
            return (previous == RPAREN || wordToken(before)) && memberName(lt(p, 1), lt(p, 2));
        // Here the period is already consumed, and EXISTS or DELETE is the collection method
        // behind it, as in t.EXISTS(1).
        return (t1 == KEY_EXISTS || t1 == KEY_DELETE) && previous == PERIOD;
    }
    case ORA_ELEM_TYPE_TEST: {
        const pANTLR3_COMMON_TOKEN before = lt(p, -1);
        if (!before)
            return 0;
        const ANTLR3_UINT32 previous = before->getType(before);
        // Covers IS OF, IS NOT OF, MEMBER OF and SUBMULTISET OF, and below it IS A SET. The
        // decision rests on the token already consumed, so it holds right after that word and
        // nowhere else.
        if (t1 == KEY_OF)
            return previous == KEY_IS || previous == KEY_NOT || previous == KEY_MEMBER ||
                   (previous == IDENT && oraWordIs(before, "SUBMULTISET"));
        return t1 == KEY_SET && previous == IDENT && oraWordIs(before, "A");
    }
    }
    return 0;
}

void oraNamesAfterDots(pANTLR3_PARSER p)
{
    la(p, 1); // fills the buffer
    pANTLR3_VECTOR tokens = static_cast<pANTLR3_COMMON_TOKEN_STREAM>(p->tstream->super)->tokens;
    // Changes the buffered tokens themselves, so it has to run before the rules look at them. In
    // "e.ORDER" the keyword becomes IDENT, while in "e. ORDER" it stays the start of a clause.
    // RESERVED, EXISTS and DELETE keep their types because the member and call decisions test for
    // them. Starting at 1 gives each word a predecessor and makes a buffer of one token a no-op.
    for (ANTLR3_UINT32 i = 1; i < tokens->count; ++i) {
        auto *dot = static_cast<pANTLR3_COMMON_TOKEN>(tokens->get(tokens, i - 1));
        auto *word = static_cast<pANTLR3_COMMON_TOKEN>(tokens->get(tokens, i));
        const ANTLR3_UINT32 type = word->getType(word);
        if (dot->getType(dot) == PERIOD && !isIdentifier(type) && type != RESERVED && type != KEY_EXISTS &&
            type != KEY_DELETE && wordToken(word) && adjacent(dot, word))
            word->setType(word, IDENT);
    }
}

int oraJoinAhead(pANTLR3_PARSER p)
{
    const ANTLR3_UINT32 t1 = la(p, 1);
    const ANTLR3_UINT32 t2 = la(p, 2);
    // LEFT, FULL, INNER and the others are names as well, so the first word alone proves nothing:
    // "LEFT JOIN" and "LEFT OUTER" begin a join, while a LEFT followed by WHERE can be an alias.
    switch (t1) {
    case KEY_JOIN:
        // A JOIN the text ends with is the next join being typed.
        return isIdentifier(t2) || t2 == KEY_TABLE || t2 == LPAREN || t2 == static_cast<ANTLR3_UINT32>(kEof);
    case KEY_INNER:
    case KEY_CROSS:
        return t2 == KEY_JOIN;
    case KEY_NATURAL:
        return t2 == KEY_JOIN || t2 == KEY_INNER || t2 == KEY_FULL || t2 == KEY_LEFT || t2 == KEY_RIGHT;
    case KEY_FULL:
    case KEY_LEFT:
    case KEY_RIGHT:
        return t2 == KEY_JOIN || t2 == KEY_OUTER;
    case KEY_PARTITION:
        return t2 == KEY_BY;
    default:
        return 0;
    }
}

void oraJoinLinkName(pANTLR3_PARSER p, pANTLR3_COMMON_TOKEN link)
{
    pANTLR3_COMMON_TOKEN last = lt(p, -1);
    if (!link || !last || last == link)
        return;
    pANTLR3_VECTOR tokens = static_cast<pANTLR3_COMMON_TOKEN_STREAM>(p->tstream->super)->tokens;
    pANTLR3_STRING text = link->getText(link);
    if (!text)
        return;
    // Appends the tokens after the link up to the last one consumed, so "db", "." and "world"
    // become the single text "db.world" on the link token. Tokens off the default channel are left
    // out. When the link was itself the last token there is nothing to add, and the early return
    // above leaves its text alone.
    for (ANTLR3_MARKER i = link->getTokenIndex(link) + 1; i <= last->getTokenIndex(last); ++i) {
        auto *part = static_cast<pANTLR3_COMMON_TOKEN>(tokens->get(tokens, static_cast<ANTLR3_UINT32>(i)));
        if (part->getChannel(part) == ANTLR3_TOKEN_DEFAULT_CHANNEL)
            text->appendS(text, part->getText(part));
    }
    link->setText(link, text);
}

int oraTimingPointAhead(pANTLR3_PARSER p)
{
    const ANTLR3_UINT32 t1 = la(p, 1);
    const ANTLR3_UINT32 t3 = la(p, 3);
    // STATEMENT and EACH are plain identifiers here, so the third token confirms the form: "BEFORE
    // STATEMENT IS" has IS there and "AFTER EACH ROW" has ROW.
    return (t1 == KEY_BEFORE || t1 == KEY_AFTER) && isIdentifier(la(p, 2)) && (t3 == KEY_IS || t3 == KEY_ROW);
}

int oraFlashbackBoundEnds(pANTLR3_PARSER p, int lower)
{
    const ANTLR3_UINT32 t1 = la(p, 1);
    if (lower && t1 == KEY_AND)
        return 1;
    if (!isIdentifier(t1))
        return 0;
    // A unit after a string ('1' HOUR) and a name after a period belong to the bound.
    pANTLR3_COMMON_TOKEN before = lt(p, -1);
    const ANTLR3_UINT32 previous = before ? before->getType(before) : 0;
    if (previous == STRING || previous == PERIOD)
        return 0;
    // A name ends the bound when something that may follow a table stands behind it, since the
    // name is then the table's alias. In "SCN 5 t WHERE" the t qualifies; in "SCN a + 1" the a is
    // followed by an operator and belongs to the bound.
    return in(sets()[ORA_SET_FROM_ELEM_FOLLOW], la(p, 2));
}

int oraColumnForm(pANTLR3_PARSER p)
{
    static const TypeSet afterName =
        identifierSet() | std::initializer_list<int>{KEY_FROM, KEY_AS,    KEY_FOR,       KEY_ORDER, KEY_WITH,
                                                     KEY_INTO, KEY_UNION, KEY_INTERSECT, KEY_MINUS, KEY_BULK,
                                                     KEY_LOG,  SEMICOLON, COMMA,         RPAREN,    kEof};
    // Steps over name and period in pairs. "a.b.*" answers 2, "a.b" before a comma, a clause word
    // or an alias answers 1, and "a + b" answers 0, which leaves it to the expression rules.
    ANTLR3_INT32 at = 1;
    while (true) {
        const ANTLR3_UINT32 t = la(p, at);
        if (t == ASTERISK)
            return 2;
        if (!isIdentifier(t))
            return 0;
        if (la(p, at + 1) != PERIOD)
            return in(afterName, la(p, at + 1)) ? 1 : 0;
        at += 2;
    }
}

int oraTableStarts(pANTLR3_PARSER p)
{
    const ANTLR3_UINT32 t1 = la(p, 1);
    const ANTLR3_UINT32 t2 = la(p, 2);
    if (t1 == KEY_TABLE)
        return t2 == LPAREN;
    if (t1 == KEY_ONLY)
        return t2 == LPAREN || t2 == PERIOD || t2 == static_cast<ANTLR3_UINT32>(kEof);
    return isIdentifier(t1);
}

int oraTableAlias(pANTLR3_PARSER p)
{
    const ANTLR3_UINT32 t = la(p, 1);
    if (t == KEY_AS)
        return 1;
    // In "FROM a LEFT JOIN b" the word LEFT is an identifier token, yet taking it as the alias of
    // a would lose the join, so join words need an explicit AS.
    return isIdentifier(t) && !in(sets()[ORA_SET_JOIN_WORD], t);
}

namespace {

// An alias after a parenthesised join list or an expression: the join words are names too, so they are
// an alias unless a join begins there. follow: the tokens after which a word is an alias at the end.
int aliasBeforeJoins(pANTLR3_PARSER p, const TypeSet &follow)
{
    const ANTLR3_UINT32 t1 = la(p, 1);
    const ANTLR3_UINT32 t2 = la(p, 2);
    const TypeSet &joinWord = sets()[ORA_SET_JOIN_WORD];
    if (t1 == KEY_AS)
        return 1;
    // PARTITION is an alias when a clause or another join word follows. Before BY it opens a
    // partitioned join and is not taken.
    if (t1 == KEY_PARTITION)
        return in(follow, t2) || in(joinWord, t2);
    if (t1 == KEY_JOIN) {
        // A JOIN in front of a clause or of a word like LEFT is an alias, as a table must follow a
        // real one. "JOIN JOIN t" reads the first as the alias and the second as the join, and
        // "JOIN PARTITION BY" has the alias JOIN before a partitioned join. "JOIN t" alone falls
        // through to 0.
        if (in(follow, t2) || (in(joinWord, t2) && t2 != KEY_JOIN && t2 != KEY_PARTITION))
            return 1;
        const ANTLR3_UINT32 t3 = la(p, 3);
        if (t2 == KEY_PARTITION)
            return t3 == KEY_BY;
        if (t2 == KEY_JOIN)
            return t3 == KEY_TABLE || t3 == LPAREN || isIdentifier(t3);
        return 0;
    }
    return isIdentifier(t1);
}

} // namespace

int oraParenListAlias(pANTLR3_PARSER p)
{
    static const TypeSet clauseAfter = makeSet(
        {kEof, KEY_ON, KEY_FOR, KEY_ORDER, KEY_GROUP, KEY_CONNECT, KEY_START, KEY_WITH, KEY_WHERE, KEY_HAVING,
         KEY_UNION, KEY_INTERSECT, KEY_MINUS, SEMICOLON, COMMA, RPAREN, KEY_LOG, KEY_MODEL});
    return aliasBeforeJoins(p, clauseAfter);
}

int oraExprAlias(pANTLR3_PARSER p, int condition)
{
    // A join's leading word after a condition begins the next join (LEFT OUTER JOIN, NATURAL FULL ...),
    // and so does a JOIN the text ends with, the join's table not typed yet.
    const ANTLR3_UINT32 t1 = la(p, 1);
    // JOIN and PARTITION are kept out of this test because aliasBeforeJoins examines more tokens
    // for them. The other join words are no alias as soon as their second word completes a join.
    if (t1 != KEY_JOIN && t1 != KEY_PARTITION && in(sets()[ORA_SET_JOIN_START], t1) && oraJoinAhead(p))
        return 0;
    if (condition && t1 == KEY_JOIN && la(p, 2) == static_cast<ANTLR3_UINT32>(kEof))
        return 0;
    return aliasBeforeJoins(p, sets()[ORA_SET_EXPR_FOLLOW]);
}

int oraAnyOrSome(pANTLR3_COMMON_TOKEN token)
{
    return token && (strcasecmpLT(token, "ANY") || strcasecmpLT(token, "SOME"));
}

ANTLR3_UINT32 oraNextStart(pANTLR3_PARSER p)
{
    return kgsNextStart(p);
}

ANTLR3_UINT32 oraStartOf(pANTLR3_PARSER p, pANTLR3_COMMON_TOKEN token)
{
    return kgsStartOf(p, token);
}

ANTLR3_UINT32 oraLastStop(pANTLR3_PARSER p)
{
    return kgsLastStop(p);
}

pANTLR3_BASE_TREE oraScopeNode(pANTLR3_PARSER p, pANTLR3_BASE_TREE_ADAPTOR adaptor, ANTLR3_UINT32 begin)
{
    return kgsScopeNode(p, adaptor, SCOPE, begin);
}

pANTLR3_BASE_TREE oraQueryRead(pANTLR3_PARSER p, ANTLR3_MARKER mark, pANTLR3_BASE_TREE query)
{
    pANTLR3_INT_STREAM tokens = p->tstream->istream;
    // Gives the tree back only if the stream has moved past mark, so a query rule that read no
    // token yields null instead of an empty query.
    return tokens->index(tokens) > mark ? query : nullptr;
}

pANTLR3_BASE_TREE oraProgramScopeNode(pANTLR3_PARSER p, pANTLR3_BASE_TREE_ADAPTOR adaptor,
                                      ANTLR3_UINT32 begin, pANTLR3_BASE_TREE body)
{
    pANTLR3_BASE_TREE scope = oraScopeNode(p, adaptor, begin);
    // A nil body has no token of its own to ask. When the body's keyword carries an open range,
    // its end was not found, and the scope around it is made open from begin as well, so the outer
    // range does not close before the inner one.
    pANTLR3_COMMON_TOKEN keyword = body && !body->isNilNode(body) ? body->getToken(body) : nullptr;
    if (keyword && korvane::antlr::storedTokenRange(keyword).end == korvane::antlr::kOpenEnd)
        kgsSetOpenRange(scope->getToken(scope), begin);
    return scope;
}

void oraSetRange(pANTLR3_COMMON_TOKEN token, ANTLR3_UINT32 start, ANTLR3_UINT32 end)
{
    kgsSetRange(token, start, end);
}

void oraSetOpenRange(pANTLR3_COMMON_TOKEN token, ANTLR3_UINT32 start)
{
    kgsSetOpenRange(token, start);
}

void oraSetRangeEnd(pANTLR3_COMMON_TOKEN token, ANTLR3_UINT32 end)
{
    kgsSetRangeEnd(token, end);
}

void oraSetFlag(pANTLR3_BASE_TREE scope, int flag)
{
    kgsSetFlag(scope, flag);
}

ANTLR3_UINT32 oraFromEnd(pANTLR3_PARSER p, ANTLR3_UINT32 start)
{
    // At the end of the input there is no next token to measure from, and the answer falls back to
    // start. Otherwise it is the last position before the next token, so blanks after the FROM
    // clause belong to it.
    if (atEnd(p))
        return start;
    return oraNextStart(p) - 1;
}

ANTLR3_UINT32 oraConditionEnd(pANTLR3_PARSER p, pANTLR3_COMMON_TOKEN keyword, ANTLR3_UINT32 errors)
{
    pANTLR3_COMMON_TOKEN last = lt(p, -1);
    const ANTLR3_UINT32 type = last ? last->getType(last) : 0;
    // No condition ends in an operator: one there awaits its operand.
    const bool open = last == keyword || oraErrorCount(p) > errors || in(operatorSet(), type) ||
                      type == KEY_AND || type == KEY_OR || type == KEY_NOT;
    return open ? kgsBeforeNext(p) : oraLastStop(p);
}

ANTLR3_UINT32 oraErrorCount(pANTLR3_PARSER p)
{
    return recognizer(p)->state->errorCount;
}

void oraTakeRun(pANTLR3_PARSER p, pANTLR3_BASE_TREE_ADAPTOR adaptor, pANTLR3_BASE_TREE root,
                ANTLR3_UINT32 type)
{
    // Nodes are made only outside a trial, but the tokens are consumed in either case; otherwise a
    // trial would stand at a different token than the real pass.
    const bool live = recognizer(p)->state->backtracking == 0;
    while (la(p, 1) == type) {
        if (live)
            adaptor->addChild(adaptor, root, adaptor->create(adaptor, lt(p, 1)));
        consume(p);
    }
}

void oraSkipToEnd(pANTLR3_PARSER p)
{
    kgsSkipToEnd(p);
}

void oraSkipUntil(pANTLR3_PARSER p, enum OraTokenSet set)
{
    skipUntil(p, sets()[set]);
}

int oraBalancedSkip(pANTLR3_PARSER p, enum OraTokenSet set)
{
    return balancedSkip(p, sets()[set]);
}

void oraSkipProgramOptions(pANTLR3_PARSER p)
{
    // balancedSkip does not start when LA(1) is already a stop, and AS is one. An AS between SELF
    // and RESULT at the very beginning therefore has to be taken before it.
    takeSelfAsResult(p);
    balancedSkip(p, sets()[ORA_SET_HEADER_STOP], [p] { takeSelfAsResult(p); });
}

int oraSkipReturnType(pANTLR3_PARSER p, int inType, ANTLR3_UINT32 *begin)
{
    static const std::initializer_list<const char *> optionWords = {
        "AUTHID", "DETERMINISTIC", "PARALLEL_ENABLE", "AGGREGATE", "PIPELINED", "RESULT_CACHE"};
    static const std::initializer_list<const char *> typeWords = {"EXTERNAL"};
    static const TypeSet stops = makeSet({KEY_IS, KEY_AS, SEMICOLON});
    // Inside a type's member list a return type also ends at the comma before the next member or
    // at the list's closing parenthesis. A stand-alone program has neither, so there the two are
    // passed like other text.
    static const TypeSet typeStops = makeSet({KEY_IS, KEY_AS, COMMA, RPAREN, SEMICOLON});
    const auto &words = inType ? typeWords : optionWords;
    *begin = oraNextStart(p);
    bool consumed = false;
    // Takes one token at a time, because the option words have no token types and each has to be
    // compared by text. For "VARCHAR2(10) DETERMINISTIC IS" the name and its group are passed, the
    // loop breaks at DETERMINISTIC and the answer is 1. An option word at the very start answers
    // 0: no type was written.
    while (!atEnd(p) && !in(inType ? typeStops : stops, la(p, 1))) {
        pANTLR3_COMMON_TOKEN next = lt(p, 1);
        bool word = false;
        for (const char *w : words)
            word = word || strcasecmpLT(next, w);
        if (word)
            break;
        consume(p);
        if (la(p, 1) == LPAREN)
            skipGroup(p);
        takeSelfAsResult(p);
        consumed = true;
    }
    return consumed;
}

int oraSkipText(pANTLR3_PARSER p, enum OraTokenSet set, ANTLR3_UINT32 *begin)
{
    *begin = oraNextStart(p);
    const TypeSet &stop = sets()[set];
    // A CASE is passed as a unit because its END may be in stop. With ORA_SET_DECLARE_STOP, "x :=
    // CASE WHEN a THEN 1 END;" would otherwise halt at the END of the expression instead of the
    // semicolon.
    const TypeSet passStops = stop | std::initializer_list<int>{LPAREN, KEY_CASE};
    bool consumed = false;
    while (!atEnd(p) && !in(stop, la(p, 1))) {
        skipUntil(p, passStops);
        if (la(p, 1) == LPAREN)
            skipGroup(p);
        else if (la(p, 1) == KEY_CASE)
            skipCase(p);
        consumed = true;
    }
    return consumed;
}

void oraSkipSearchAndCycle(pANTLR3_PARSER p)
{
    static const TypeSet setStops = makeSet({KEY_SET, SEMICOLON});
    for (;;) {
        pANTLR3_COMMON_TOKEN word = lt(p, 1);
        const bool search = word && strcasecmpLT(word, "SEARCH");
        if (!search && !(word && strcasecmpLT(word, "CYCLE")))
            return;
        // SEARCH ... BY keys SET column; CYCLE keys SET column TO value DEFAULT value.
        skipUntil(p, setStops);
        if (la(p, 1) != KEY_SET)
            return;
        // The first consume takes SET and the second the column name. That completes a SEARCH
        // clause, and the loop returns to see whether a CYCLE follows.
        consume(p);
        consume(p);
        // The four tokens are TO, a value, DEFAULT and a value. The count assumes that each value
        // is one token, and a semicolon or the end breaks it off early, so a half-typed CYCLE does
        // not reach into the next statement.
        if (!search)
            for (int i = 0; i < 4 && !atEnd(p) && la(p, 1) != SEMICOLON; ++i)
                consume(p);
    }
}

int oraTypeBodyMethod(pANTLR3_PARSER p)
{
    // A method is recognised by a pair of words: a modifier with any method word after it, or a
    // kind followed by another kind, PROCEDURE or FUNCTION. "MAP MEMBER", "NOT FINAL" and "MEMBER
    // FUNCTION" answer 1, and "MEMBER x" answers 0.
    static const TypeSet modifiers = makeSet({KEY_OVERRIDING, KEY_FINAL, KEY_INSTANTIABLE});
    static const TypeSet afterModifier = sets()[ORA_SET_METHOD_START];
    static const TypeSet afterKind =
        makeSet({KEY_CREATE, KEY_ORDER, KEY_PROCEDURE, KEY_FUNCTION, KEY_FINAL, KEY_INSTANTIABLE, KEY_MEMBER,
                 KEY_STATIC, KEY_CONSTRUCTOR, KEY_MAP});
    static const TypeSet kinds = makeSet({KEY_ORDER, KEY_MEMBER, KEY_STATIC, KEY_CONSTRUCTOR, KEY_MAP});
    const ANTLR3_UINT32 t1 = la(p, 1);
    const ANTLR3_UINT32 t2 = la(p, 2);
    // Any other pair, a misspelt word after a modifier among them, is a member passed over.
    switch (t1) {
    case KEY_CREATE:
        return t2 == KEY_OR || t2 == KEY_PROCEDURE || t2 == KEY_FUNCTION;
    case KEY_PROCEDURE:
    case KEY_FUNCTION:
        return isIdentifier(t2);
    case KEY_NOT:
        return in(modifiers, t2);
    default:
        if (in(modifiers, t1))
            return in(afterModifier, t2);
        return in(kinds, t1) && in(afterKind, t2);
    }
}

void oraSkipToBody(pANTLR3_PARSER p)
{
    static const TypeSet bodyStart = makeSet({KEY_SELECT, KEY_INSERT, KEY_CREATE, KEY_BEGIN, KEY_IF, KEY_CASE,
                                              KEY_REPEAT, KEY_WHILE, KEY_FOR, KEY_LOOP, SEMICOLON});
    skipUntil(p, bodyStart);
}

void oraSkipErrorLogging(pANTLR3_PARSER p)
{
    static const TypeSet ends = makeSet({KEY_SELECT, KEY_INTO, LPAREN, SEMICOLON});
    while (!atEnd(p) && !in(ends, la(p, 1))) {
        skipUntil(p, ends);
        // A group without a SELECT is part of the logging clause and is passed. One that begins
        // with SELECT stays, and because LPAREN is in ends the loop then finishes in front of the
        // query.
        if (la(p, 1) == LPAREN && la(p, 2) != KEY_SELECT)
            skipGroup(p);
    }
}

void oraSkipTableBody(pANTLR3_PARSER p)
{
    balancedSkip(p, sets()[ORA_SET_VIEW_OPTION_STOP], [p] {
        // An AS that no query follows (one of a storage clause) belongs to the body.
        const ANTLR3_UINT32 t2 = la(p, 2);
        if (la(p, 1) == KEY_AS && t2 != KEY_WITH && t2 != KEY_SELECT &&
            !(t2 == LPAREN && la(p, 3) == KEY_SELECT))
            consume(p);
    });
}

// When the answer is 0 begin is not written, so a caller may use it only after a 1. oraTextScope
// follows the same rule: it ignores begin when have is 0.
int oraDeclarationStart(pANTLR3_PARSER p, ANTLR3_UINT32 *begin)
{
    pANTLR3_COMMON_TOKEN next = lt(p, 1);
    if (!next || next->getCharPositionInLine(next) == -1)
        return 0;
    *begin = oraNextStart(p);
    return 1;
}

pANTLR3_BASE_TREE oraTextScope(pANTLR3_PARSER p, pANTLR3_BASE_TREE_ADAPTOR adaptor, int have,
                               ANTLR3_UINT32 begin, int strict)
{
    if (!have)
        return nullptr;
    const ANTLR3_UINT32 end = oraLastStop(p);
    // Both positions are inclusive, so begin == end is a text of one character. The strict form
    // rejects that as well, and either form rejects a range whose last consumed token lies before
    // begin, which means nothing was read.
    if (strict ? end <= begin : end < begin)
        return nullptr;
    return oraScopeNode(p, adaptor, begin);
}

void oraRewindOverSemicolon(pANTLR3_PARSER p, ANTLR3_MARKER mark)
{
    // When the token just matched is the semicolon, the stream returns to mark so the semicolon
    // can still end the statement for the surrounding rule. Everything read since mark is read
    // again, so mark belongs directly before that token.
    pANTLR3_COMMON_TOKEN matched = lt(p, -1);
    if (matched && matched->getType(matched) == SEMICOLON)
        p->tstream->istream->rewind(p->tstream->istream, mark);
}

void oraRewindOverClauseEnd(pANTLR3_PARSER p, ANTLR3_MARKER mark)
{
    pANTLR3_COMMON_TOKEN matched = lt(p, -1);
    if (matched && in(sets()[ORA_SET_CLAUSE_STOP], matched->getType(matched)))
        p->tstream->istream->rewind(p->tstream->istream, mark);
}

void oraRandomStatementRest(pANTLR3_PARSER p, ANTLR3_MARKER mark)
{
    pANTLR3_COMMON_TOKEN matched = lt(p, -1);
    if (matched && matched->getType(matched) == SEMICOLON) {
        p->tstream->istream->rewind(p->tstream->istream, mark);
        return;
    }
    skipUntil(p, sets()[ORA_SET_SEMICOLON]);
}

void oraSkipParenContents(pANTLR3_PARSER p)
{
    static const TypeSet stops = makeSet({RPAREN, SEMICOLON});
    // Groups inside are passed whole, so the RPAREN that halts the skip is the one closing the
    // group the parser is in. It is left for the rule to match.
    balancedSkip(p, stops);
}

int oraPassParenContents(pANTLR3_PARSER p)
{
    oraSkipParenContents(p);
    return 1;
}

void oraSkipModel(pANTLR3_PARSER p)
{
    static const TypeSet ends = makeSet(
        {KEY_ORDER, KEY_FOR, KEY_WITH, KEY_UNION, KEY_INTERSECT, KEY_MINUS, KEY_LOG, RPAREN, SEMICOLON});
    while (!atEnd(p) && !in(ends, la(p, 1))) {
        // The inner stop set holds LPAREN and ends does not: the skip pauses at a group to pass
        // it, but a group does not finish the clause.
        skipUntil(p, sets()[ORA_SET_MODEL_STOP]);
        if (la(p, 1) == LPAREN)
            skipGroup(p);
        // MODEL has an ORDER and a FOR of its own. "SEQUENTIAL ORDER" and a FOR without UPDATE
        // belong to it and are consumed, while ORDER BY and FOR UPDATE stay and end the loop.
        if (la(p, 1) == KEY_ORDER && la(p, 2) != KEY_BY)
            consume(p);
        if (la(p, 1) == KEY_FOR && la(p, 2) != KEY_UPDATE)
            consume(p);
    }
}

void oraSkipRestriction(pANTLR3_PARSER p)
{
    oraSkipParenContents(p);
}

int oraFailWhileTrying(pANTLR3_PARSER p)
{
    return kgsFailWhileTrying(p);
}

void oraRecoverPass(pANTLR3_PARSER p, enum OraTokenSet set)
{
    if (oraFailWhileTrying(p))
        return;
    pANTLR3_BASE_RECOGNIZER rec = recognizer(p);
    // A later pass standing where an earlier one stopped, on a token it stops at too: the runtime's
    // recovery would consume that token, the next clause's first word.
    if (in(sets()[set], la(p, 1)) &&
        rec->state->lastErrorIndex == p->tstream->istream->index(p->tstream->istream)) {
        // This path returns before the report and the recovery below, so the flags are cleared by
        // hand. Left set, they would make the rule count as failed although the parser stands at a
        // usable token.
        rec->state->error = ANTLR3_FALSE;
        rec->state->failed = ANTLR3_FALSE;
        return;
    }
    rec->reportError(rec);
    skipUntil(p, sets()[set]);
    kgsRecoverBefore(p, SEMICOLON);
}

void oraRecoverPassWith(pANTLR3_PARSER p, enum OraTokenSet set, int more1, int more2)
{
    if (oraFailWhileTrying(p))
        return;
    pANTLR3_BASE_RECOGNIZER rec = recognizer(p);
    rec->reportError(rec);
    skipUntil(p, sets()[set] | std::initializer_list<int>{more1, more2});
    kgsRecoverBefore(p, SEMICOLON);
}

void oraRecoverElement(pANTLR3_PARSER p)
{
    if (oraFailWhileTrying(p))
        return;
    pANTLR3_BASE_RECOGNIZER rec = recognizer(p);
    rec->reportError(rec);
    skipUntil(p, sets()[ORA_SET_ELEM_RECOVER]);
    // An operator is handed to the runtime's recovery. At a clause word, a comma or a semicolon
    // nothing more is done, and the token stays for the surrounding rules.
    if (in(operatorSet(), la(p, 1)))
        rec->recover(rec);
}

void oraReportOnly(pANTLR3_PARSER p)
{
    kgsReportOnly(p);
}

void oraSkipCondition(pANTLR3_PARSER p, ANTLR3_UINT32 stop)
{
    kgsReportOnly(p);
    // Groups are passed whole, so a stop word inside parentheses does not end the condition. The
    // semicolon is always added, which bounds the skip to the current statement when the stop word
    // is missing.
    balancedSkip(p, makeSet({static_cast<int>(stop), SEMICOLON}));
}

int oraConditionOpen(pANTLR3_PARSER p, ANTLR3_UINT32 stop)
{
    // Consumes nothing. With KEY_LOOP as stop, "a < f(b) LOOP" answers 0, and "a < (b ;" meets the
    // semicolon first, reports the error and answers 1. A closing parenthesis too many is ignored,
    // so it cannot take the depth below zero and hide the stop word.
    int depth = 0;
    for (ANTLR3_INT32 k = 1;; ++k) {
        const ANTLR3_UINT32 t = la(p, k);
        if (t == static_cast<ANTLR3_UINT32>(ANTLR3_TOKEN_EOF) || t == SEMICOLON) {
            kgsReportOnly(p);
            return 1;
        }
        if (t == LPAREN)
            ++depth;
        else if (t == RPAREN && depth > 0)
            --depth;
        else if (t == stop && depth == 0)
            return 0;
    }
}

int oraConditionHoldsQuery(pANTLR3_PARSER p, ANTLR3_UINT32 stop)
{
    int depth = 0;
    for (ANTLR3_INT32 k = 1;; ++k) {
        const ANTLR3_UINT32 t = la(p, k);
        if (t == static_cast<ANTLR3_UINT32>(ANTLR3_TOKEN_EOF) || t == SEMICOLON || (t == stop && depth == 0))
            return 0;
        // Tested at any depth and before the parenthesis is counted, so "f((SELECT" is found at
        // the second parenthesis. The stop word ends the search only outside parentheses.
        if (t == LPAREN && (la(p, k + 1) == KEY_SELECT || la(p, k + 1) == KEY_WITH))
            return 1;
        if (t == LPAREN)
            ++depth;
        else if (t == RPAREN && depth > 0)
            --depth;
    }
}

int oraChainStepOpen(pANTLR3_PARSER p)
{
    int depth = 0;
    for (ANTLR3_INT32 k = 1;; ++k) {
        const ANTLR3_UINT32 t = la(p, k);
        if (t == static_cast<ANTLR3_UINT32>(ANTLR3_TOKEN_EOF) || t == SEMICOLON)
            return depth > 0;
        if (t == LPAREN)
            ++depth;
        else if (t == RPAREN && depth-- == 0)
            return 0;
    }
}

namespace {

// After BEGIN written where a column could stand, the words that make it the block's: a statement
// begins there that no query goes on with (a word then :=, a call, a dotted call or a semicolon).
bool blockBeginsAt(pANTLR3_PARSER p, ANTLR3_INT32 k)
{
    static const TypeSet statementStart =
        makeSet({KEY_SELECT, KEY_INSERT, KEY_UPDATE, KEY_DELETE, KEY_IF, KEY_WHILE, KEY_LOOP, KEY_OPEN,
                 KEY_BEGIN, KEY_DECLARE, KEY_CASE, KEY_EXCEPTION, KEY_RETURN});
    static const TypeSet afterWord = makeSet({COLON, PERIOD, LPAREN, SEMICOLON});
    const ANTLR3_UINT32 t = la(p, k);
    if (in(statementStart, t))
        return true;
    // FOR UPDATE would continue a query, while any other FOR begins a loop statement. In the last
    // test a colon after the word stands for the start of an assignment.
    if (t == KEY_FOR)
        return la(p, k + 1) != KEY_UPDATE;
    return (isIdentifier(t) || t == RESERVED) && in(afterWord, la(p, k + 1));
}

} // namespace

// Finds the word that ends an embedded query and gives its token the type SEMICOLON, so rules and
// skips that halt at a semicolon halt there. The token stays changed until oraQueryStopRelease is
// called with the same stop. Null means that no such word comes before the real end or the closing
// of the surrounding parenthesis, and nothing was changed.
pANTLR3_COMMON_TOKEN oraQueryStopHold(pANTLR3_PARSER p, enum OraQueryStop stop)
{
    int depth = 0;
    for (ANTLR3_INT32 k = 1;; ++k) {
        const ANTLR3_UINT32 t = la(p, k);
        if (t == static_cast<ANTLR3_UINT32>(kEof) || t == SEMICOLON)
            return nullptr;
        if (t == LPAREN)
            ++depth;
        else if (t == RPAREN && --depth < 0)
            return nullptr;
        if (depth != 0)
            continue;
        // A join's USING is followed by its column list; the bind list's is not.
        const bool ends = stop == ORA_STOP_USING
                              ? t == KEY_USING && la(p, k + 1) != LPAREN
                              : t == KEY_BEGIN && k > 1 && la(p, k - 1) == PERIOD && blockBeginsAt(p, k + 1);
        // BEGIN counts only behind a period, as in "SELECT e. BEGIN x := 1;", where a column was
        // about to be typed and BEGIN would be read as its name. The test k > 1 keeps the look
        // back within the tokens ahead.
        if (ends) {
            pANTLR3_COMMON_TOKEN token = lt(p, k);
            token->setType(token, SEMICOLON);
            return token;
        }
    }
}

void oraQueryStopRelease(pANTLR3_COMMON_TOKEN held, enum OraQueryStop stop)
{
    // The old type is not stored and is derived from stop, so a different stop than the one given
    // to the hold would leave the wrong keyword. Null is accepted, so the answer of the hold can
    // be passed on unchecked.
    if (held)
        held->setType(held, stop == ORA_STOP_USING ? KEY_USING : KEY_BEGIN);
}

int oraFromInParen(pANTLR3_PARSER p)
{
    // The argument syntax of these calls has a FROM of its own, as in EXTRACT(YEAR FROM d) and
    // TRIM('x' FROM s), which must not be taken for the FROM of a query.
    static constexpr const char *kCallsWithFrom[] = {"EXTRACT", "TRIM"};
    return kgsFromInCallArguments(p, LPAREN, RPAREN, KEY_FROM, kCallsWithFrom,
                                  static_cast<int>(std::size(kCallsWithFrom)));
}

int oraArrowTail(pANTLR3_PARSER p)
{
    const pANTLR3_COMMON_TOKEN before = lt(p, -1);
    const pANTLR3_COMMON_TOKEN arrow = lt(p, 1);
    // Compares positions so that "=>" written together is an arrow and "= >" is not. What the
    // token at LA(1) is does not get checked here; the caller has to know that.
    return before && before->getType(before) == EQUAL &&
           before->getStopIndex(before) + 1 == arrow->getStartIndex(arrow);
}

int oraProgramWord(ANTLR3_UINT32 type)
{
    return type == RESERVED || type == KEY_DELETE || type == KEY_INSERT || type == KEY_UPDATE;
}

int oraEditionWord(pANTLR3_PARSER p)
{
    return la(p, 1) == IDENT && (oraWordIs(lt(p, 1), "EDITIONABLE") || oraWordIs(lt(p, 1), "NONEDITIONABLE"));
}

// Lexer helpers.

namespace {

pANTLR3_UINT8 lexNext(pANTLR3_LEXER lexer)
{
    return static_cast<pANTLR3_UINT8>(lexer->input->nextChar);
}

pANTLR3_UINT8 lexEnd(pANTLR3_LEXER lexer)
{
    return static_cast<pANTLR3_UINT8>(lexer->input->data) + lexer->input->sizeBuf;
}

void lexConsume(pANTLR3_LEXER lexer)
{
    lexer->input->istream->consume(lexer->input->istream);
}

bool isAsciiWordChar(ANTLR3_UINT8 c)
{
    return c == '#' || c == '$' || c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
           (c >= 'a' && c <= 'z');
}

bool isIdentifierChar(ANTLR3_UINT8 c)
{
    // Bytes from 0x80 up belong to characters beyond ASCII. Accepting each of them keeps a
    // multi-byte letter in one word without decoding it.
    return c >= 0x80 || isAsciiWordChar(c);
}

void consumeIdentifierChars(pANTLR3_LEXER lexer)
{
    while (lexNext(lexer) < lexEnd(lexer) && isIdentifierChar(*lexNext(lexer)))
        lexConsume(lexer);
}

// Whether the bytes [word, end) are the word, in any letter case (ASCII only, whatever the locale).
bool wordIs(const ANTLR3_UINT8 *word, const ANTLR3_UINT8 *end, const char *expected)
{
    // The text is raised to upper case and expected is not, so expected must be given in capitals.
    // Both have to end together: "$ENDX" and "$EN" are not "$END".
    for (; word < end && *expected; ++word, ++expected) {
        const ANTLR3_UINT8 c =
            *word >= 'a' && *word <= 'z' ? static_cast<ANTLR3_UINT8>(*word - 'a' + 'A') : *word;
        if (c != static_cast<ANTLR3_UINT8>(*expected))
            return false;
    }
    return word == end && !*expected;
}

// From after $IF, $ELSIF or $ERROR: the end of the closing word (after the next $THEN, or $END after
// $ERROR) outside strings and comments, or null when the text ends first.
const ANTLR3_UINT8 *directiveClose(const ANTLR3_UINT8 *at, const ANTLR3_UINT8 *end, const char *close)
{
    while (at < end) {
        const ANTLR3_UINT8 c = *at;
        // A doubled quote needs no special case: 'it''s' is passed as two strings in a row. An
        // unclosed string or block comment moves to the end, and the answer is then null.
        if (c == '\'') {
            const ANTLR3_UINT8 *quote =
                static_cast<const ANTLR3_UINT8 *>(std::memchr(at + 1, '\'', end - at - 1));
            at = quote ? quote + 1 : end;
        } else if (c == '-' && at + 1 < end && at[1] == '-') {
            const ANTLR3_UINT8 *line = static_cast<const ANTLR3_UINT8 *>(std::memchr(at, '\n', end - at));
            at = line ? line + 1 : end;
        } else if (c == '/' && at + 1 < end && at[1] == '*') {
            at += 2;
            while (at < end && !(at[0] == '*' && at + 1 < end && at[1] == '/'))
                ++at;
            at = at < end ? at + 2 : end;
        } else if (isIdentifierChar(c)) {
            // Reads the whole word before comparing, so a longer word that merely begins with
            // $THEN does not close the directive.
            const ANTLR3_UINT8 *word = at;
            while (at < end && isIdentifierChar(*at))
                ++at;
            if (wordIs(word, at, close))
                return at;
        } else {
            ++at;
        }
    }
    return nullptr;
}

// A conditional compilation word: $IF or $ELSIF with its condition up to $THEN, $ERROR with its
// message up to $END, $THEN, $ELSE or $END alone, as one token on the hidden channel, so that the
// statements of every branch follow one another.
bool takeDirective(pANTLR3_LEXER lexer)
{
    const auto *start = reinterpret_cast<const ANTLR3_UINT8 *>(lexer->rec->state->tokenStartCharIndex);
    const ANTLR3_UINT8 *next = lexNext(lexer);
    if (*start != '$')
        return false;
    const char *close = nullptr;
    if (wordIs(start, next, "$IF") || wordIs(start, next, "$ELSIF"))
        close = "$THEN";
    else if (wordIs(start, next, "$ERROR"))
        close = "$END";
    else if (!wordIs(start, next, "$THEN") && !wordIs(start, next, "$ELSE") && !wordIs(start, next, "$END"))
        return false;
    if (close) {
        // Without a closing word nothing more is consumed: the token is then just $IF, $ELSIF or
        // $ERROR, and the text behind it is lexed as usual instead of vanishing to the end of the
        // input. $THEN, $ELSE and $END have no close and take this same short form.
        const ANTLR3_UINT8 *closed = directiveClose(next, lexEnd(lexer), close);
        while (closed && lexNext(lexer) < closed)
            lexConsume(lexer);
    }
    lexer->rec->state->channel = HIDDEN;
    return true;
}

} // namespace

ANTLR3_UINT32 oraWordType(pANTLR3_LEXER lexer)
{
    // Directives come first because they are read as words with a leading $. A non-ASCII byte
    // after the ASCII part extends the word and makes it an identifier at once; what remains is
    // looked up among the reserved words.
    if (takeDirective(lexer))
        return DIRECTIVE;
    if (lexNext(lexer) < lexEnd(lexer) && *lexNext(lexer) >= 0x80) {
        consumeIdentifierChars(lexer);
        return IDENT;
    }
    return kgsReservedWordRead(lexer, is_reserved_word) ? RESERVED : IDENT;
}

int oraNonAsciiWord(pANTLR3_LEXER lexer)
{
    // The lexer has already consumed one character, which is the byte before nextChar. An ASCII
    // byte answers 0 and nothing further is taken.
    const pANTLR3_UINT8 taken = lexNext(lexer) - 1;
    if (*taken < 0x80)
        return 0;
    consumeIdentifierChars(lexer);
    return 1;
}

int oraQuoteBody(pANTLR3_LEXER lexer)
{
    const pANTLR3_UINT8 quote = lexNext(lexer) - 1;
    const pANTLR3_UINT8 end = lexEnd(lexer);
    // Stepping back one character undoes the quote, and the column goes back with it, so the quote
    // can start its own token. This happens for a quote at the end of the text or before a blank,
    // as neither gives a delimiter.
    if (quote + 1 >= end || oraclequote::isSpace(quote[1])) {
        // No delimiter: the letters are a word and the quote opens a plain string.
        lexer->input->nextChar = quote;
        lexer->input->charPositionInLine--;
        return -1;
    }
    const ANTLR3_UINT8 *close = oraclequote::stringEnd(quote + 1, end);
    // For q'[it's]' the close lies behind ]' and the inner quote is passed over. A string that is
    // never closed takes the rest of the text and answers 0, so the caller can tell it from a
    // finished one, which answers 1.
    while (lexNext(lexer) < (close ? close : end))
        lexConsume(lexer);
    return close ? 1 : 0;
}

void oraBlankRun(pANTLR3_LEXER lexer)
{
    pANTLR3_INPUT_STREAM input = lexer->input;
    const pANTLR3_UINT8 end = lexEnd(lexer);
    pANTLR3_UINT8 at = lexNext(lexer);
    // Moves a pointer instead of calling consume for each blank, so the line, the column and the
    // start of the line have to be kept up here. For a newline and two spaces the line rises by
    // one and the column ends at 2. nextChar is written once, after the loop.
    for (; at < end; ++at) {
        const ANTLR3_UINT8 c = *at;
        if (c != ' ' && c != '\t' && c != '\n' && c != '\f' && c != '\r')
            break;
        input->charPositionInLine++;
        if (c == input->newlineChar) {
            input->line++;
            input->charPositionInLine = 0;
            input->currentLine = at + 1;
        }
    }
    input->nextChar = at;
}

int oraLabelBody(pANTLR3_LEXER lexer, struct OraCloseSearch *search)
{
    const pANTLR3_UINT8 from = lexNext(lexer);
    const pANTLR3_UINT8 end = lexEnd(lexer);
    if (from >= end)
        return 0;
    // No ">>" starts between the last search's start and what it found: that answer holds from here too.
    const bool known = search->end == end && search->from && search->from <= from &&
                       (!search->found || from <= search->found);
    if (!known) {
        search->from = from;
        search->end = end;
        search->found =
            static_cast<const ANTLR3_UINT8 *>(memmem(from, static_cast<size_t>(end - from), ">>", 2));
    }
    if (!search->found)
        return 0;
    const ANTLR3_UINT8 *stop = search->found + 2;
    while (lexNext(lexer) < stop)
        lexConsume(lexer);
    return 1;
}

} // extern "C"
