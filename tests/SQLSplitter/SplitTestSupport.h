/*
 * Wraps the C splitter calls in an owning pointer and plain values, so that tests can compare cuts
 * with ==. split runs the whole path: it makes a splitter, cuts the text and copies the statements
 * out before the splitter is freed.
 */
#pragma once

#include "MacOSX/parser/API/src/ksplitter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace splittest {

// The all-ones offset: no position.
constexpr uint64_t AllOnes = ~uint64_t(0);

struct SplitterDeleter
{
    void operator()(KSplitter *s) const { ksplitter_free(s); }
};
using SplitterPtr = std::unique_ptr<KSplitter, SplitterDeleter>;

inline SplitterPtr make(int dialect)
{
    return SplitterPtr(ksplitter_create(dialect));
}

struct Range
{
    uint64_t start;
    uint64_t end;
    bool operator==(const Range &) const = default;
};

// The offsets are copied, so a list taken here can be compared with the result of a later split on
// the same splitter.
inline std::vector<Range> ranges(KSplitter *s)
{
    std::vector<Range> out;
    for (uint64_t i = 0; i < ksplitter_number_of_statements(s); ++i) {
        const SplitStatementRange *r = ksplitter_statement_at(s, i);
        out.push_back({r->start, r->end});
    }
    return out;
}

// The statements as the script runner copies them: end - start + 1 bytes from start.
inline std::vector<std::string> texts(KSplitter *s, const std::string &text)
{
    std::vector<std::string> out;
    // An empty statement ends one below its start; at start 0 that end is all ones, and adding 1
    // wraps to a length of 0.
    for (const Range &r : ranges(s))
        out.push_back(text.substr(r.start, r.end + 1 - r.start));
    return out;
}

inline std::vector<std::string> split(int dialect, const std::string &text)
{
    SplitterPtr s = make(dialect);
    ksplitter_split_statements(s.get(), text.data(), text.size());
    return texts(s.get(), text);
}

} // namespace splittest
