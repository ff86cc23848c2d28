#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Common/PossibleIdent.h" // mystr_equal, the splitters' keyword comparison
#include "SQLSplitter/SplitStatementRange.h"

#include <antlr3.h>

// The ranges of a split, in order, in chunks that stay in place as the list grows and shrinks at its
// end. A chunk once allocated is kept for the next split (as the list of pointers keeps its capacity),
// so splitting the same text again allocates nothing.
class SplitRangeStore
{
public:
    SplitStatementRange *push(SplitStatementRange range)
    {
        if (size_ == chunks_.size() * kChunk)
            chunks_.push_back(std::make_unique<SplitStatementRange[]>(kChunk));
        SplitStatementRange *at = &chunks_[size_ / kChunk][size_ % kChunk];
        *at = range;
        ++size_;
        return at;
    }
    void pop() { --size_; }
    void clear() { size_ = 0; }

private:
    static constexpr size_t kChunk = 1024;
    std::vector<std::unique_ptr<SplitStatementRange[]>> chunks_;
    size_t size_ = 0;
};

// Base of the dialect statement splitters: the range list, full and incremental split, lookup, and the
// run that drives a dialect's cutter lexer over the text.
class KSplitter
{
public:
    static KSplitter *NewSplitter(int connType);

    KSplitter(const KSplitter &) = delete;
    KSplitter &operator=(const KSplitter &) = delete;
    virtual ~KSplitter();

    void splitStatements(const char *text, uint64_t length);
    void splitStatements(const char *text, uint64_t length, uint64_t position);
    SplitStatementRange *statementAt(uint64_t position) const;
    const std::vector<SplitStatementRange *> &statements() const { return statementRanges; }

    // For the cutters: the character before the one at `at` in the whole text, or -1 at its start.
    int previousChar(const void *at) const
    {
        const auto *p = static_cast<const unsigned char *>(at);
        if (!runText_ || p <= reinterpret_cast<const unsigned char *>(runText_))
            return -1;
        return p[-1];
    }

protected:
    explicit KSplitter(int32_t type) : connType(type) {}

    virtual void _splitStatements(const char *text, uint64_t length, uint64_t start) = 0;

    // The common run (the same loop in every dialect). Hooks of the dialect:
    struct Cutter
    {
        void *context = nullptr;
        pANTLR3_LEXER lexer = nullptr;
        void (*release)(void *context) = nullptr;
    };
    // A generated cutter context (null when it could not be created) as a Cutter.
    template <class Context> static Cutter cutterOf(Context *c)
    {
        if (!c)
            return {};
        // Each token goes through the dialect's cheap path first; the generated rules do the rest.
        c->pLexer->mTokens = [](void *p) {
            auto *ctx = static_cast<Context *>(p);
            if (!skipped(ctx->pLexer))
                ctx->mTokens(ctx);
        };
        return {c, c->pLexer, [](void *p) {
                    auto *ctx = static_cast<Context *>(p);
                    ctx->free(ctx);
                }};
    }
    virtual Cutter newCutter(pANTLR3_INPUT_STREAM input) = 0;
    virtual ANTLR3_UINT32 delimiterType() const = 0;
    // Character index of the last character of a statement ended by `delimiter`.
    virtual ANTLR3_MARKER statementEnd(pANTLR3_COMMON_TOKEN delimiter) const;
    // Called after each statement-ending delimiter (the per-statement state goes back to its start).
    virtual void resetStatementState() = 0;
    // After the delimiter ending the statement that begins at first: the last character of the inert
    // data that follows it (a range of its own, cut nowhere), or null when none follows.
    virtual const unsigned char *inertDataLast(const unsigned char *first, const unsigned char *delimiter,
                                               const unsigned char *end) const;

    // The cheap path of the dialect, tried at every token start: the end of what the cutter's rules
    // would consume from p on with no effect other than the ones this call makes itself (bytes they
    // only skip, words they only report), or p when the cutter has to look. Most of a script is such
    // text, and the generated rules pay a prediction per character.
    virtual const unsigned char *skipAhead(const unsigned char *p, const unsigned char *end);

