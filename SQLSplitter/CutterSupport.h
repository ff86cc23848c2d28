#pragma once

// Small helpers the generated cutters call from their predicates and actions.

#include <antlr3.h>

#include <cstdint>
#include <cstring>

namespace korvane::cutter {

inline const unsigned char *position(pANTLR3_LEXER lexer)
{
    return static_cast<const unsigned char *>(lexer->input->nextChar);
}

inline const unsigned char *end(pANTLR3_LEXER lexer)
{
    return static_cast<const unsigned char *>(lexer->input->data) + lexer->input->sizeBuf;
}

// Character n ahead (1 = the next one), or -1 past the end of the text.
inline int la(pANTLR3_LEXER lexer, int n)
{
    const unsigned char *p = position(lexer) + (n - 1);
    return p < end(lexer) ? *p : -1;
}

// The text of the token being matched, as a NUL-terminated word. Keywords are short, so a long word
// keeps its first characters and its last one (which tells a trailing colon); it then equals no keyword.
class Word
{
public:
    explicit Word(pANTLR3_LEXER lexer)
        : Word(reinterpret_cast<const char *>(lexer->rec->state->tokenStartCharIndex),
               reinterpret_cast<const char *>(position(lexer)))
    {
    }
    // The characters from first up to (not including) last.
    Word(const char *first, const char *last)
    {
        size_t n = static_cast<size_t>(last - first);
        if (n < sizeof(buf_)) {
            std::memcpy(buf_, first, n);
        } else {
            n = sizeof(buf_) - 1;
            std::memcpy(buf_, first, n - 1);
            buf_[n - 1] = last[-1];
        }
        buf_[n] = '\0';
    }
    const char *c_str() const { return buf_; }

private:
    char buf_[32];
};

// ASCII upper case (keywords are ASCII; other bytes stay as they are).
constexpr unsigned char upper(unsigned char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

// True when the n characters at p spell `keyword` (upper case) in any ASCII letter case.
inline bool spells(const char *p, size_t n, const char *keyword)
{
    size_t i = 0;
    for (; i < n; ++i)
        if (keyword[i] == '\0' ||
            upper(static_cast<unsigned char>(p[i])) != static_cast<unsigned char>(keyword[i]))
            return false;
    return keyword[i] == '\0';
}

inline bool isBlank(int c)
{
    return c == ' ' || c == '\t' || c == '\f';
}

inline constexpr uint64_t kCaseFold = 0xDFDFDFDFDFDFDFDFull;

// The low k bytes (k at most 8), as a mask.
constexpr uint64_t lowBytes(size_t k)
{
    return k >= 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * k)) - 1;
}

// The n bytes (at most eight) at p folded for a comparison in any ASCII letter case, byte i in bits 8i
// up and zero past them: clearing the case bit of a byte makes it an upper-case letter only when it was
// a letter, so no other byte folds onto a letter.
template <class Byte> constexpr uint64_t folded(const Byte *p, size_t n)
{
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i)
        v |= uint64_t(static_cast<unsigned char>(p[i])) << (8 * i);
    return v & kCaseFold;
}

// The same where `readable` bytes from p on (n at least) may be read: eight at once when there are.
template <class Byte> uint64_t folded(const Byte *p, size_t n, size_t readable)
{
    if (readable < 8)
        return folded(p, n);
    uint64_t v = 0;
    std::memcpy(&v, p, 8);
    return v & kCaseFold & lowBytes(n);
}

template <class Kind> struct KeywordEntry
{
    const char *text; // upper-case ASCII letters only, at most KeywordSet's longest
    Kind kind;
};

// Keywords with a kind each, found from a word of the text in any ASCII letter case without copying it:
// by its length, then by its bytes folded eight at a time (see folded).
template <class Kind, size_t N> class KeywordSet
{
public:
    static constexpr size_t kLongest = 16;

    constexpr explicit KeywordSet(const KeywordEntry<Kind> (&list)[N])
    {
        size_t fill[kLongest + 2] = {};
        for (const KeywordEntry<Kind> &k : list)
            ++fill[length(k.text) + 1];
        for (size_t n = 1; n < kLongest + 2; ++n)
            fill[n] += fill[n - 1];
        for (size_t n = 0; n < kLongest + 2; ++n)
            first_[n] = fill[n];
        for (const KeywordEntry<Kind> &k : list) {
            const size_t n = length(k.text);
            const size_t i = fill[n]++;
            kind_[i] = k.kind;
            head_[i] = folded(k.text, n < 8 ? n : 8);
            tail_[i] = n > 8 ? folded(k.text + 8, n - 8) : 0;
        }
    }

    // The kind of the n bytes at p, or `none` when they spell no keyword.
    template <class Byte> Kind find(const Byte *p, size_t n, Kind none) const { return find(p, n, n, none); }
    // The same where `readable` bytes from p on (n at least) may be read: eight at a time then.
    template <class Byte> Kind find(const Byte *p, size_t n, size_t readable, Kind none) const
    {
        if (n == 0 || n > kLongest || first_[n] == first_[n + 1])
            return none;
        const uint64_t head = folded(p, n < 8 ? n : 8, readable);
        const uint64_t tail = n > 8 ? folded(p + 8, n - 8, readable - 8) : 0;
        for (size_t i = first_[n]; i < first_[n + 1]; ++i)
            if (head_[i] == head && tail_[i] == tail)
                return kind_[i];
        return none;
    }

private:
    static constexpr size_t length(const char *text)
    {
        size_t n = 0;
        while (text[n])
            ++n;
        return n;
    }

    size_t first_[kLongest + 2] = {}; // keywords of length n are [first_[n], first_[n + 1])
    uint64_t head_[N] = {};
    uint64_t tail_[N] = {};
    Kind kind_[N] = {};
};

template <class Kind, size_t N> constexpr KeywordSet<Kind, N> keywordSet(const KeywordEntry<Kind> (&list)[N])
{
    return KeywordSet<Kind, N>(list);
}

} // namespace korvane::cutter
