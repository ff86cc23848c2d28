/*
 * Cuts an SQL text into ranges of offsets, both ends inclusive, and finds the range that holds a
 * position. splitStatements chooses where to start and hands over to the dialect's
 * _splitStatements, which in the SQL Server and MySQL splitters resets its state and calls run to
 * pull tokens from the cutter. Ranges come from that token loop and from the cheap path behind
 * skipped; both move pending_, the start of the statement being read, and have to agree on it.
 */
#include "SQLSplitter/KSplitter.h"

#include "Common/AntlrTextRange.h"
#include "Common/PossibleIdent.h"
#include "Common/ServerType.h"
#include "SQLSplitter/CutterSupport.h"
#include "SQLSplitter/KSplitterMSSQL.h"
#include "SQLSplitter/KSplitterMySQL.h"
#include "SQLSplitter/KSplitterOracle.h"
#include "SQLSplitter/KSplitterPostgreSQL.h"
#include "SQLSplitter/KSplitterSQLite.h"

#include <algorithm>
#include <cstring>
#include <new>

// The caller owns the splitter returned; a type not listed gives null.
KSplitter *KSplitter::NewSplitter(int connType)
{
    switch (connType) {
    case kServerTypeMySQL:
        return new KSplitterMySQL;
    case kServerTypePostgreSQL:
        return new KSplitterPostgreSQL;
    case kServerTypeOracle:
        return new KSplitterOracle;
    case kServerTypeSQLite:
        return new KSplitterSQLite;
    case kServerTypeSQLServer:
        return new KSplitterMSSQL;
    default:
        return nullptr;
    }
}

KSplitter::~KSplitter()
{
    clearFrom(0);
}

void KSplitter::clearFrom(size_t index)
{
    if (index == 0) { // a full split: every range goes at once
        statementRanges.clear();
        rangeStore_.clear();
        inertStarts_.clear();
        return;
    }
    // Inert starts go together with their ranges, so a later restart cannot match one that is
    // gone. With ranges at 0, 10 and 25, the last one inert, clearFrom(2) removes 25 from both
    // lists.
    while (statementRanges.size() > index) {
        const uint64_t start = statementRanges.back()->start;
        while (!inertStarts_.empty() && inertStarts_.back() >= start)
            inertStarts_.pop_back();
        statementRanges.pop_back();
        rangeStore_.pop();
    }
}

const unsigned char *KSplitter::inertDataLast(const unsigned char *, const unsigned char *,
                                              const unsigned char *) const
{
    return nullptr;
}

// Here marker is the delimiter's last byte. A delimiter that ends the run has nothing after it, so
// the dialect is not asked.
ANTLR3_MARKER KSplitter::takeInertData(ANTLR3_MARKER first, ANTLR3_MARKER marker)
{
    const auto *at = reinterpret_cast<const unsigned char *>(marker);
    const unsigned char *last =
        inertData_ && runEnd_ && at + 1 < runEnd_
            ? inertDataLast(reinterpret_cast<const unsigned char *>(first), at, runEnd_)
            : nullptr;
    if (!last)
        return marker + 1;
    appendRange(marker + 1, reinterpret_cast<ANTLR3_MARKER>(last), runStart_);
    inertStarts_.push_back(statementRanges.back()->start);
    return reinterpret_cast<ANTLR3_MARKER>(last) + 1;
}

void KSplitter::splitStatements(const char *text, uint64_t length)
{
    clearFrom(0);
    textLength_ = length;
    _splitStatements(text, length, 0);
}

// Ranges before the restart point are kept unchanged, so the text before it must be the same as in
// the last split. The lookup of position needs the old ranges and the old textLength_, hence it
// comes first.
void KSplitter::splitStatements(const char *text, uint64_t length, uint64_t position)
{
    const SplitStatementRange *r = statementAt(position);
    if (!r || r->start == 0) {
        splitStatements(text, length);
        return;
    }
    // Searched from the back. With starts 0, 10 and 25 and position 30, index ends at 3: two
    // ranges stay and the split restarts at 25. If 25 is inert data, one stays and it restarts at
    // 10.
    size_t index = statementRanges.size();
    while (index > 0 && statementRanges[index - 1] != r)
        --index;
    // Inert data is read only after its statement: the split goes on from that statement.
    if (index > 1 && !inertStarts_.empty() &&
        std::find(inertStarts_.begin(), inertStarts_.end(), r->start) != inertStarts_.end())
        r = statementRanges[--index - 1];
    // Copied out of the range, whose slot the next split may overwrite.
    const uint64_t restart = r->start;
    if (restart == 0) {
        splitStatements(text, length);
        return;
    }
    clearFrom(index - 1);
    textLength_ = length;
    if (restart > length) // the text shrank below the restart point: nothing is left to split there
        return;
    _splitStatements(text, length, restart);
}

