#pragma once

// One table of Oracle alternative-quote strings (q'[...]') that every scanner of Oracle text runs: the
// splitters, the SQL text tokenizers, the editor's scanner, the LL grammar's lexer, the query analyser's
// tokenizer and the stand-in server's. Each case gives where its strings begin and end.

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace altquote {

// A string of the text: [begin, end) in bytes; an open one runs to the end of the text.
struct Span
{
    size_t begin = 0;
    size_t end = 0;
    bool closed = true;
    bool operator==(const Span &) const = default;
};

inline std::ostream &operator<<(std::ostream &os, const Span &s)
{
    return os << "[" << s.begin << "," << s.end << (s.closed ? ")" : " open)");
}

struct Case
{
    const char *name;
    std::string text;
    std::vector<Span> strings;
    // A blank right after q': q is a word and the quote opens a plain string (the query analyser's own
    // rule refuses q' there as an unrecognised token).
    bool noDelimiter = false;
};

inline const std::vector<Case> &cases()
{
    static const std::vector<Case> table = {
        {"a quote inside brackets", "q'[it's]'", {{0, 9}}},
        {"only the closer before a quote closes", "q'[a]b]'", {{0, 8}}},
        {"braces around plain strings", "Q'{x = 'y'}'", {{0, 12}}},
        {"national form with angle brackets", "nq'<'>'", {{0, 7}}},
        {"a delimiter that closes itself", "q'!it's!'", {{0, 9}}},
        {"quotes of strings joined", "q'['||y||q'[']'", {{0, 15}}},
        {"slash and full stop lines inside", "q'[\n/\n.\n]'", {{0, 10}}},
        {"no close before the end", "q'[it's", {{0, 7, false}}},
        {"a blank after the quote", "q' x'", {{1, 5}}, true},
        {"a word ending in q", "abq'x'", {{3, 6}}},
        {"plain strings around", "'a' || Nq'(b)' || 'c''d'", {{0, 3}, {7, 14}, {18, 24}}},
    };
    return table;
}

} // namespace altquote