    void run(const char *text, uint64_t length, uint64_t start);

    // For the cheap path: the one-byte delimiter at `at` ends the statement, as when the cutter
    // delivers it (the per-statement state goes back to its start); the statement takes the delimiter
    // in when keepDelimiter.
    // Answers where the cheap path goes on: past the inert data after the delimiter, if any.
    // Inline: the cheap paths end a statement every few dozen bytes.
    const unsigned char *endStatementAt(const unsigned char *at, bool keepDelimiter = false)
    {
        const auto marker = reinterpret_cast<ANTLR3_MARKER>(at);
        const ANTLR3_MARKER first = pending_;
        appendRange(pending_, keepDelimiter ? marker : marker - 1, runStart_);
        resetStatementState();
        pending_ = inertData_ ? takeInertData(first, marker) : marker + 1;
        return reinterpret_cast<const unsigned char *>(pending_);
    }
    // For the cheap path: the delimiter from first to last (inclusive) ends the statement before it, as
    // when the cutter delivers that delimiter.
    void endStatementBefore(const unsigned char *first, const unsigned char *last)
    {
        closeStatementBefore(first, last);
        resetStatementState();
    }
    // The same with the per-statement state left for the caller to reset (a dialect that calls its own
    // reset directly, not through the table of virtual functions).
    [[gnu::always_inline]] void closeStatementBefore(const unsigned char *first, const unsigned char *last)
    {
        appendRange(pending_, reinterpret_cast<ANTLR3_MARKER>(first) - 1, runStart_);
        pending_ = reinterpret_cast<ANTLR3_MARKER>(last) + 1;
    }

    // For the cheap path: a token from the cursor to last (inclusive) that the cutter would deliver
    // without ending a statement; the next statement begins after it.
    void passDeliveredToken(const unsigned char *last)
    {
        pending_ = reinterpret_cast<ANTLR3_MARKER>(last) + 1;
    }
    // For the cheap path: the first character of the statement being read.
    const unsigned char *statementBegin() const { return reinterpret_cast<const unsigned char *>(pending_); }
    // The first character of the current run.
    const unsigned char *runBegin() const
    {
        return reinterpret_cast<const unsigned char *>(runText_ + runStart_);
    }
    // The first character of the whole text.
    const unsigned char *textBegin() const { return reinterpret_cast<const unsigned char *>(runText_); }

    int32_t connType = 0;
    std::vector<SplitStatementRange *> statementRanges; // into rangeStore_
    uint64_t inputOrigin = 0;
    // A dialect whose delimiters may be followed by inert data (inertDataLast) says so.
    bool inertData_ = false;

private:
    // Moves the cutter past what skipAhead answers, as its own consuming would; true when it moved.
    static bool skipped(pANTLR3_LEXER lexer);
    void clearFrom(size_t index);
    void appendRange(ANTLR3_MARKER first, ANTLR3_MARKER last, uint64_t start)
    {
        statementRanges.push_back(rangeStore_.push({static_cast<uint64_t>(first - inputOrigin) + start,
                                                    static_cast<uint64_t>(last - inputOrigin) + start}));
    }
    // After a delimiter at marker whose statement began at first: the inert data range, if one follows;
    // answers the marker to go on from (marker + 1 without data).
    ANTLR3_MARKER takeInertData(ANTLR3_MARKER first, ANTLR3_MARKER marker);
    // The starts of the inert data ranges: a restart inside one goes back to the statement before it.
    std::vector<uint64_t> inertStarts_;
    const unsigned char *runEnd_ = nullptr;

    SplitRangeStore rangeStore_;
    const char *runText_ = nullptr;
    uint64_t runStart_ = 0;
    ANTLR3_MARKER pending_ = 0; // where the statement being read starts
    uint64_t textLength_ = 0;   // of the last split: positions past it belong to no statement
};