SplitStatementRange *KSplitter::statementAt(uint64_t position) const
{
    // A position past the end of the text (such as the one before offset 0, all ones) is in no statement.
    if (statementRanges.empty() || position < statementRanges.front()->start || position > textLength_)
        return nullptr;
    // Starts increase strictly: the last range starting at or before the position holds it.
    size_t lo = 0;
    // Range lo starts at or before the position, range hi after it or past the list. For starts 0,
    // 10, 25 and position 12, lo moves to 1, then hi to 2, and range 1 is the answer. A delimiter
    // between two ranges thus counts with the earlier one.
    size_t hi = statementRanges.size();
    while (hi - lo > 1) {
        const size_t mid = lo + (hi - lo) / 2;
        if (statementRanges[mid]->start <= position)
            lo = mid;
        else
            hi = mid;
    }
    return statementRanges[lo];
}

ANTLR3_MARKER KSplitter::statementEnd(pANTLR3_COMMON_TOKEN delimiter) const
{
    return delimiter->getStartIndex(delimiter) - 1;
}

const unsigned char *KSplitter::skipAhead(const unsigned char *p, const unsigned char *)
{
    return p;
}

bool KSplitter::skipped(pANTLR3_LEXER lexer)
{
    auto *self = static_cast<KSplitter *>(lexer->rec->state->userp);
    pANTLR3_INPUT_STREAM in = lexer->input;
    const auto *p = static_cast<const unsigned char *>(in->nextChar);
    const unsigned char *end = static_cast<const unsigned char *>(in->data) + in->sizeBuf;
    const unsigned char *q = self->skipAhead(p, end);
    if (q == p)
        return false;
    // The stream's line bookkeeping is left behind: nothing the cutters deliver or test reads it, and
    // counting the lines would cost a second pass over the text.
    in->nextChar = const_cast<unsigned char *>(q);
    // The skip token makes nextToken go on to the next token instead of returning one.
    lexer->rec->state->token = &lexer->rec->state->tokSource->skipToken;
    return true;
}

void KSplitter::run(const char *text, uint64_t length, uint64_t start)
{
    pANTLR3_INPUT_STREAM input = korvane::antlr::newInPlaceStream(text + start, length - start, false);
    if (!input)
        return;
    Cutter cutter = newCutter(input);
    if (!cutter.context) {
        input->close(input);
        return;
    }
    // skipped reads this pointer at the first token, so it is set before any is pulled.
    cutter.lexer->rec->state->userp = this;
    pANTLR3_TOKEN_SOURCE source = cutter.lexer->rec->state->tokSource;
    pANTLR3_COMMON_TOKEN_STREAM tokens = antlr3CommonTokenStreamSourceNew(1025, source);
    if (!tokens) {
        cutter.release(cutter.context);
        input->close(input);
        return;
    }
    // The whole text, not the restart point, lets previousChar see the byte before a restart.
    runText_ = text;
    runStart_ = start;
    runEnd_ = reinterpret_cast<const unsigned char *>(text) + length;
    // Markers are addresses: a token 5 bytes past the origin in a run from 25 gets offset 30.
    inputOrigin = cutter.lexer->getCharIndex(cutter.lexer);
    pending_ = inputOrigin;
    const ANTLR3_UINT32 ending = delimiterType();
    try {
        for (;;) {
            pANTLR3_COMMON_TOKEN token = source->nextToken(source);
            if (!token)
                break;
            if (token->getType(token) == ANTLR3_TOKEN_EOF) {
                const ANTLR3_MARKER eof = token->getStartIndex(token);
                // Text after the last delimiter is a statement too: "a;b" gives 0-0 and 2-2, while
                // "a;" gives just 0-0.
                if (pending_ != eof)
                    appendRange(pending_, eof - 1, start);
                break;
            }
            if (token->getType(token) == ending) {
                const ANTLR3_MARKER first = pending_;
                // statementEnd comes before the reset because SQL Server's version reads inMerge,
                // which the reset clears.
                appendRange(pending_, statementEnd(token), start);
                resetStatementState();
                const ANTLR3_MARKER stop = token->getStopIndex(token);
                pending_ = takeInertData(first, stop);
                // The lexer stands right after the delimiter; moving it keeps inert data from
                // being read as SQL.
                if (pending_ != stop + 1)
                    input->nextChar = reinterpret_cast<void *>(pending_);
            } else {
                pending_ = token->getStopIndex(token) + 1;
            }
            // No token outlives its turn here: let the factory reuse its memory (flat memory use).
            if (pANTLR3_TOKEN_FACTORY factory = cutter.lexer->rec->state->tokFactory)
                factory->reset(factory);
        }
    } catch (const std::bad_alloc &) {
        // A failed allocation ends the split quietly with the ranges found so far.
    }
    runText_ = nullptr;
    runEnd_ = nullptr;
    tokens->free(tokens);
    cutter.release(cutter.context);
    input->close(input);
}
