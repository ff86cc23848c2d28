/*
 * Splits SQLite text at semicolons while keeping a trigger definition, whose body holds semicolons
 * of its own, in one piece. A split starts with cleared trigger state; skipAhead then passes over
 * quoted text and comments, hands the words it meets to checkIsInPLSQLBlock, and lets a semicolon
 * end the statement only while inTriggerBody is false. Words have to arrive in text order, because
 * the three state fields are all that is remembered from one to the next.
 */
#include "SQLSplitter/KSplitterSQLite.h"

#include "SQLSplitter/CutterSupport.h"
#include "SQLSplitter/PlainScan.h"
#include "SQLSplitter/SQLite/SQLiteCutter.h"

#include <cstring>

void KSplitterSQLite::_splitStatements(const char *text, uint64_t length, uint64_t start)
{
    inputOrigin = 0;
    // A previous text that stopped inside a trigger body would otherwise leave inTriggerBody set,
    // and semicolons of this one would end nothing.
    resetStatementState();
    run(text, length, start);
}

KSplitter::Cutter KSplitterSQLite::newCutter(pANTLR3_INPUT_STREAM input)
{
    return cutterOf(SQLiteCutterNew(input));
}

void KSplitterSQLite::resetStatementState()
{
    triggerState = 0;
    inTriggerBody = false;
    inSQLStmt = false;
}

void KSplitterSQLite::checkIsInPLSQLBlock(const char *word)
{
    const size_t n = std::strlen(word);
    checkIsInPLSQLBlock(word, n, n);
}

namespace {

enum class WordKind { Other, Create, Trigger, Begin, End, Query };

constexpr auto kWords = korvane::cutter::keywordSet<WordKind>({
    {"CREATE", WordKind::Create},
    {"TRIGGER", WordKind::Trigger},
    {"BEGIN", WordKind::Begin},
    {"END", WordKind::End},
    {"DELETE", WordKind::Query},
    {"INSERT", WordKind::Query},
    {"SELECT", WordKind::Query},
    {"UPDATE", WordKind::Query},
});

} // namespace

// Unrelated words leave triggerState alone, so CREATE TEMP TRIGGER still goes 0, 1, 2. BEGIN
// counts only at 2, so a BEGIN that starts a transaction opens no body.
void KSplitterSQLite::checkIsInPLSQLBlock(const char *word, size_t length, size_t readable)
{
    const WordKind w = kWords.find(word, length, readable, WordKind::Other);
    if (inTriggerBody) {
        if (!inSQLStmt && w == WordKind::Query)
            inSQLStmt = true;
        // An END within a query belongs to a CASE. In "BEGIN UPDATE b SET x = CASE WHEN 1 THEN 2
        // END; END;" the UPDATE sets inSQLStmt, so the first END is ignored; the semicolon clears
        // the flag and the second END closes the body.
        if (!inSQLStmt && w == WordKind::End) {
            triggerState = 0;
            inTriggerBody = false;
        }
        return;
    }
    switch (triggerState) {
    case 0:
        if (w == WordKind::Create)
            triggerState = 1;
        break;
    case 1:
        if (w == WordKind::Trigger)
            triggerState = 2;
        break;
    case 2:
        if (w == WordKind::Begin) {
            inTriggerBody = true;
            triggerState = 0;
        }
        break;
    default:
        break;
    }
}

namespace {

// Bytes the cutter skips with no action: all but the first bytes of words, quotes, comments and the
// semicolon.
constexpr korvane::cutter::PlainBytes kPlain("`\"'-#/;", true);

} // namespace

const unsigned char *KSplitterSQLite::skipAhead(const unsigned char *p, const unsigned char *end)
{
    namespace c = korvane::cutter;
    return c::skipPlain(p, end, kPlain, [this, end](const unsigned char *at) -> const unsigned char * {
        if (c::isWordByte(*at)) {
            const unsigned char *next = c::wordEnd(at + 1, end);
            checkIsInPLSQLBlock(reinterpret_cast<const char *>(at), size_t(next - at), size_t(end - at));
            return next;
        }
        switch (*at) {
        case '`':
        case '"':
        case '\'':
            return c::quotedEnd(at + 1, end, *at, false);
        case '#':
            return c::lineCommentEnd(at + 1, end);
        case '-':
            // "--" opens a comment only before a blank.
            if (end - at >= 3 && at[1] == '-' && (at[2] == ' ' || at[2] == '\t'))
                return c::lineCommentEnd(at + 3, end);
            return at + 1;
        case '/':
            return c::dashOrSlashEnd(at, end);
        default: // the semicolon
            inSQLStmt = false;
            if (!inTriggerBody)
                endStatementAt(at);
            return at + 1;
        }
    });
}
